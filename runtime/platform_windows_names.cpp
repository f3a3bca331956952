#include "runtime/platform_windows_names.h"

#include <windows.h>

#include <vector>

#include "runtime/platform.h"
#include "runtime/text.h"

namespace platform {

namespace {

// Appends `bytes`, read in `code_page`, to `result`.
void append_converted(std::wstring& result, UINT code_page, std::string_view bytes) {
  if (bytes.empty()) return;
  const int length = static_cast<int>(bytes.size());
  const int needed = ::MultiByteToWideChar(code_page, 0, bytes.data(), length, nullptr, 0);
  if (needed <= 0) return;
  const size_t at = result.size();
  result.resize(at + static_cast<size_t>(needed));
  ::MultiByteToWideChar(code_page, 0, bytes.data(), length, result.data() + at, needed);
}

// The first position at or after `at` where the bytes are (`valid`) or are not UTF-8.
size_t end_of_stretch(std::string_view bytes, size_t at, bool valid) {
  while (at < bytes.size()) {
    const size_t length = utf8_length(bytes, at);
    if ((length != 0) != valid) break;
    at += length != 0 ? length : 1;
  }
  return at;
}

}  // namespace

std::wstring wide_text(std::string_view bytes) {
  std::wstring result;
  result.reserve(bytes.size());
  for (size_t at = 0; at < bytes.size();) {
    const size_t valid_end = end_of_stretch(bytes, at, true);
    append_converted(result, CP_UTF8, bytes.substr(at, valid_end - at));
    at = end_of_stretch(bytes, valid_end, false);
    append_converted(result, CP_ACP, bytes.substr(valid_end, at - valid_end));
  }
  return result;
}

std::string utf8_text(std::wstring_view text) {
  if (text.empty()) return std::string();
  const int length = static_cast<int>(text.size());
  const int needed =
      ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return std::string();
  std::string result(static_cast<size_t>(needed), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, result.data(), needed, nullptr, nullptr);
  return result;
}

std::wstring system_path(std::string_view path) {
  std::wstring name = wide_text(path);
  // The longest path that every call takes as it is: a folder's path may be no longer than 248
  // characters, so that a name of 8.3 characters fits under it.
  constexpr size_t kPlainMost = 247;
  if (name.size() <= kPlainMost || name.starts_with(L"\\\\?\\")) return name;
  // "\\?\" turns off the system's reading of the path ("/", "." and ".." parts), so the full
  // path, which the system has already read so, follows it.
  const DWORD needed = ::GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return name;
  std::vector<wchar_t> full(needed);
  const DWORD length = ::GetFullPathNameW(name.c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed) return name;
  const std::wstring absolute(full.data(), length);
  if (absolute.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + absolute.substr(2);
  return L"\\\\?\\" + absolute;
}

std::string system_text(std::string_view bytes) {
  return utf8_text(wide_text(bytes));
}

std::string shown_path(std::string_view path) {
  return with_separators(path, '\\');
}

}  // namespace platform
