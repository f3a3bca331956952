// MetaPage: the work on one processed page, step by step. It works out the page's description
// and keywords (description.h, keywords.h), merges them with the page's meta tags and the
// configured defaults, adds the cards of a site's address, and settles them (meta_tags.h),
// prints the result, and rewrites the page's bytes (rewriteMetas), which the page step
// (sitehelpers/page_rewrite.h) then writes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "headwriter/meta_tags.h"
#include "headwriter/publishing.h"
#include "headwriter/stop_words.h"
#include "runtime/array.h"
#include "runtime/head_metas.h"
#include "runtime/text.h"
#include "sitehelpers/output.h"
#include "sitehelpers/page_rewrite.h"
#include "sitehelpers/settings.h"

// The run-wide values that the page processing reads.
struct GeneratorSettings {
  bool display = true;  // print the "Before:" and "Now:" blocks
  bool force = false;   // replace existing metas by generated or configured values
  bool view = false;    // print the "Now:" block, write nothing
  RunMode mode = RunMode::write;
  MetaDefaults defaults;
  StopWords stop_words;
  PublishingSettings publishing;
  StopWordsByLanguage page_stop_words;  // in the summary mode, for the pages that name theirs
  // The start page's folder as the command line gives it, which begins every page's path, and,
  // with a site's address, the address of that folder ("https://example.org/docs/").
  text start_directory;
  std::string start_url;
};

class MetaPage {
 public:
  // `path` is the page file's name on the disk (its address in the site comes from it), `bytes`
  // the file's bytes, `head` their head as read_head reads it; `page_time` is the file's
  // modification time as it was read (0 when it could not be read).
  // REQUIRES: `bytes` and `head` outlive the page object (it keeps a view of them).
  MetaPage(const text& path, std::string_view bytes, const head_reading& head, int64_t page_time,
           const GeneratorSettings& settings, Output& output);

  // Merges the page's metas, prints the "Now:" block when `display` or the view switch is on,
  // and gives the page rewritten: left as it is when the view switch is on (in a run that
  // writes); refused for `refusal` when one is given (the bytes are not the file as it was, or
  // hold a NUL byte: see PageText::why_not), and when a quote left open in the head runs past
  // its end.
  PageEdit buildMetas(bool display, const text& refusal = text());

 private:
  // The merged and settled metas of the page.
  MergedHead newMetas() const;
  // Adds to `merged` the page's cards, of its `title` and `type` (see pageType), and its
  // canonical link, from its address in the site.
  void addCardsTo(MergedHead& merged, const text& title, const text& type) const;
  // The "Now:" block: an empty line, "Now:", and "NAME : value" for each merged meta whose name
  // and value are neither empty nor "false", then "CANONICAL LINK : address" when it has one.
  void printNow(const MergedHead& merged);

  std::string_view bytes_;    // the page as read
  const head_reading& head_;  // its head
  text path_;
  int64_t page_time_;
  const GeneratorSettings& settings_;
  Output& output_;
};
