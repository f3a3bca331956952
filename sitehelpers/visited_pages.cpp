#include "sitehelpers/visited_pages.h"

#include "runtime/files.h"
#include "sitehelpers/paths.h"

std::string VisitedPages::placeOf(const text& path) {
  const array parts = splitPath(path);
  const text name = parts.value_at(0).to_text();
  const text folder = name.is_empty() ? text(".") : name;
  auto [found, is_new] = real_folders_.try_emplace(folder.str());
  if (is_new) found->second = real_folder(folder.chars()).str();
  if (found->second.empty()) return std::string();
  return found->second + "/" + parts.value_at(1).to_text().lower().str();
}

bool VisitedPages::contains(const text& name, const text& path) {
  if (names_.contains(name)) return true;
  if (path.is_empty()) return false;
  const std::string place = placeOf(path);
  return !place.empty() && places_.count(place) != 0;
}

void VisitedPages::add(const text& name, const text& path) {
  names_.add(name);
  if (path.is_empty()) return;
  const std::string place = placeOf(path);
  if (!place.empty()) places_.insert(place);
}
