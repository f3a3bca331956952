// How a run writes the metas that a page publishes, beyond its defaults: the summary mode's
// description (description=summary in the settings, or --summary), its length, whether a keywords
// meta is written at all, and the site's address, which gives each page its cards (Open Graph's
// and Twitter's metas) and its canonical link.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/array.h"
#include "runtime/text.h"

struct PublishingSettings {
  // The description is the opening of the page's main text, cut at a sentence's end; the stop
  // words are those of the page's own language; a page that sends its reader on (a refresh) gets
  // no computed description, keywords or cards.
  bool summary = false;
  int32_t description_length = 155;  // in characters, of the summary mode's description
  bool keywords = true;              // keywords=off: no keywords meta is written
  text site_url;                     // the address of the site's root; empty for no cards
};

// What is wrong with `value` as the value of `key`, one of the keys above ("description",
// "description_length", "keywords", "site_url"), when anything is; the empty text for another key.
text publishingSettingProblem(std::string_view key, std::string_view value);

// Takes the keys above from the settings (texts by key), each whose value is fine.
void applyPublishingSettings(const array& settings, PublishingSettings& publishing);
