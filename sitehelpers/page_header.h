// The lines that open a page's block in the reports of headwriter and headreader.
#pragma once

#include "runtime/array.h"
#include "runtime/text.h"
#include "sitehelpers/output.h"

// An empty line, `shown_path` and a rule of as many "-". Then, when `metas` is given (as the head
// meta reader gives them): the line `title` when one is given ("Before:"), and one line
// "NAME : value" per meta tag, the name in upper case, or "*** No any meta tag ***" when the page
// has none.
void printPageHeader(Output& output, const text& shown_path, const array* metas = nullptr,
                     const char* title = nullptr);
