#include "headreader/page_anchors.h"

#include <algorithm>

#include "runtime/text.h"
#include "sitehelpers/paths.h"

std::string fragmentOf(std::string_view value, bool* has) {
  // References first: "&#45;" holds a "#" of its own.
  std::string decoded = referencesDecoded(value);
  const size_t hash = decoded.find('#');
  if (has) *has = hash != std::string::npos;
  return hash == std::string::npos ? std::string() : decoded.substr(hash + 1);
}

void PageAnchors::add(std::string_view written) {
  anchors_.push_back(referencesDecoded(written));
}

void PageAnchors::seal() {
  std::sort(anchors_.begin(), anchors_.end());
  anchors_.erase(std::unique(anchors_.begin(), anchors_.end()), anchors_.end());
}

bool PageAnchors::holds(std::string_view fragment) const {
  const auto named = [this](std::string_view anchor) {
    return std::binary_search(anchors_.begin(), anchors_.end(), anchor);
  };
  if (sends_on_ || fragment.empty() || named(fragment)) return true;
  const std::string decoded = percentDecoded(fragment);
  if (decoded != fragment && named(decoded)) return true;
  return decoded.size() == 3 && lower_ascii(decoded[0]) == 't' && lower_ascii(decoded[1]) == 'o' &&
         lower_ascii(decoded[2]) == 'p';
}
