#include "sitehelpers/site_root.h"

#include <algorithm>
#include <cassert>

#include "runtime/files.h"
#include "sitehelpers/paths.h"

namespace {

// At most this many symbolic links are followed in one path, as the system follows them; a path
// that needs more is taken as one that does not exist.
constexpr int kMostLinks = 40;

// A path with "/" between its parts, as the walk keeps it.
std::string withSlashes(std::string_view path) {
  std::string result(path);
  std::replace(result.begin(), result.end(), '\\', '/');
  return result;
}

// Whether `path` is `folder` or lies below it.
// REQUIRES: both are paths from the root, without a trailing "/" but a root's ("/", "c:/").
bool within(std::string_view path, std::string_view folder) {
  if (folder.ends_with('/')) return path.starts_with(folder);
  return path == folder ||
         (path.starts_with(folder) && path.size() > folder.size() && path[folder.size()] == '/');
}

// The folder that holds `path`; a root ("/", a drive's "c:/") keeps its "/" and is its own.
std::string parentOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return path;
  const bool root = slash == 0 || (slash == 2 && path[1] == ':');
  return path.substr(0, root ? slash + 1 : slash);
}

std::string joined(const std::string& folder, std::string_view part) {
  return (folder.ends_with('/') ? folder : folder + "/") + std::string(part);
}

}  // namespace

RootSearch findSiteRoot(const text& named, const text& start_directory, text& root) {
  if (!named.is_empty()) {
    root = real_folder(from_home(named).chars());
    return root.is_empty() ? RootSearch::missing : RootSearch::found;
  }
  const text start = real_folder(start_directory.is_empty() ? "." : start_directory.chars());
  std::string folder = withSlashes(start.view());
  while (!folder.empty()) {
    if (file_exists(joined(folder, ".git").c_str())) {
      root = text(start.view().substr(0, folder.size()));  // with the system's separators
      return RootSearch::found;
    }
    const std::string parent = parentOf(folder);
    if (parent == folder) break;
    folder = parent;
  }
  return RootSearch::none;
}

text outsideLine(const text& shown_name) {
  return "Take note: " + shown_name + " is outside the site";
}

Site::Site(const text& start_directory, const text& root)
    : start_(withSlashes(
          real_folder(start_directory.is_empty() ? "." : start_directory.chars()).view())),
      start_disk_(start_directory.is_empty() ? "." : withSlashes(start_directory.view())),
      root_(withSlashes(root.view())) {
  if (start_.empty() || !hasRoot() || !within(start_, root_)) return;
  const std::string below = start_.substr(root_.size() - (root_.ends_with('/') ? 1 : 0));
  for (char c : below) {
    if (c == '/') root_directory_ += "../";
  }
}

Site::Place Site::placeOf(const text& name) {
  assert(!start_.empty());
  const std::string_view path = name.view();
  const size_t slash = path.find_last_of("/\\");
  const size_t file_start = slash == std::string_view::npos ? 0 : slash + 1;
  const Walk& folder = walkToFolder(path.substr(0, file_start));
  const std::string_view file = path.substr(file_start);
  Walk walk;
  if (folder.outside || !folder.exists || file.empty() || file == "." || file == "..") {
    walk = folder;
    step(walk, file);
  } else {
    // Most names end in a file of a folder walked already: looked at once, the walk not copied.
    const bool inside = !hasRoot() || within(folder.real, root_);
    if (!inside && !mayLookAt(joined(folder.real, file))) return {std::string(), true, false};
    const entry_found entry = find_entry(joined(folder.disk, file).c_str());
    if (!entry.link_target.empty()) {
      walk = folder;
      step(walk, file);
    } else {
      walk.real = joined(folder.real,
                         std::string_view(entry.path).substr(entry.path.find_last_of("/\\") + 1));
      walk.exists = entry.present;
    }
  }
  const bool outside = walk.outside || (hasRoot() && !within(walk.real, root_));
  return {walk.real, outside, !outside && walk.exists};
}

const Site::Walk& Site::walkToFolder(std::string_view folder) {
  const auto known = folders_.find(folder);
  if (known != folders_.end()) return known->second;
  Walk walk;
  walk.real = start_;
  walk.disk = start_disk_;
  walkThrough(walk, folder);
  return folders_.emplace(std::string(folder), std::move(walk)).first->second;
}

bool Site::leadsOutside(const text& path) const {
  if (!hasRoot()) return false;
  const std::string absolute = withSlashes(from_root(path).view());
  if (!within(withSlashes(normalizePath(text(absolute)).view()), root_)) return false;
  // From the root of its file system: "/", or a drive ("c:/").
  const size_t top = absolute.find('/') + 1;
  Walk walk;
  walk.real = absolute.substr(0, top);
  walkThrough(walk, std::string_view(absolute).substr(top));
  return walk.outside || !within(walk.real, root_);
}

void Site::walkThrough(Walk& walk, std::string_view path) const {
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    step(walk, path.substr(start, end - start));
    start = end + 1;
  }
}

void Site::step(Walk& walk, std::string_view part) const {
  if (walk.outside || part.empty() || part == ".") return;
  if (part == "..") {
    walk.real = parentOf(walk.real);
    if (!walk.disk.empty()) walk.disk = joined(walk.disk, part);
    return;
  }
  const std::string next = joined(walk.real, part);
  // Decided by the name alone: nothing outside the root is looked at.
  if (!mayLookAt(next)) {
    walk.outside = true;
    return;
  }
  if (walk.exists) {
    // Found as written, or in other letters, as the tools open it.
    const entry_found entry =
        find_entry((walk.disk.empty() ? next : joined(walk.disk, part)).c_str());
    if (!entry.link_target.empty() && walk.links < kMostLinks) {
      ++walk.links;
      walk.disk.clear();
      if (is_rooted(text(entry.link_target))) walk.real = "/";
      walkThrough(walk, entry.link_target);
      walk.disk = entry.path;
      return;
    }
    if (entry.present && entry.link_target.empty()) {
      const std::string_view found = entry.path;
      walk.real = joined(walk.real, found.substr(found.find_last_of("/\\") + 1));
      if (!walk.disk.empty()) walk.disk = entry.path;
      return;
    }
    walk.exists = false;
  }
  walk.real = next;
  if (!walk.disk.empty()) walk.disk = joined(walk.disk, part);
}

bool Site::mayLookAt(std::string_view path) const {
  return !hasRoot() || within(path, root_) || within(root_, path);
}
