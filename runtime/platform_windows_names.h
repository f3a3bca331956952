// Names and text on Windows: the suite holds every name, and the text it prints, in UTF-8; the
// system's wide calls take and give UTF-16. For the Windows platform layer only.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// `bytes` in UTF-16: read as UTF-8, and any bytes that are no UTF-8 as the ANSI code page reads
// them. So a name that a page in UTF-8 links to is the name it spells, and so is one that a page
// in a single-byte code page links to (its letters beyond ASCII are no UTF-8), as is the text of
// either on the console.
std::wstring wide_text(std::string_view bytes);

// `text` in UTF-8.
std::string utf8_text(std::wstring_view text);

// The name that the system's wide calls take for `path`: wide_text(path), and for a path too
// long for the system's older limit of 260 characters, its full form after "\\?\", which lifts
// it (a 350-character path is opened as any other).
std::wstring system_path(std::string_view path);

}  // namespace platform
