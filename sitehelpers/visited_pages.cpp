/*
 * Tells a crawl whether a page is new, trying the compared name before the place on disk.
 */
#include "sitehelpers/visited_pages.h"

Visit VisitedPages::visit(const text& compared, const text& name, bool page,
                          const Site::Place* place) {
  if (names_.contains(compared)) return Visit::met;
  // Recorded before the place is known, so a name outside the site is reported as outside once and
  // as met from then on.
  names_.add(compared);
  if (!page) return Visit::new_page;
  const Site::Place looked_up = place ? Site::Place() : site_.placeOf(name);
  const Site::Place& where = place ? *place : looked_up;
  if (where.outside) return Visit::outside;
  const size_t slash = where.real.find_last_of('/');
  const std::string file = text(where.real.substr(slash + 1)).lower().str();
  return places_.insert(where.real.substr(0, slash + 1) + file).second ? Visit::new_page
                                                                       : Visit::met;
}
