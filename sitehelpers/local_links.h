// The links of a page as both crawls take them: which of its link values (links.h) lead to a file
// of the site, which file each one names, and the name under which the crawls compare it with the
// names met before. Pages are named relative to the start folder, as the crawls queue them.
#pragma once

#include <functional>
#include <string_view>

#include "runtime/text.h"

// One link of a page.
struct PageLink {
  text written;           // the value as the page writes it
  bool external = false;  // an address of another site or of no file (isRemote), never followed
  // A local link's file, relative to the start folder, letters as written (resolveLink, its "."
  // and ".." parts resolved); empty for a fragment or a query alone, which names no file.
  text name;
  text compared;      // the name lowered: the name the crawls compare
  size_t offset = 0;  // where the value begins in the page's bytes
};

class LinkResolver {
 public:
  LinkResolver() = default;
  // `root_directory`: the site's root relative to the start folder ("../" when it is the start
  // folder's parent), where a root-relative link leads; empty for the start folder itself.
  LinkResolver(const text& start_directory, const text& root_directory)
      : start_directory_(start_directory), root_directory_(root_directory) {}

  // Calls fn for each link of the page named `page_name`, given its bytes: in page order, each
  // value once (a value met again, in other letters too, is the same link).
  void forEachLink(const text& page_name, std::string_view page,
                   const std::function<void(const PageLink&)>& fn) const;
  // The file that `value`, a local link of the page `page_name`, names: relative to the start
  // folder, letters as written (resolveLink, its "." and ".." parts resolved); empty for a
  // fragment or a query alone.
  text nameOf(const text& page_name, std::string_view value) const;
  // The link of a name as the command line gives it, such as the start page's.
  PageLink linkOfName(const text& name) const;
  // The path of the file that a link's name leads to, under the start folder.
  text pathOf(const text& name) const;

 private:
  // nameOf, for a page in the folder `page_directory`.
  text nameIn(const text& page_directory, const text& value) const;

  text start_directory_;
  text root_directory_;
};
