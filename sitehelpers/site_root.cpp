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

// Whether `path` is `directory` or lies below it.
// REQUIRES: both are paths from the root, without a trailing "/" but a root's ("/", "c:/").
bool within(std::string_view path, std::string_view directory) {
  if (directory.ends_with('/')) return path.starts_with(directory);
  return path == directory || (path.starts_with(directory) && path.size() > directory.size() &&
                               path[directory.size()] == '/');
}

// The folder that holds `path`; a root ("/", a drive's "c:/") keeps its "/" and is its own.
std::string parentOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return path;
  const bool root = slash == 0 || (slash == 2 && path[1] == ':');
  return path.substr(0, root ? slash + 1 : slash);
}

// The last part of a path.
std::string_view fileOf(std::string_view path) {
  return path.substr(path.find_last_of("/\\") + 1);
}

std::string joined(const std::string& directory, std::string_view part) {
  return (directory.ends_with('/') ? directory : directory + "/") + std::string(part);
}

}  // namespace

RootSearch findSiteRoot(const text& named, const text& start_directory, text& root) {
  if (!named.is_empty()) {
    root = real_dir(from_home(named).chars());
    return root.is_empty() ? RootSearch::missing : RootSearch::found;
  }
  const text start = real_dir(start_directory.is_empty() ? "." : start_directory.chars());
  std::string directory = withSlashes(start.view());
  while (!directory.empty()) {
    if (file_exists(joined(directory, ".git").c_str())) {
      root = text(start.view().substr(0, directory.size()));  // with the system's separators
      return RootSearch::found;
    }
    const std::string parent = parentOf(directory);
    if (parent == directory) break;
    directory = parent;
  }
  return RootSearch::none;
}

text outsideLine(const text& shown_name) {
  return "Take note: " + shown_name + " is outside the site";
}

Site::Site(const text& start_directory, const text& root)
    : start_(
          withSlashes(real_dir(start_directory.is_empty() ? "." : start_directory.chars()).view())),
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
  const Walk& directory = walkToDirectory(path.substr(0, file_start));
  const std::string_view file = path.substr(file_start);
  Walk walk;
  if (directory.outside || !directory.exists || file.empty() || file == "." || file == "..") {
    walk = directory;
    step(walk, file);
  } else {
    // Most names end in a file of a folder walked already: looked at once, the walk not copied.
    const bool inside = !hasRoot() || within(directory.real, root_);
    if (!inside && !mayLookAt(joined(directory.real, file))) return {std::string(), true, false};
    const entry_found entry = find_entry(joined(directory.disk, file).c_str());
    if (!entry.link_target.empty()) {
      walk = directory;
      step(walk, file);
    } else {
      walk.real = joined(directory.real, fileOf(entry.path));
      walk.exists = entry.present;
      walk.other_case = directory.other_case || entry.in_other_letters;
    }
  }
  const bool outside = walk.outside || (hasRoot() && !within(walk.real, root_));
  return {walk.real, outside, !outside && walk.exists, !outside && walk.exists && walk.other_case};
}

const Site::Walk& Site::walkToDirectory(std::string_view directory) {
  const auto known = directories_.find(directory);
  if (known != directories_.end()) return known->second;
  Walk walk;
  walk.real = start_;
  walk.disk = start_disk_;
  walkThrough(walk, directory);
  return directories_.emplace(std::string(directory), std::move(walk)).first->second;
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
      walk.other_case = walk.other_case || entry.in_other_letters;
      walk.disk.clear();
      if (is_rooted(text(entry.link_target))) walk.real = "/";
      walkThrough(walk, entry.link_target);
      walk.disk = entry.path;
      return;
    }
    if (entry.present && entry.link_target.empty()) {
      walk.real = joined(walk.real, fileOf(entry.path));
      walk.other_case = walk.other_case || entry.in_other_letters;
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
