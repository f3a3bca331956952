// The places of a page that a link's fragment ("page.html#intro", "#intro") may name: the id of
// any of its tags and the name of its <a> elements, compared as a browser compares them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The fragment of a link value as a browser reads it: the text after its first "#" once its
// character references are read; empty when there is none. `has` tells whether there is a "#".
std::string fragmentOf(std::string_view value, bool* has = nullptr);

class PageAnchors {
 public:
  // Adds the value of an id or name attribute, as the page writes it.
  void add(std::string_view written);
  // The page sends the browser on to another (a refresh): a fragment is meant for that page, not
  // for this one, which holds every fragment.
  void sendsOn() { sends_on_ = true; }
  // Ends the adding. REQUIRES: called once, after the last add and before holds.
  void seal();
  // Whether the fragment (as fragmentOf gives it) names a place of the page: an anchor equal to
  // it, as it stands or with its percent escapes read; the empty fragment and "top" (in any
  // letter case) always do, naming the top of the page.
  bool holds(std::string_view fragment) const;

 private:
  std::string_view anchor(const std::pair<uint32_t, uint32_t>& span) const {
    return std::string_view(bytes_).substr(span.first, span.second);
  }

  // The anchors, their character references read, one after the other in one buffer (a site may
  // hold millions of them, and keeps them all till its last page is read), and where each stands
  // in it, sorted by anchor once sealed.
  std::string bytes_;
  std::vector<std::pair<uint32_t, uint32_t>> spans_;
  bool sends_on_ = false;
};
