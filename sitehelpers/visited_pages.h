// The pages that a crawl has met, so that it meets each page once: by the name that the crawl
// compares, and by place on the disk. A name is a page already met when it leads to the place of
// a page met (symbolic links, "." and ".." resolved, the file name compared without regard to
// letter case): "a.html" and "../doc/a.html" from doc/index.html are one page, and a symbolic link
// to an ancestor folder never makes a crawl run away. The places come from the crawl's Site, which
// also tells the names that lead outside the site's root.
#pragma once

#include <string>
#include <unordered_set>

#include "runtime/text.h"
#include "sitehelpers/name_set.h"
#include "sitehelpers/site_root.h"

// What a name is to the crawl that meets it.
enum class Visit { met, new_page, outside };

class VisitedPages {
 public:
  // REQUIRES: `site` outlives this object.
  explicit VisitedPages(Site& site) : site_(site) {}

  // Marks the page `name` (relative to the start folder, letters as written; `compared` is the
  // name the crawl compares) as met, and says what it was: met already, by name or at its place;
  // a new page; or a new name outside the site. A name that cannot be a page (not `page`) is
  // compared by name only, and is never looked for on the disk. `place`, when given, is the
  // name's place, which the caller knows already.
  Visit visit(const text& compared, const text& name, bool page,
              const Site::Place* place = nullptr);

 private:
  Site& site_;
  NameSet names_;
  std::unordered_set<std::string> places_;  // real folder, "/" and file name in lower case
};
