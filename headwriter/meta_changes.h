// What --check --verbose shows of a page that a run would change: one line per meta tag whose
// content changes, for a reviewer to read instead of a diff of whole heads.
#pragma once

#include <string>
#include <vector>

#include "runtime/array.h"

// The lines "name: old -> new" for each meta tag of `after` whose content differs from that of
// `before` (names compared without regard to letter case), in the order of `after`, then the
// tags of `before` that `after` has lost. A tag that one side lacks shows "(none)" there. Each
// value is shown on one line (line breaks and tabs as blanks) and cut after 80 characters, with
// "..." after the cut. `before` and `after` are dictionaries from meta name to content, as the
// head meta reader gives them.
std::vector<std::string> metaChangeLines(const array& before, const array& after);
