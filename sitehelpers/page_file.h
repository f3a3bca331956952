// Reading a page that a tool is going to rewrite, and what a tool says of one that a failed write
// damaged.
#pragma once

#include <cstdint>
#include <string>

#include "text.h"

// Reads the page file at `path` into `bytes` and returns the reason why its lines would not
// write it back as it was ("it cannot be read", "it holds a NUL byte": a loaded line ends at a
// NUL byte), or the empty text when the page may be rewritten. `modified`, when given, receives
// the file's modification time in seconds since 1970 when the file could be read.
text readPageForRewrite(const text& path, std::string& bytes, int64_t* modified = nullptr);

// The end of the line that names a file which a failed write in place left neither old nor new
// (see platform::write_file); the file is named first.
inline constexpr const char* kDamagedByAFailedWrite =
    " damaged by a failed write, restore it from a copy";
