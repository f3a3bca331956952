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

#include "runtime/text.h"
#include "sitehelpers/name_set.h"

class VisitedPages {
 public:
  // Whether a page of this name, or, through a symbolic link, at the place of the file `path`,
  // was met. An empty path is compared by name only (a link that cannot be a page).
  bool contains(const text& name, const text& path);
  // Marks the page of this name, at the place of `path` (when not empty), as met.
  void add(const text& name, const text& path);

 private:
  struct Folder {
    std::string real;           // the real path; empty when the folder does not exist
    bool through_link = false;  // the real path differs from the folder name's plain form
  };
  // The folder of a file; each folder is looked up once.
  const Folder& folderOf(const text& path, text& file_name);

  NameSet names_;
  std::unordered_set<std::string> places_;  // real folder, "/" and file name in lower case
  std::unordered_map<std::string, Folder> folders_;
};
