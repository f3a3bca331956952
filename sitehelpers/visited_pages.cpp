#include "visited_pages.h"

#include "files.h"
#include "paths.h"
#include "platform.h"

namespace {

// The folder as an absolute path with "." and ".." parts resolved by name alone, without a
// trailing "/": what its real path is when no symbolic link stands in it.
std::string plainFolder(const text& folder) {
  static const text current(platform::current_directory());
  const text absolute = platform::is_rooted(folder.view()) ? folder : current + "/" + folder;
  std::string plain = normalizePath(absolute).str();
  while (plain.size() > 1 && plain.back() == '/') plain.pop_back();
  return plain;
}

}  // namespace

const VisitedPages::Place& VisitedPages::placeOf(const text& path) {
  auto [found, is_new] = places_by_path_.try_emplace(path.str());
  if (is_new) {
    const array parts = splitPath(path);
    const text folder = parts.value_at(0).to_text();
    const text real = real_folder(folder.is_empty() ? "." : folder.chars());
    if (!real.is_empty()) {
      found->second.key = real.str() + "/" + parts.value_at(1).to_text().lower().str();
      found->second.through_link = real.str() != plainFolder(folder.is_empty() ? "." : folder);
    }
  }
  return found->second;
}

bool VisitedPages::contains(const text& name, const text& path) {
  if (names_.contains(name)) return true;
  const Place& place = placeOf(path);
  return place.through_link && places_.count(place.key) != 0;
}

void VisitedPages::add(const text& name, const text& path) {
  names_.add(name);
  const Place& place = placeOf(path);
  if (!place.key.empty()) places_.insert(place.key);
}
