/*
 * Turns the bytes and the parsed head of one page into an edit for the page step. buildMetas has
 * newMetas merge the page's values, the configured defaults and the computed description and
 * keywords, add cards and a canonical link when the run has a site's address, and settle the
 * result. The printed block and the rewrite both take that one merged head, so what is shown and
 * what is written come from the same computation.
 */
#include "headwriter/meta_page.h"

#include <algorithm>
#include <functional>

#include "headwriter/description.h"
#include "headwriter/keywords.h"
#include "headwriter/meta_tags.h"
#include "headwriter/page_opening.h"
#include "headwriter/page_url.h"
#include "runtime/files.h"
#include "runtime/page_encoding.h"

// `settings` and `output` are held by reference as well, so they too must outlive the page object.
MetaPage::MetaPage(const text& path, std::string_view bytes, const head_reading& head,
                   int64_t page_time, const GeneratorSettings& settings, Output& output)
    : bytes_(bytes),
      head_(head),
      path_(path),
      page_time_(page_time),
      settings_(settings),
      output_(output) {}

MergedHead MetaPage::newMetas() const {
  const page_encoding& encoding = head_.encoding;
  const PublishingSettings& publishing = settings_.publishing;
  // The settings name their characters in their own encoding; the page gets them in its own.
  const auto inPage = [&](const text& value) {
    return text(in_page_encoding(value.view(), encoding));
  };
  const MetaDefaults& settings = settings_.defaults;
  const MetaDefaults defaults{inPage(settings.author), inPage(settings.robots),
                              inPage(settings.language), inPage(settings.revisit)};
  // A page that sends its reader on elsewhere is no page to describe, nor to give cards.
  const bool summary = publishing.summary;
  const bool cards = !publishing.site_url.is_empty() && !head_.refreshes;
  // False just for a page that sends its reader on in the summary mode; outside that mode such a
  // page still gets a computed description.
  const bool computes = !summary || !head_.refreshes;
  const page_characters characters(encoding);
  const size_t length = static_cast<size_t>(publishing.description_length);
  const auto opening = [&](bool prose) {
    return readPageOpening(bytes_, characters,
                           {prose, std::min<size_t>(50, length), 10 * (length + 1)});
  };
  // This reading serves the title and the language; describe reads the opening again, with prose,
  // if it comes to need it.
  const PageOpening head = summary || cards ? opening(false) : PageOpening();
  const array all_values = summary || cards ? pageValues(head_, true) : array();
  const StopWords& stop_words =
      summary ? settings_.page_stop_words.forLanguage(head.language, settings_.stop_words)
              : settings_.stop_words;
  const auto describe = [&] {
    if (!summary) return computeDescription(bytes_, encoding);
    if (!computes) return text();
    const text own = all_values.get("og:description").to_text();
    if (!settings_.force && own.truth()) return own;
    return summaryDescription(opening(true).prose, characters, length);
  };
  std::function<text(const text&, const text&)> keywords;
  // When keywords are switched off or nothing is computed, the function stays empty and mergeMetas
  // gets no means to work any out.
  if (publishing.keywords && computes)
    keywords = [&](const text& own, const text& description) {
      const text words =
          summary ? text(withoutEllipsis(description.view(), encoding)) : description;
      return computeKeywords(own, words, bytes_, encoding, stop_words);
    };
  MergedHead merged;
  merged.metas = mergeMetas(cards ? all_values : pageValues(head_), defaults, settings_.force,
                            date_text("d-M-Y", page_time_), describe, keywords);
  if (cards) addCardsTo(merged, text(head.title), pageType(all_values));
  return settleMetas(bytes_, head_, merged);
}

void MetaPage::addCardsTo(MergedHead& merged, const text& title, const text& type) const {
  // The page's path from the start folder, in the letters it has on the disk, which a web server
  // tells apart: its name begins with that folder.
  const text disk_path = existing_name(path_.chars());
  const std::string_view path = disk_path.view();
  // The folder's length is cut from the front of the path: "/site/page.html" under "/site/" leaves
  // "page.html" to resolve against the start address. The min keeps substr from throwing when the
  // path is shorter than the folder.
  const std::string url =
      resolvedUrl(settings_.start_url,
                  path.substr(std::min(settings_.start_directory.view().size(), path.size())));
  // The page's own canonical address, kept without -f, is its address in its cards too.
  const text& own = head_.canonical.href;
  // Set before addCards runs, because the cards take their address from it.
  merged.canonical = !settings_.force && !own.is_empty() ? own : text(url);
  addCards(merged.metas, {title, type, merged.canonical}, settings_.force);
  merged.properties = true;
}

PageEdit MetaPage::buildMetas(bool display, const text& refusal) {
  const MergedHead new_metas = newMetas();
  if (display || settings_.view) printNow(new_metas);
  // In a mode other than write, the work goes on to a rewrite even with the view switch on.
  if (settings_.view && settings_.mode == RunMode::write) return PageEdit::leave();
  if (!refusal.is_empty()) return PageEdit::refuse(refusal);
  if (head_.head_end_swallowed) return PageEdit::refuse("a meta tag in its head runs past </head>");
  return PageEdit::rewrite(rewriteMetas(bytes_, head_, new_metas));
}

void MetaPage::printNow(const MergedHead& merged) {
  const array& new_metas = merged.metas;
  output_.print("");
  output_.print("Now:");
  for (int32_t i = 0; i < new_metas.size(); ++i) {
    const text name = new_metas.key_at(i);
    const text value = new_metas.value_at(i).to_text();
    if (name.is_empty() || value.is_empty() || name.str() == "false" || value.str() == "false")
      continue;
    output_.print(name.upper() + " : " + value);
  }
  if (!merged.canonical.is_empty()) output_.print("CANONICAL LINK : " + merged.canonical);
}
