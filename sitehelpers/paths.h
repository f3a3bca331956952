// Paths, page types and local links: small text functions that do all the name work of the
// tools. They never touch the file system. "/" and "\" both separate directories when a path is
// split; only "/" is ever inserted.
#pragma once

#include <string>
#include <string_view>

#include "runtime/array.h"
#include "runtime/text.h"

// Whether `c` separates directories in a path: "/" or "\".
inline bool isSeparator(char c) {
  return c == '/' || c == '\\';
}

// The path with the extension of its file part replaced; the extension gets a "." in front when
// it has none. A "." in a directory name is not an extension. The empty path gives the extension
// exactly as given.
text changeExtension(const text& path, const text& extension);
// [base, extension], split at the last "." of the file part; [name, ""] when it has none.
array splitExtension(const text& name);
// [directory part ending with its separator, file part]; ["", path] when there is no separator.
array splitPath(const text& path);
// directory + "/" + name, without doubling a "/" and without adding one to an empty side.
text joinPath(const text& directory, const text& name);
// The comparable form of a page name: trimmed, "\" read as "/", "." parts and doubled separators
// dropped and "dir/.." pairs resolved, all without looking at the disk. A ".." that climbs above
// the start of the name stays.
text normalizePath(const text& name);
// True when the value is an address of another site or of no file: it begins with a URI scheme
// of two or more characters and ":" (https:, mailto:, tel:, javascript:, data:, file:...) or with
// "//", or it holds "http://" or "ftp://" anywhere.
bool isRemote(const text& value);

// The value with its character references read as the characters they stand for, as a browser
// reads an attribute: numeric ones ("&#45;", "&#x2D;", the ";" optional) in UTF-8; of the named
// ones, the five of XML ("&amp;", "&lt;", "&gt;", "&quot;", "&apos;").
std::string referencesDecoded(std::string_view value);
// The value with each "%" and two hex digits read as the byte they stand for, but for "%00": a
// name holds no NUL byte.
std::string percentDecoded(std::string_view value);

// The extensions that each tool treats as pages.
const array& generatorPageTypes();  // the eleven of headwriter, compared in lower case
const array& reportPageTypes();     // the ten of headreader and linkpager, in lower case
const array& updaterPageTypes();    // the eight of updater, compared as written

// Whether the extension of `name` (lowered when `lower_case`) is one of `page_types`.
bool isPageType(const text& name, const array& page_types, bool lower_case);
// The linked page's name, relative to the start directory: the link value with its character
// references read ("&#45;" and "&#x2D;" are "-", in UTF-8; of the named ones "&amp;", "&lt;",
// "&gt;", "&quot;" and "&apos;"), without its fragment ("#...") or query ("?..."), its percent
// escapes read as the bytes they stand for ("%20" is a blank, as a browser reads the link; "%00"
// and a "%" before no two hex digits stay as written),
// after the linking page's directory, or, for a value that begins with "/" or "\"
// (root-relative), without those separators, after `root_directory` (the site's root, relative to
// the start directory; the start directory itself when empty). The empty text for a value that
// is only a fragment or a query.
text resolveLink(const text& page_directory, const text& value,
                 const text& root_directory = text());
// The name of the file at `path` for a patch applied in `current_directory` (as `patch -p1` or
// `git apply` take it after "a/" or "b/"): relative to that folder, with "/" between its parts and
// its "." and ".." parts resolved.
text patchName(const text& path, const text& current_directory);
// The path of a page name under the start directory. With an empty start directory, a name that
// begins with "/" or "\" (or, on Windows, with a drive such as "c:") is taken from the current
// directory, so that a link alone never reaches an absolute path.
text pathUnderStart(const text& start_directory, const text& name);
