/*
 * Takes path names and link values apart and builds new ones as plain text. The extension
 * functions and the page-type test share one backward scan for the dot, so they agree on what
 * counts as an extension. A link goes through resolveLink, which reads character references, cuts
 * the fragment and query and only then decodes percent escapes; that order decides which "#" ends
 * a name. patchName works through std::filesystem and its lexical operations. The page-type lists
 * are the only lasting data, built on first use and handed out by const reference.
 */
#include "sitehelpers/paths.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/character_references.h"
#include "runtime/files.h"
#include "runtime/page_encoding.h"
#include "sitehelpers/library_path.h"

namespace {

// Position of the last "." after the last separator of `path`, or -1.
int32_t extensionDot(std::string_view path) {
  for (size_t i = path.size(); i > 0; --i) {
    if (path[i - 1] == '.') return static_cast<int32_t>(i - 1);
    if (isSeparator(path[i - 1])) return -1;
  }
  return -1;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  const char lowered = lower_ascii(c);
  return lowered >= 'a' && lowered <= 'f' ? lowered - 'a' + 10 : -1;
}

}  // namespace

std::string percentDecoded(std::string_view name) {
  std::string decoded;
  decoded.reserve(name.size());
  for (size_t i = 0; i < name.size(); ++i) {
    // Both digits must lie inside the name, so a "%4" at its end is copied as written. For "%2F"
    // high is 2 and low is 15, which gives 2 * 16 + 15 = 47, the "/".
    const int high = name[i] == '%' && i + 2 < name.size() ? hexDigit(name[i + 1]) : -1;
    const int low = high >= 0 ? hexDigit(name[i + 2]) : -1;
    // A low of -1 also covers a bad first digit, and the sum is 0 only for "%00".
    if (low < 0 || high + low == 0) {
      decoded += name[i];
      continue;
    }
    decoded += static_cast<char>(high * 16 + low);
    // Skipping the digits keeps decoded text from being read twice: "%2541" becomes "%41", not
    // "A".
    i += 2;
  }
  return decoded;
}

std::string referencesDecoded(std::string_view value) {
  if (value.find('&') == std::string_view::npos) return std::string(value);
  static constexpr std::string_view kXmlNames[] = {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"};
  const page_encoding utf8;
  std::string decoded;
  for (size_t i = 0; i < value.size();) {
    char32_t characters[2];
    int count = 0;
    const size_t length = value[i] == '&' ? attribute_reference_at(value, i, characters, count) : 0;
    const std::string_view reference = value.substr(i, length);
    // The length test comes first because an empty reference has no [1] to read. An unlisted name
    // such as "&nbsp;" gives up only its "&" here; the following passes copy the rest.
    if (length == 0 || (reference[1] != '#' && std::find(std::begin(kXmlNames), std::end(kXmlNames),
                                                         reference) == std::end(kXmlNames))) {
      decoded += value[i++];
      continue;
    }
    for (int k = 0; k < count; ++k) utf8.append(characters[k], decoded);
    // Moving past the whole reference decodes it just once: "&amp;lt;" ends as "&lt;".
    i += length;
  }
  return decoded;
}

text changeExtension(const text& path, const text& extension) {
  if (path.is_empty()) return extension;
  text result = path;
  int32_t dot = extensionDot(path.view());
  if (dot != -1) result = path.slice(0, dot, false);
  if (!extension.is_empty() && extension.view()[0] != '.') result += ".";
  result += extension;
  return result;
}

// "name." and "name" both give ["name", ""], so the two parts do not tell whether a dot was there.
array splitExtension(const text& name) {
  int32_t dot = extensionDot(name.view());
  if (dot == -1) return array{name, text()};
  return array{text(name.view().substr(0, static_cast<size_t>(dot))),
               text(name.view().substr(static_cast<size_t>(dot) + 1))};
}

array splitPath(const text& path) {
  size_t separator = path.str().find_last_of("/\\");
  if (separator == std::string::npos) return array{text(), path};
  return array{text(path.view().substr(0, separator + 1)), text(path.view().substr(separator + 1))};
}

text joinPath(const text& directory, const text& name) {
  if (directory.is_empty()) return name;
  if (name.is_empty()) return directory;
  if (directory.view().back() != '/' && name.view().front() != '/') return directory + "/" + name;
  return directory + name;
}

text normalizePath(const text& name) {
  std::string path = name.trim().str();
  for (char& c : path)
    if (c == '\\') c = '/';
  if (path.empty()) return text();

  // Both facts are noted now because the split below drops empty parts, and with them the outer
  // slashes.
  const bool absolute = path.front() == '/';
  const bool trailing = path.size() > 1 && path.back() == '/';
  std::vector<std::string_view> parts;  // views into path
  size_t pos = 0;
  while (pos <= path.size()) {
    size_t slash = path.find('/', pos);
    if (slash == std::string::npos) slash = path.size();
    const std::string_view part = std::string_view(path).substr(pos, slash - pos);
    if (part == "..") {
      // Only a named directory can be cancelled. "a/../../b.html" pushes and pops "a", keeps the
      // second ".." and ends as "../b.html".
      if (!parts.empty() && parts.back() != "..")
        parts.pop_back();
      else
        parts.push_back(part);
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    pos = slash + 1;
  }
  std::string result = absolute ? "/" : "";
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) result += '/';
    result += parts[i];
  }
  // Without the check for parts, "a/../" would turn into "/", the root, instead of ".".
  if (trailing && !parts.empty()) result += '/';
  return result.empty() ? text(".") : text(result);
}

bool isRemote(const text& value) {
  const std::string_view v = value.view();
  if (v.starts_with("//") || text_in("http://", value) || text_in("ftp://", value)) return true;
  // A scheme: a letter, then letters, digits, "+", "-" or ".", then ":". One letter alone is a
  // Windows drive (c:/site/a.html), which stays a local name.
  const auto is_letter = [](char c) { return lower_ascii(c) >= 'a' && lower_ascii(c) <= 'z'; };
  if (v.empty() || !is_letter(v[0])) return false;
  size_t i = 1;
  while (i < v.size() && (is_letter(v[i]) || (v[i] >= '0' && v[i] <= '9') || v[i] == '+' ||
                          v[i] == '-' || v[i] == '.'))
    ++i;
  // The scan stops at the "?" of "page.html?at=10:30", so the later ":" makes no scheme; for "c:"
  // it stops with i at 1, which is too short.
  return i >= 2 && i < v.size() && v[i] == ':';
}

const array& generatorPageTypes() {
  static const array types{"htm", "html",  "php",   "php3", "php4", "php5",
                           "asp", "shtml", "dhtml", "jsp",  "tal"};
  return types;
}

const array& reportPageTypes() {
  static const array types{"htm",  "html", "php",   "php3",  "php4",
                           "php5", "asp",  "shtml", "dhtml", "jsp"};
  return types;
}

const array& updaterPageTypes() {
  static const array types{"htm", "html", "php", "php3", "php4", "php5", "xhtml", "dhtml"};
  return types;
}

bool isPageType(const text& name, const array& page_types, bool lower_case) {
  // The crawls ask this of every link they meet, so the extension is compared where it stands,
  // lowered byte by byte as it is compared, without a copy.
  const int32_t dot = extensionDot(name.view());
  if (dot == -1) return false;
  const std::string_view extension = name.view().substr(static_cast<size_t>(dot) + 1);
  if (extension.empty()) return false;
  // Only the name's side is lowered, so a list used with lower_case must itself be in lower case.
  const auto same = [&](std::string_view type) {
    if (type.size() != extension.size()) return false;
    for (size_t i = 0; i < type.size(); ++i)
      if (type[i] != (lower_case ? lower_ascii(extension[i]) : extension[i])) return false;
    return true;
  };
  for (int32_t i = 0; i < page_types.size(); ++i)
    if (same(page_types.value_at(i).as_text().view())) return true;
  return false;
}

text resolveLink(const text& page_directory, const text& value, const text& root_directory) {
  const std::string value_read = referencesDecoded(value.view());
  std::string_view v = value_read;
  // Cutting between the two decodings makes "&#35;" start a fragment while "%23" stays part of the
  // name.
  v = v.substr(0, v.find_first_of("#?"));
  if (v.empty()) return text();
  const bool root_relative = isSeparator(v.front());
  // Separators that an escape gives ("%2F") lead on from the page's folder, never from the root
  // of the disk.
  const std::string name = percentDecoded(v);
  // A name made of separators alone gives npos, which min turns into the size tested below.
  const size_t start = std::min(name.find_first_not_of("/\\"), name.size());
  if (start == name.size()) return text();
  // The directory is put in front as it is, so it must bring its own final separator.
  return (root_relative ? root_directory : page_directory) + text(name.substr(start));
}

text patchName(const text& path, const text& current_directory) {
  namespace fs = std::filesystem;
  const fs::path current = libraryPath(current_directory);
  fs::path name = libraryPath(path);
  // On Windows a path may name its drive, or only a root on the current drive ("\\site\\a.html");
  // a drive is the same drive whatever the case of its letter.
  const fs::path drive = current.root_name();
  if (!drive.empty()) {
    // A share of another machine ("\\\\server\\share\\a.html") is on no drive of this one.
    if (path.view().size() > 1 && isSeparator(path.view()[0]) && isSeparator(path.view()[1]))
      return text(with_separators(path.view(), '/'));
    // Puts the current drive in front: "\site\a.html" with the folder "C:\work" becomes
    // "C:\site\a.html".
    if (name.has_root_directory() && !name.has_root_name()) name = drive / name;
    // The name takes over the current folder's spelling of the drive, because the relative step
    // below compares root names as written.
    if (genericName(name.root_name()).lower() == genericName(drive).lower())
      name = drive / name.root_directory() / name.relative_path();
  }
  if (name.is_absolute()) {
    // A page on another drive than the current folder has no name relative to it: its whole
    // path names it.
    const fs::path relative = name.lexically_relative(current);
    if (!relative.empty()) name = relative;
  }
  return genericName(name.lexically_normal());
}

text pathUnderStart(const text& start_directory, const text& name) {
  // An empty start directory puts nothing in front, so a rooted name would keep its root; the "."
  // turns "/etc/a" into "./etc/a".
  if (start_directory.is_empty() && is_rooted(name))
    return isSeparator(name.view().front()) ? "." + name : "./" + name;
  return start_directory + name;
}
