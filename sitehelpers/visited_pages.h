// The pages that a crawl has met, so that it meets each page once: by the name that the crawl
// compares, and, for a name that leads through a symbolic link, by place on the disk. Such a name
// is a page already met when its folder is the folder of a page met (symbolic links, "." and ".."
// resolved) and its file name is equal without regard to letter case; so a symbolic link to an
// ancestor folder never makes a crawl run away. A second name that leads to a page without a
// symbolic link is compared by name only, as the crawls always compared their names.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "name_set.h"
#include "text.h"

class VisitedPages {
 public:
  // Whether a page of this name, or, through a symbolic link, at the place of the file `path`,
  // was met.
  bool contains(const text& name, const text& path);
  // Marks the page of this name, at the place of `path`, as met.
  void add(const text& name, const text& path);

 private:
  struct Place {
    std::string key;            // real folder, "/" and file name in lower case; empty: no folder
    bool through_link = false;  // the folder's real path differs from its name's plain form
  };
  // The place of a file; each path is looked up once.
  const Place& placeOf(const text& path);

  NameSet names_;
  std::unordered_set<std::string> places_;
  std::unordered_map<std::string, Place> places_by_path_;
};
