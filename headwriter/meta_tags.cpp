#include "headwriter/meta_tags.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "headwriter/keywords.h"
#include "runtime/page_encoding.h"

namespace {

// Missing or empty: no value, or a value false as a text ("" or a number form equal to 0).
bool isMissing(const array& metas, const char* name) {
  return !metas.get(name).to_text().truth();
}

// Whether the rewrite may write a meta of this name. A name holding a "<" comes from a tag
// broken in the page (a quote left open before the next tag); such a tag is left as it stands.
bool isWritable(const text& name) {
  return name.view().find('<') == std::string_view::npos;
}

// A value as it stands between double quotes and reads back as it was meant: "&", '"', "<" and
// ">" as references; a reference that stands for a character the encoding cannot hold stays.
std::string escaped(std::string_view value, const page_encoding& encoding) {
  if (find_any_of(value, "&\"<>") == std::string_view::npos) return std::string(value);
  std::string result;
  for (size_t i = 0; i < value.size(); ++i) {
    switch (value[i]) {
      case '&':
        if (const size_t reference = unheld_reference_at(value, i, encoding)) {
          result += value.substr(i, reference);
          i += reference - 1;
        } else {
          result += "&amp;";
        }
        break;
      case '"':
        result += "&quot;";
        break;
      case '<':
        result += "&lt;";
        break;
      case '>':
        result += "&gt;";
        break;
      default:
        result += value[i];
    }
  }
  return result;
}

// The line end of the page's first line: CR LF, LF, or a bare CR in a page whose lines end with
// one alone; LF in a page of one line.
const char* lineEndStyle(std::string_view page) {
  const size_t newline = page.find('\n');
  if (newline != std::string_view::npos)
    return newline > 0 && page[newline - 1] == '\r' ? "\r\n" : "\n";
  return page.find('\r') != std::string_view::npos ? "\r" : "\n";
}

// Whether the page is XHTML: it begins with an XML declaration (after a byte-order mark), its
// <html> tag declares the XHTML namespace, or a tag before the end of its head (or, without one,
// in the whole page) closes with "/>".
bool isXhtml(std::string_view page) {
  const std::string_view start = page.starts_with("\xEF\xBB\xBF") ? page.substr(3) : page;
  if (start.starts_with("<?xml")) return true;
  const size_t head_end = find_nocase(page, "</head>");
  const std::string_view head = page.substr(0, head_end);
  if (head.find("/>") != std::string_view::npos) return true;
  const size_t html = find_nocase(head, "<html");
  if (html == std::string_view::npos) return false;
  const text tag(head.substr(html, head.find('>', html) - html));
  return attribute_value(tag, "xmlns") == "http://www.w3.org/1999/xhtml";
}

// Whether the bytes from the start of the line that holds `at` up to `at` are blanks only; lines
// end with `newline_char`.
bool startsItsLine(std::string_view page, size_t at, char newline_char) {
  const size_t newline = page.rfind(newline_char, at == 0 ? 0 : at - 1);
  const size_t line_start = newline == std::string_view::npos || at == 0 ? 0 : newline + 1;
  for (size_t i = line_start; i < at; ++i)
    if (page[i] != ' ' && page[i] != '\t') return false;
  return true;
}

// The words of a keywords text, trimmed and lowered, as the keywords are worked out from them.
std::set<std::string> keywordSet(const text& keywords, const page_encoding& encoding) {
  std::set<std::string> words;
  splitWords(keywords.view(), kKeywordSeparators, page_characters(encoding),
             [&](std::string_view word) {
               const text w = text(word).trim().lower();
               if (!w.is_empty()) words.insert(w.str());
             });
  return words;
}

// A part of the page to replace: from `start` to `end` it becomes `bytes`.
struct PageEdit {
  size_t start;
  size_t end;
  std::string bytes;
};

// A meta tag of the head that the rewrite writes again, and whether it names itself by a
// property.
struct HandledTag {
  const head_meta_tag* tag;
  bool property;
};

// The head's tags that the rewrite handles, in page order: its named ones and, with
// `properties`, those named by a property.
std::vector<HandledTag> handledTags(const head_reading& head, bool properties) {
  std::vector<HandledTag> tags;
  for (const head_meta_tag& tag : head.tags) tags.push_back({&tag, false});
  if (!properties) return tags;
  for (const head_meta_tag& tag : head.property_tags) tags.push_back({&tag, true});
  std::sort(tags.begin(), tags.end(),
            [](const HandledTag& a, const HandledTag& b) { return a.tag->start < b.tag->start; });
  return tags;
}

// The edits that write `merged` into the page, in page order; none that would leave the page's
// bytes as they are.
class MetaEdits {
 public:
  MetaEdits(std::string_view page, const head_reading& head, const MergedHead& merged)
      : page_(page),
        head_(head),
        new_metas_(merged.metas),
        merged_(merged),
        page_values_(pageValues(head, merged.properties)),
        line_end_(lineEndStyle(page)),
        closer_(isXhtml(page) ? " />" : ">") {}

  std::vector<PageEdit> edits() {
    std::vector<PageEdit> edits;
    array written;  // the names that the page's tags already carry
    const head_link& canonical = head_.canonical;
    bool canonical_written =
        merged_.canonical.is_empty() || canonical.start == std::string_view::npos;
    for (const HandledTag& handled : handledTags(head_, merged_.properties)) {
      const head_meta_tag& tag = *handled.tag;
      if (!canonical_written && canonical.start < tag.start) {
        addCanonical(edits);
        canonical_written = true;
      }
      const text name = metaName(tag);
      if (!isWritable(name)) continue;
      const bool first = !written.has_key(name);
      written.set(name, true);
      add(edits, {tag.start, tag.end, metaTag(name, valueOf(name, tag, first), handled.property)});
    }
    if (!canonical_written) addCanonical(edits);
    if (head_.head_end != std::string_view::npos) add(edits, insertion(written));
    return edits;
  }

 private:
  // The value a tag of `name` is written with, `first` when no tag before it has that name: the
  // merged one, when the merge changed the page's value of that name, else the tag's own. The
  // keywords, whose page value is that of all their tags, go into the first one alone.
  text valueOf(const text& name, const head_meta_tag& tag, bool first) const {
    const text page_value = page_values_.get(name).to_text();
    text value = new_metas_.get(name).to_text();
    if (!value.truth()) value = page_value;  // the merge left it missing or empty
    if (value.str() == page_value.str() || (!first && name.str() == "keywords")) return tag.content;
    return value;
  }

  // The metas that no tag of the page carries, one line each, where the head ends: before the
  // line of "</head>" when only blanks stand before it on its line, else right before it, on a
  // line of its own.
  PageEdit insertion(const array& written) const {
    std::string inserted;
    for (int32_t i = 0; i < new_metas_.size(); ++i) {
      const text name = new_metas_.key_at(i);
      const text value = new_metas_.value_at(i).to_text();
      if (value.is_empty() || !isWritable(name) || written.has_key(name)) continue;
      inserted +=
          metaTag(name, value, merged_.properties && name.view().starts_with("og:")) + line_end_;
    }
    if (!merged_.canonical.is_empty() && head_.canonical.start == std::string_view::npos)
      inserted += linkTag(merged_.canonical) + line_end_;
    const size_t head_end = head_.head_end;
    const char newline = std::string_view(line_end_).back();
    if (inserted.empty() || startsItsLine(page_, head_end, newline)) {
      const size_t line_start = page_.rfind(newline, head_end == 0 ? 0 : head_end - 1);
      const size_t at = line_start == std::string_view::npos || head_end == 0 ? 0 : line_start + 1;
      return {at, at, inserted};
    }
    return {head_end, head_end, line_end_ + inserted};
  }

  // A meta tag as the rewrite writes it, without a line end: named by its name or, for a
  // `property`, by a property attribute.
  std::string metaTag(const text& name, const text& content, bool property) const {
    return std::string("<meta ") + (property ? "property" : "name") + "=\"" +
           escaped(name.view(), head_.encoding) + "\" content=\"" +
           escaped(content.view(), head_.encoding) + "\"" + closer_;
  }

  std::string linkTag(const text& address) const {
    return "<link rel=\"canonical\" href=\"" + escaped(address.view(), head_.encoding) + "\"" +
           closer_;
  }

  // The head's canonical link, with the merged address when it has another.
  void addCanonical(std::vector<PageEdit>& edits) const {
    const head_link& link = head_.canonical;
    if (link.href.str() != merged_.canonical.str())
      add(edits, {link.start, link.end, linkTag(merged_.canonical)});
  }

  void add(std::vector<PageEdit>& edits, PageEdit edit) const {
    if (page_.substr(edit.start, edit.end - edit.start) != edit.bytes)
      edits.push_back(std::move(edit));
  }

  const std::string_view page_;
  const head_reading& head_;
  const array& new_metas_;
  const MergedHead& merged_;
  const array page_values_;
  const char* const line_end_;  // inserted lines end as the page's first line does
  const char* const closer_;    // how a written tag ends
};

}  // namespace

array pageValues(const head_reading& head, bool properties) {
  array values;
  std::string keywords;
  for (const HandledTag& handled : handledTags(head, properties)) {
    const head_meta_tag& tag = *handled.tag;
    const text name = metaName(tag);
    values.at(name) = tag.content;
    if (name.str() != "keywords" || tag.content.is_empty()) continue;
    if (!keywords.empty()) keywords += ", ";
    keywords += tag.content.str();
  }
  if (values.has_key("keywords")) values.set("keywords", text(keywords));
  return values;
}

array mergeMetas(
    const array& existing_metas, const MetaDefaults& defaults, bool force, const text& date,
    const std::function<text()>& describe,
    const std::function<text(const text& keywords, const text& description)>& keywords_for) {
  array metas;
  for (int32_t i = 0; i < existing_metas.size(); ++i)
    metas.at(existing_metas.key_at(i).lower()) = existing_metas.value_at(i);
  const auto replaced = [&](const char* name) { return force || isMissing(metas, name); };

  if (replaced("description")) metas.set("description", describe());
  if (keywords_for)
    metas.set("keywords",
              keywords_for(metas.get("keywords").to_text(), metas.get("description").to_text()));
  if (replaced("author")) metas.set("author", defaults.author);
  if (replaced("robots")) metas.set("robots", defaults.robots);
  if (replaced("language")) metas.set("language", defaults.language);
  if (force || (isMissing(metas, "revisit-after") && isMissing(metas, "revisit_after")))
    metas.set("revisit-after", defaults.revisit);
  metas.set("date-revision", date);
  if (isMissing(metas, "date-creation") && isMissing(metas, "date_creation"))
    metas.set("date-creation", date);
  return metas;
}

void addCards(array& metas, const Cards& cards, bool force) {
  const auto set = [&](const char* name, const text& value) {
    if ((force || isMissing(metas, name)) && !value.is_empty()) metas.set(name, value);
  };
  set("og:title", cards.title);
  set("og:description", metas.get("description").to_text());
  set("og:type", cards.type);
  set("og:url", cards.url);
  set("twitter:card", "summary");
}

text pageType(const array& values) {
  for (const char* name : {"article:published_time", "date", "dc.date", "dc.date.issued",
                           "dc.date.created", "dcterms.date", "dcterms.issued", "dcterms.created"})
    if (!isMissing(values, name)) return "article";
  return "website";
}

MergedHead settleMetas(std::string_view page, const head_reading& head, const MergedHead& merged) {
  const array& new_metas = merged.metas;
  const array page_values = pageValues(head, merged.properties);
  MergedHead settled = merged;
  array& kept = settled.metas;
  bool keeps_any = false;
  const text revision = page_values.get("date-revision").to_text();
  if (!revision.is_empty() &&
      revision.trim().str() != new_metas.get("date-revision").to_text().trim().str()) {
    kept.set("date-revision", revision);
    keeps_any = true;
  }
  const text keywords = page_values.get("keywords").to_text();
  const text new_keywords = new_metas.get("keywords").to_text();
  if (!keywords.is_empty() && keywords.str() != new_keywords.str() &&
      keywordSet(keywords, head.encoding) == keywordSet(new_keywords, head.encoding)) {
    kept.set("keywords", keywords);
    keeps_any = true;
  }
  return keeps_any && MetaEdits(page, head, settled).edits().empty() ? settled : merged;
}

std::string rewriteMetas(std::string_view page, const head_reading& head,
                         const MergedHead& merged) {
  const std::vector<PageEdit> edits = MetaEdits(page, head, merged).edits();
  std::string result;
  result.reserve(page.size() + 1024);
  size_t from = 0;
  for (const PageEdit& edit : edits) {
    result += page.substr(from, edit.start - from);
    result += edit.bytes;
    from = edit.end;
  }
  result += page.substr(from);
  return result;
}

array reviewedMetas(std::string_view page, bool cards) {
  if (!cards) return head_metas_of_bytes(page);
  const head_reading head = read_head(page, page_encoding_of(page));
  array metas;
  for (const HandledTag& handled : handledTags(head, true))
    metas.at(handled.tag->name) = handled.tag->content;
  if (head.canonical.start != std::string_view::npos)
    metas.set("canonical link", head.canonical.href);
  return metas;
}

text metaName(const head_meta_tag& tag) {
  return tag.name.lower();
}
