#include "sitehelpers/visited_pages.h"

Visit VisitedPages::visit(const text& compared, const text& name, bool page) {
  if (names_.contains(compared)) return Visit::met;
  names_.add(compared);
  if (!page) return Visit::new_page;
  const Site::Place place = site_.placeOf(name);
  if (place.outside) return Visit::outside;
  const size_t slash = place.real.find_last_of('/');
  const std::string file = text(place.real.substr(slash + 1)).lower().str();
  return places_.insert(place.real.substr(0, slash + 1) + file).second ? Visit::new_page
                                                                       : Visit::met;
}
