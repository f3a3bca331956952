#include "headwriter/meta_page.h"

#include "headwriter/description.h"
#include "headwriter/keywords.h"
#include "headwriter/meta_tags.h"
#include "runtime/files.h"
#include "runtime/page_encoding.h"

MetaPage::MetaPage(std::string_view bytes, const head_reading& head, int64_t page_time,
                   const GeneratorSettings& settings, Output& output)
    : bytes_(bytes), head_(head), page_time_(page_time), settings_(settings), output_(output) {}

array MetaPage::newMetas() const {
  const page_encoding& encoding = head_.encoding;
  // The settings name their characters in their own encoding; the page gets them in its own.
  const auto inPage = [&](const text& value) {
    return text(in_page_encoding(value.view(), encoding));
  };
  const MetaDefaults& settings = settings_.defaults;
  const MetaDefaults defaults{inPage(settings.author), inPage(settings.robots),
                              inPage(settings.language), inPage(settings.revisit)};
  const array merged = mergeMetas(
      pageValues(head_), defaults, settings_.force, date_text("d-M-Y", page_time_),
      [&] { return computeDescription(bytes_, encoding); },
      [&](const text& keywords, const text& description) {
        return computeKeywords(keywords, description, bytes_, encoding, settings_.stop_words);
      });
  return settleMetas(bytes_, head_, merged);
}

PageEdit MetaPage::buildMetas(bool display, const text& refusal) {
  const array new_metas = newMetas();
  if (display || settings_.view) printNow(new_metas);
  if (settings_.view && settings_.mode == RunMode::write) return PageEdit::leave();
  if (!refusal.is_empty()) return PageEdit::refuse(refusal);
  if (head_.head_end_swallowed) return PageEdit::refuse("a meta tag in its head runs past </head>");
  return PageEdit::rewrite(rewriteMetas(bytes_, head_, new_metas));
}

void MetaPage::printNow(const array& new_metas) {
  output_.print("");
  output_.print("Now:");
  for (int32_t i = 0; i < new_metas.size(); ++i) {
    const text name = new_metas.key_at(i);
    const text value = new_metas.value_at(i).to_text();
    if (name.is_empty() || value.is_empty() || name.str() == "false" || value.str() == "false")
      continue;
    output_.print(name.upper() + " : " + value);
  }
}
