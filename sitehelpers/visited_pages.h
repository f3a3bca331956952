// The pages that a crawl has met, so that it meets each page once: by the name that the crawl
// compares, and by place on the disk. A name is a page already met when its folder is the folder
// of a page met (symbolic links, "." and ".." resolved) and its file name is equal without regard
// to letter case: "a.html" and "../doc/a.html" from doc/index.html are one page, and a symbolic
// link to an ancestor folder never makes a crawl run away. A name whose folder does not exist is
// compared by name only.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "runtime/text.h"
#include "sitehelpers/name_set.h"

class VisitedPages {
 public:
  // Whether a page of this name, or at the place of the file `path`, was met. An empty path is
  // compared by name only (a link that cannot be a page).
  bool contains(const text& name, const text& path);
  // Marks the page of this name, at the place of `path` (when not empty), as met.
  void add(const text& name, const text& path);

 private:
  // Where the file at `path` is: the real path of its folder, "/" and its file name in lower
  // case; empty when the folder does not exist. Each folder is looked up once.
  std::string placeOf(const text& path);

  NameSet names_;
  std::unordered_set<std::string> places_;
  std::unordered_map<std::string, std::string> real_folders_;  // by folder name
};
