/*
 * Judges the publishing settings and copies the usable ones into a PublishingSettings.
 * applyPublishingSettings asks publishingSettingProblem about each value, so both follow the same
 * rules. A value with a problem is passed over without a message, and its field keeps what it
 * held.
 */
#include "headwriter/publishing.h"

#include <string>

#include "headwriter/page_url.h"

namespace {

constexpr int32_t kShortestDescription = 20;
constexpr int32_t kLongestDescription = 1000;

// The length that the value gives, or 0 when it gives none.
int32_t lengthOf(std::string_view value) {
  // Four digits are enough for 1000 and keep std::stoi within range; a sign or a blank is refused
  // too.
  if (value.empty() || value.size() > 4 ||
      value.find_first_not_of("0123456789") != std::string_view::npos)
    return 0;
  const int32_t length = std::stoi(std::string(value));
  return length >= kShortestDescription && length <= kLongestDescription ? length : 0;
}

}  // namespace

text publishingSettingProblem(std::string_view key, std::string_view value) {
  const text quoted = "\"" + text(value) + "\"";
  if (key == "description" && value != "summary")
    return "description must be summary, not " + quoted;
  if (key == "description_length" && lengthOf(value) == 0)
    return "description_length must be a number from " + text(kShortestDescription) + " to " +
           text(kLongestDescription) + ", not " + quoted;
  if (key == "keywords" && value != "on" && value != "off")
    return "keywords must be on or off, not " + quoted;
  if (key == "site_url" && !isSiteUrl(value))
    return "site_url must be an address that begins with http:// or https://, not " + quoted;
  return text();
}

void applyPublishingSettings(const array& settings, PublishingSettings& publishing) {
  const auto value = [&settings](const char* key) -> std::string_view {
    const dyn& held = settings.get(key);
    // An empty view can stand for "not usable" because none of the four keys accepts an empty
    // value.
    if (!held.is(kind::text) || !publishingSettingProblem(key, held.as_text().view()).is_empty())
      return std::string_view();
    return held.as_text().view();
  };
  if (value("description") == "summary") publishing.summary = true;
  // A length of 0 means none was given, since valid ones start at 20.
  if (const int32_t length = lengthOf(value("description_length")))
    publishing.description_length = length;
  if (!value("keywords").empty()) publishing.keywords = value("keywords") == "on";
  if (!value("site_url").empty()) publishing.site_url = text(value("site_url"));
}
