#include "sitehelpers/visited_pages.h"

#include "runtime/files.h"
#include "sitehelpers/paths.h"

namespace {

// An absolute path with "/" between its parts, "." and ".." parts resolved by name alone, and no
// trailing "/", so that two forms of one path compare equal (Windows gives "\" between parts).
std::string plainForm(const text& absolute) {
  std::string plain = normalizePath(absolute).str();
  while (plain.size() > 1 && plain.back() == '/') plain.pop_back();
  return plain;
}

// The folder in that form: what its real path is when no symbolic link stands in it.
std::string plainFolder(const text& folder) {
  return plainForm(from_root(folder));
}

}  // namespace

const VisitedPages::Folder& VisitedPages::folderOf(const text& path, text& file_name) {
  const array parts = splitPath(path);
  file_name = parts.value_at(1).to_text();
  const text name = parts.value_at(0).to_text();
  const text folder = name.is_empty() ? text(".") : name;
  auto [found, is_new] = folders_.try_emplace(folder.str());
  if (is_new) {
    found->second.real = real_folder(folder.chars()).str();
    found->second.through_link =
        !found->second.real.empty() && plainForm(text(found->second.real)) != plainFolder(folder);
  }
  return found->second;
}

bool VisitedPages::contains(const text& name, const text& path) {
  if (names_.contains(name)) return true;
  if (path.is_empty()) return false;
  text file_name;
  const Folder& folder = folderOf(path, file_name);
  return folder.through_link && places_.count(folder.real + "/" + file_name.lower().str()) != 0;
}

void VisitedPages::add(const text& name, const text& path) {
  names_.add(name);
  if (path.is_empty()) return;
  text file_name;
  const Folder& folder = folderOf(path, file_name);
  if (!folder.real.empty()) places_.insert(folder.real + "/" + file_name.lower().str());
}
