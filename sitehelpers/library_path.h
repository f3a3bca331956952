// Names as paths of the C++ standard library, for the work on paths that it does (parts, drives,
// relative paths, lexical "." and ".."). A name goes in as the characters that the system reads
// in its bytes (platform::system_text) and comes back in UTF-8, so that no letter beyond ASCII
// changes on the way: on Windows the library would read a name's own bytes in the ANSI code page,
// and give them back in UTF-8.
#pragma once

#include <filesystem>

#include "runtime/text.h"

std::filesystem::path libraryPath(const text& name);
// The name of `path` with "/" between its parts.
text genericName(const std::filesystem::path& path);
