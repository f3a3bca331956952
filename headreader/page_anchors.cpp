/*
 * Keeps the anchors of a page and answers whether a link's fragment leads to one. Anchors are
 * added with their character references decoded, then sealed, and only then looked up, because the
 * lookup is a binary search over sorted spans.
 */
#include "headreader/page_anchors.h"

#include <algorithm>

#include "runtime/text.h"
#include "sitehelpers/paths.h"

std::string fragmentOf(std::string_view value, bool* has) {
  // References first: "&#45;" holds a "#" of its own.
  std::string decoded = referencesDecoded(value);
  // Only the first "#" splits: "a.html#x#y" gives "x#y". `has` tells "a.html#" from "a.html",
  // which both give an empty fragment.
  const size_t hash = decoded.find('#');
  if (has) *has = hash != std::string::npos;
  return hash == std::string::npos ? std::string() : decoded.substr(hash + 1);
}

void PageAnchors::add(std::string_view written) {
  const std::string anchor = referencesDecoded(written);
  // Taken before the append, so the size is where this anchor starts.
  spans_.emplace_back(static_cast<uint32_t>(bytes_.size()), static_cast<uint32_t>(anchor.size()));
  bytes_ += anchor;
}

void PageAnchors::seal() {
  const auto less = [this](const auto& a, const auto& b) { return anchor(a) < anchor(b); };
  std::sort(spans_.begin(), spans_.end(), less);
  bytes_.shrink_to_fit();
  spans_.shrink_to_fit();
}

bool PageAnchors::holds(std::string_view fragment) const {
  const auto named = [this](std::string_view wanted) {
    const auto at = std::lower_bound(
        spans_.begin(), spans_.end(), wanted,
        [this](const auto& span, std::string_view value) { return anchor(span) < value; });
    return at != spans_.end() && anchor(*at) == wanted;
  };
  if (sends_on_ || fragment.empty() || named(fragment)) return true;
  const std::string decoded = percentDecoded(fragment);
  // The fragment as written goes first, so an anchor that itself holds "%20" is found.
  if (decoded != fragment && named(decoded)) return true;
  return decoded.size() == 3 && lower_ascii(decoded[0]) == 't' && lower_ascii(decoded[1]) == 'o' &&
         lower_ascii(decoded[2]) == 'p';
}
