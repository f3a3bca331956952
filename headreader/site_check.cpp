/*
 * Crawls a site from its start pages and records each reference that leads nowhere. A stack of
 * pages drives the run: reading a page gives its anchors and references, each reference is
 * resolved to a numbered target whose file is looked at once, and a target that shows a page puts
 * that page on the stack. Problems of the target itself go to the index at once, while fragments
 * wait until the reading is over, since they need the anchors of pages read later. Findings are
 * therefore taken after the run.
 */
#include "headreader/site_check.h"

#include <utility>

#include "runtime/files.h"
#include "sitehelpers/paths.h"
#include "sitehelpers/standard_options.h"

namespace {

// The index pages that a web server gives for a folder, in the order it looks for them.
constexpr const char* kIndexPages[] = {"index.html", "index.htm"};

// Marks the page whose <meta http-equiv> says `value` as one that sends the browser on, when it
// is a refresh.
void sendsOn(std::string_view value, PageAnchors& anchors) {
  value = trim_view(value);
  // The length is tested first, so only a value of seven characters is copied and lowered: "
  // Refresh " is trimmed to seven and matches.
  if (value.size() == 7 && text(value).lower() == "refresh") anchors.sendsOn();
}

}  // namespace

SiteCheck::SiteCheck(const text& start_directory, const text& root, IgnoreRules ignore,
                     bool every_spot)
    : site_(start_directory, root), index_(std::move(ignore), every_spot) {
  // Assigned here, not in the initializer list: resolver_ is declared before site_, so it would be
  // initialized before the root directory could be asked for.
  resolver_ = LinkResolver(start_directory, site_.rootDirectory());
}

void SiteCheck::run(const std::vector<text>& starts) {
  count_reached_ = starts.size() > 1;
  std::vector<std::string> start_places;
  for (const text& start : starts) {
    const Site::Place place = site_.placeOf(start);
    if (place.outside || !place.exists) continue;
    // Kept even when an earlier start already led to this page, so that the count at the end
    // covers it too.
    start_places.push_back(place.real);
    if (known_.visit(normalizePath(start.lower()), start, true, &place) == Visit::new_page)
      to_read_.push_back({start, shownPath(start), place.real});
    // Depth first from each start, so that the pages of one part of a site come together.
    while (!to_read_.empty() && !runMustStop()) {
      // Moved out before the pop, because checkPage pushes onto the same vector. The last page
      // pushed is read first: links to a.html, then b.html, give b.html and what it leads to
      // before a.html.
      const PageToRead page = std::move(to_read_.back());
      to_read_.pop_back();
      checkPage(page);
    }
  }
  index_.settle([this](uint32_t target, std::string_view fragment) {
    // A page that could not be read tells nothing against its fragments.
    const auto page = page_numbers_.find(targets_[target].at.real);
    return page == page_numbers_.end() || anchors_[page->second].holds(fragment);
  });
  if (count_reached_)
    for (const std::string& place : start_places) unreached_starts_ += !reached_.contains(place);
}

void SiteCheck::checkPage(const PageToRead& page) {
  std::string bytes;
  // A page that fails here gets no number, and its missing entry in page_numbers_ is what makes
  // run accept its fragments.
  if (read_bytes(resolver_.pathOf(page.name).chars(), bytes) != read_result::read) return;
  const uint32_t number = index_.addPage(page.shown);
  page_numbers_.emplace(page.real, number);
  // The page's number is also its position in anchors_, so each numbered page must add exactly one
  // entry.
  anchors_.emplace_back();
  LineColumn lines(bytes);
  forEachAttribute(bytes, kLink | kReference | kAnchor | kRedirect,
                   [&](const PageAttribute& attribute) {
                     if (attribute.use == kAnchor)
                       anchors_[number].add(attribute.value);
                     else if (attribute.use == kRedirect)
                       sendsOn(attribute.value, anchors_[number]);
                     else
                       checkReference(page, number, attribute, lines);
                   });
  anchors_[number].seal();
}

void SiteCheck::checkReference(const PageToRead& page, uint32_t page_number,
                               const PageAttribute& reference, LineColumn& lines) {
  const std::string_view value = reference.value;
  if (value[0] != '#' && isRemote(text(value).lower())) return;
  const uint32_t number = targetOf(targetName(page.name, value));
  // The reference stays valid to the end of the method: visit adds to to_read_, never to targets_.
  Target& target = targets_[number];
  const Spot spot{page_number, lines.at(reference.offset)};
  bool has_fragment = false;
  const std::string fragment = fragmentOf(value, &has_fragment);
  // A target with a problem is reported for that alone, its fragment left unjudged. One found in
  // other letters may still have a page, which is crawled below.
  if (target.problem != Problem::none) {
    index_.add(number, nullptr, target.problem, spot, value);
  } else if (has_fragment && !target.page.is_empty()) {
    // Told once every page is read: the page it names may come later.
    index_.add(number, &fragment, Problem::fragment, spot, value);
  }
  if (target.page.is_empty()) return;
  // A page's references to itself do not count as reaching it.
  if (count_reached_ && target.at.real != page.real) reached_.insert(target.at.real);
  visit(target);
}

Findings SiteCheck::takeFindings() {
  return index_.takeFindings([this](uint32_t target) {
    return ReferenceIndex::TargetName{targets_[target].shown, targets_[target].found};
  });
}

text SiteCheck::targetName(const text& page, std::string_view value) const {
  const text name = resolver_.nameOf(page, value);
  if (!name.is_empty()) return name;
  // Nothing before the "?" or "#", as in "#top" or "?x=1", means the page itself.
  if (value.substr(0, value.find_first_of("?#")).empty()) return page;
  const text& root = site_.rootDirectory();
  return root.is_empty() ? text(".") : root;
}

text SiteCheck::shownPath(const text& name) const {
  // A name that exists only in other letters is shown as it exists.
  return normalizePath(existing_name(resolver_.pathOf(name).chars()));
}

uint32_t SiteCheck::targetOf(const text& name) {
  // The number is the size of targets_ before the push, so the new target must be added at once to
  // stand at that position.
  const auto [entry, added] =
      target_numbers_.try_emplace(name.str(), static_cast<uint32_t>(targets_.size()));
  if (added) targets_.push_back(lookAt(name));
  return entry->second;
}

SiteCheck::Target SiteCheck::lookAt(const text& name) {
  Target target;
  target.shown = normalizePath(resolver_.pathOf(name));
  const Site::Place place = site_.placeOf(name);
  if (place.outside || !place.exists) {
    target.problem = place.outside ? Problem::outside : Problem::missing;
    return target;
  }
  // No return here: the page is still looked for, so the crawl can go on through a misspelt name.
  if (place.other_case) {
    target.problem = Problem::letter_case;
    target.found = shownPath(name);
  }
  const bool folder = file_kind(target.shown.chars()).str() == "dir";
  if (!folder && name.view().ends_with('/')) {
    target.problem = Problem::missing;  // a file named as a folder
    return target;
  }
  if (!folder) {
    if (isPageType(name, reportPageTypes(), true)) {
      target.page = name;
      target.at = place;
    }
    return target;
  }
  for (const char* index : kIndexPages) {
    const text page = joinPath(name, index);
    const Site::Place index_place = site_.placeOf(page);
    if (index_place.exists && !index_place.other_case) {
      target.page = page;
      target.at = index_place;
      return target;
    }
  }
  // A folder already marked letter_case keeps that problem.
  if (target.problem == Problem::none) target.problem = Problem::no_index;
  return target;
}

void SiteCheck::visit(Target& target) {
  if (target.visited) return;
  target.visited = true;
  // Different targets can show one page, as a folder and its index.html do, so known_ decides
  // whether it is new.
  if (known_.visit(target.page.lower(), target.page, true, &target.at) == Visit::new_page)
    to_read_.push_back({target.page, shownPath(target.page), target.at.real});
}
