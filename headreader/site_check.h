// The link check of a site (headreader --check): every reference of every page that the start
// pages lead to, each page read once, its references and its anchors found in one pass over its
// bytes. A reference is a link (href, src) or another file that a page needs (srcset, the data
// of an object, poster; see links.h); it is broken when no file is there, when its file exists
// only in other letters (which a web server would not find), when it names a folder without an
// index page, when it leads out of the site's root (which is never looked at), or when its
// fragment names no anchor of the page. The pages that the check reads are those that a browser
// reaches: every local reference of a page type, and the index page of a folder. External
// addresses are not checked.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "headreader/ignore_rules.h"
#include "headreader/line_column.h"
#include "headreader/page_anchors.h"
#include "headreader/reference_index.h"
#include "runtime/text.h"
#include "sitehelpers/links.h"
#include "sitehelpers/local_links.h"
#include "sitehelpers/site_root.h"
#include "sitehelpers/visited_pages.h"

class SiteCheck {
 public:
  // `start_directory` as the page argument gives it (ending with its separator, or empty);
  // `root` the real path of the site's root, or empty for none; `every_spot`: keep where each
  // reference stands, not only the first of each target.
  // REQUIRES: the start folder exists.
  SiteCheck(const text& start_directory, const text& root, IgnoreRules ignore, bool every_spot);

  // Where the start page `name` (from the start folder) is.
  Site::Place placeOf(const text& name) { return site_.placeOf(name); }
  // Checks every page that the pages `starts` (from the start folder) lead to, each of them a
  // start of its own; then decides the fragments.
  void run(const std::vector<text>& starts);

  // What the run found; the check keeps none of it after.
  Findings takeFindings();
  const ReferenceIndex& index() const { return index_; }
  // How many of the starts no reference of another page leads to.
  uint32_t unreachedStarts() const { return unreached_starts_; }

 private:
  // A file or folder that references name, as the check found it.
  struct Target {
    text shown;  // its path from the current folder
    Problem problem = Problem::none;
    text found;            // for letter_case: the path under which it exists
    text page;             // the page a browser shows for it (itself, or its folder's index page)
    Site::Place at;        // where that page is
    bool visited = false;  // the page was handed to the crawl
  };
  // A page to read: its name from the start folder, the path the findings show it under (as it
  // exists), and its real path.
  struct PageToRead {
    text name;
    text shown;
    std::string real;
  };

  // Reads the page and checks each of its references.
  void checkPage(const PageToRead& page);
  // Checks a reference of the page numbered `page_number` (as the index numbers pages).
  void checkReference(const PageToRead& page, uint32_t page_number, const PageAttribute& reference,
                      LineColumn& lines);
  // The name from the start folder of the file that `value`, a reference of the page `page`,
  // names: the page itself for a fragment or a query alone, the root folder for "/".
  text targetName(const text& page, std::string_view value) const;
  // The path of the existing file `name` (from the start folder) as the findings show it: from
  // the current folder, its "." and ".." parts resolved, its letters as it exists.
  text shownPath(const text& name) const;
  // The number of the target `name`, looked at the first time it is met.
  uint32_t targetOf(const text& name);
  Target lookAt(const text& name);
  // Hands the target's page to the crawl, the first time.
  void visit(Target& target);

  LinkResolver resolver_;
  Site site_;
  VisitedPages known_{site_};
  ReferenceIndex index_;
  std::unordered_map<std::string, uint32_t> target_numbers_;  // by name from the start folder
  std::vector<Target> targets_;
  std::unordered_map<std::string, uint32_t> page_numbers_;  // the pages read, by real path
  std::vector<PageAnchors> anchors_;                        // by page number
  std::vector<PageToRead> to_read_;
  bool count_reached_ = false;  // several starts: tell those that no other page leads to
  std::unordered_set<std::string> reached_;  // real paths of pages that another page leads to
  uint32_t unreached_starts_ = 0;
};
