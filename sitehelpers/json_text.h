// JSON strings, for the reports that scripts read (headreader --json). A page's bytes need not be
// valid UTF-8: each byte that does not belong to a valid UTF-8 sequence is written as the
// replacement character U+FFFD, so that the output is always strict JSON.
#pragma once

#include <string>
#include <string_view>

// Appends `bytes` to `out` as a JSON string, quotes included: quote and backslash escaped, control
// characters (below U+0020, and DEL) escaped, invalid UTF-8 replaced by U+FFFD.
void appendJsonString(std::string& out, std::string_view bytes);
