// Reading a page that a tool is going to rewrite.
#pragma once

#include <cstdint>
#include <string>

#include "text.h"

// Reads the page file at `path` into `bytes` and returns the reason why its lines would not
// write it back as it was ("it cannot be read", "it holds a NUL byte": a loaded line ends at a
// NUL byte), or the empty text when the page may be rewritten. `modified`, when given, receives
// the file's modification time in seconds since 1970 when the file could be read.
text readPageForRewrite(const text& path, std::string& bytes, int64_t* modified = nullptr);
