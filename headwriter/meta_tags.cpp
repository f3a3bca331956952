#include "headwriter/meta_tags.h"

#include <algorithm>
#include <vector>

#include "runtime/head_metas.h"

namespace {

// A meta content as it can stand between double quotes and be read back whole by the head
// reader, which decodes no character reference: a double quote would end the attribute, so it
// becomes an apostrophe (which keeps the words apart as the keyword split expects), and "<" and
// ">" become entities, since a ">" would end the tag for every reader that looks for the tag's
// end. (A link line's path, read by a browser, is written otherwise: see linkpager.)
text contentForHeadReader(const text& content) {
  if (find_any_of(content.view(), "\"<>") == std::string_view::npos) return content;
  std::string result;
  for (char c : content.view()) {
    if (c == '"')
      result += '\'';
    else if (c == '<')
      result += "&lt;";
    else if (c == '>')
      result += "&gt;";
    else
      result += c;
  }
  return text(result);
}

// A meta tag as the rewrite writes it, without a line end; `closer` ends it (">", or " />" in an
// XHTML page). The name is written as the head reader read it, so that it reads back the same: it
// holds no quote (a quote ends it), and a ">" only where a quoted value held one.
std::string metaTag(const text& name, const text& content, const char* closer) {
  return "<meta name=\"" + name.str() + "\" content=\"" + contentForHeadReader(content).str() +
         "\"" + closer;
}

// Whether the rewrite may write a meta of this name. A name holding a "<" comes from a tag
// broken in the page (a quote left open before the next tag), and one holding a double quote
// could not stand between double quotes; such a tag is left as it stands.
bool isWritable(const text& name) {
  return find_any_of(name.view(), "<\"") == std::string_view::npos;
}

// Missing or empty: no value, or a value false as a text ("" or a number form equal to 0).
bool isMissing(const array& metas, const char* name) {
  return !metas.get(name).to_text().truth();
}

using mark = markup_scan::mark;

// Whether the eight bytes after a "<meta" at `at` on the line ending at `line_end` hold "name",
// in any letter case: only such a tag is rewritten (an http-equiv tag stays as it is).
bool namesAMeta(std::string_view page, size_t at, size_t line_end) {
  const size_t from = std::min(at + 5, line_end);
  std::string window(page.substr(from, std::min<size_t>(8, line_end - from)));
  for (char& c : window) c = lower_ascii(c);
  return window.find("name") != std::string::npos;
}

// Where the line that starts at `from` ends: after its `newline_char` (a line feed, or a carriage
// return in a page whose lines end with one alone), or at the end of the page.
size_t lineEnd(std::string_view page, size_t from, char newline_char) {
  const size_t newline = page.find(newline_char, from);
  return newline == std::string_view::npos ? page.size() : newline + 1;
}

// The line end of the page's first line: CR LF, LF, or a bare CR in a page whose lines end with
// one alone; LF in a page of one line.
const char* lineEndStyle(std::string_view page) {
  const size_t newline = page.find('\n');
  if (newline != std::string_view::npos)
    return newline > 0 && page[newline - 1] == '\r' ? "\r\n" : "\n";
  return page.find('\r') != std::string_view::npos ? "\r" : "\n";
}

// How the page's tags end: " />" when a tag before the end of its head (or, without one, in the
// whole page) closes with "/>", as in an XHTML page, else ">".
const char* tagCloser(std::string_view page) {
  const size_t head_end = find_nocase(page, "</head>");
  return page.substr(0, head_end).find("/>") != std::string_view::npos ? " />" : ">";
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

// One rewrite of a page. The page is visited line by line; after a rewritten tag, the rest of its
// line is visited as a line of its own. The new tags go before the line that holds "</head>" when
// that starts its line, else right before "</head>", on lines of their own.
class MetaRewrite {
 public:
  MetaRewrite(std::string_view page, array& new_metas, const array& existing_metas)
      : page_(page),
        new_metas_(new_metas),
        existing_metas_(existing_metas),
        line_end_style_(lineEndStyle(page)),
        newline_(std::string_view(line_end_style_).back()),
        closer_(tagCloser(page)),
        scan_(page) {
    out_.reserve(page.size() + 1024);
  }

  std::string run() {
    while (pos_ < page_.size() && visitLine()) {
    }
    return std::move(out_);
  }

 private:
  // Visits the line, or the rest of a line, that starts at pos_. False once the rest of the page
  // has been copied.
  bool visitLine() {
    const size_t line_end = lineEnd(page_, pos_, newline_);
    if (scan_.in_text()) insert_at_ = out_.size();
    markup_scan ahead = scan_;
    const bool head_ends = readMarks(line_end, ahead);
    // Each named meta tag of the line (or of its rest, up to "</head>") is rewritten, one after
    // the other; tags without a name (http-equiv, charset) and the rest of the line are kept.
    for (size_t k = 0;; k += 2) {
      while (k < marks_.size() &&
             (marks_[k].what != mark::meta_start || !namesAMeta(page_, marks_[k].at, line_end)))
        ++k;
      if (k == marks_.size()) break;
      const size_t tag_start = marks_[k].at;
      const size_t tag_end = tagEnd(k, line_end, ahead);
      if (tag_end == std::string_view::npos) {
        // A tag that never ends is no tag: the rest of the page stays as it is.
        out_ += page_.substr(pos_);
        return false;
      }
      rewriteTag(tag_start, tag_end);
      scan_.enter_text();  // just after the tag's ">"
      pos_ = tag_end;
      if (tag_end > line_end) return true;  // the rest of that later line is visited next
      insert_at_ = out_.size();
    }
    if (head_ends) {
      endHead();
      return false;
    }
    out_ += page_.substr(pos_, line_end - pos_);
    scan_ = ahead;
    pos_ = line_end;
    return true;
  }

  // Reads the marks of the line from pos_ into marks_, with `ahead` (a copy of the scan). True,
  // with the marks before it, when the line holds the end of the head, at head_end_.
  bool readMarks(size_t line_end, markup_scan& ahead) {
    marks_.clear();
    for (markup_scan::found f = ahead.next(pos_, line_end); f.what != mark::none;
         f = ahead.next(f.end, line_end)) {
      if (f.what == mark::head_end) {
        head_end_ = f.at;
        return true;
      }
      marks_.push_back(f);
    }
    return false;
  }

  // Writes the metas not written yet and the rest of the page from pos_, which stands on the
  // line that holds "</head>". When "</head>" starts its line, the new tags go before that line
  // (or before the last start outside a comment, script or tag, when it starts inside one);
  // otherwise the line is split right before "</head>" and the new tags stand between.
  void endHead() {
    const std::string inserted = missingMetaLines();
    if (startsItsLine(page_, head_end_, newline_) || inserted.empty()) {
      out_.insert(insert_at_, inserted);
      out_ += page_.substr(pos_);
      return;
    }
    out_ += page_.substr(pos_, head_end_ - pos_);
    out_ += line_end_style_;
    out_ += inserted;
    out_ += page_.substr(head_end_);
  }

  // The metas not written yet, one line each, now marked written.
  std::string missingMetaLines() {
    std::string inserted;
    for (int32_t i = 0; i < new_metas_.size(); ++i) {
      const text value = new_metas_.value_at(i).to_text();
      if (value.is_empty() || !isWritable(new_metas_.key_at(i))) continue;
      inserted += metaTag(new_metas_.key_at(i), value, closer_) + line_end_style_;
      new_metas_.value_at(i) = dyn(text());
    }
    return inserted;
  }

  // Just after the ">" of the meta tag whose start is marks_[k]: the next mark, on this line or
  // on a later one; npos when the tag never ends.
  size_t tagEnd(size_t k, size_t line_end, const markup_scan& ahead) const {
    if (k + 1 < marks_.size()) return marks_[k + 1].end;
    markup_scan rest = ahead;
    for (size_t from = line_end; from < page_.size();) {
      const size_t next_end = lineEnd(page_, from, newline_);
      const markup_scan::found f = rest.next(from, next_end);
      if (f.what == mark::tag_end) return f.end;
      from = next_end;
    }
    return std::string_view::npos;
  }

  // Copies the page up to the tag and writes the tag anew, from the merged value of its name; a
  // tag whose name may not be written is copied as it stands.
  void rewriteTag(size_t tag_start, size_t tag_end) {
    const text name = metaName(page_.substr(tag_start, tag_end - tag_start));
    if (!isWritable(name)) {
      out_ += page_.substr(pos_, tag_end - pos_);
      return;
    }
    if (isMissing(new_metas_, name.chars()))
      new_metas_.set(name, existing_metas_.get(name).to_text());
    const std::string_view tag = page_.substr(tag_start, tag_end - tag_start);
    const std::string written = metaTag(name, new_metas_.get(name).to_text(), closer_);
    out_ += page_.substr(pos_, tag_start - pos_);
    out_ += sameTag(tag, written) ? tag : written;
    new_metas_.set(name, text());  // written: not inserted again
  }

  // Whether the page's `tag` is the tag `written` but for what the head reader does not read at
  // the ends of its content (a date such as " 5-Mar-2021" reads back without its blank, a text
  // such as "'s manual" without its quote): such a tag is kept as it stands, so that a page
  // rewritten twice stays the same.
  static bool sameTag(std::string_view tag, std::string_view written) {
    const size_t open = written.find(" content=\"") + 10;
    const size_t close = written.rfind('"');
    if (!tag.starts_with(written.substr(0, open)) || !tag.ends_with(written.substr(close)) ||
        tag.size() < open + (written.size() - close))
      return false;
    const std::string_view content = tag.substr(open, tag.size() - open - (written.size() - close));
    return content.find('"') == std::string_view::npos &&
           asRead(content) == asRead(written.substr(open, close - open));
  }

  // A content as the head reader reads it back: without the blanks, "=" and quotes that open it,
  // and, as every value is compared, without blanks at its end.
  static std::string_view asRead(std::string_view content) {
    const size_t start = content.find_first_not_of(" ='\"");
    return trim_view(content.substr(std::min(start, content.size())));
  }

  const std::string_view page_;
  array& new_metas_;
  const array& existing_metas_;
  const char* const line_end_style_;  // inserted lines end as the page's first line does
  const char newline_;                // the last byte of a line end: LF, or CR alone
  const char* const closer_;          // how a written tag ends
  std::string out_;
  markup_scan scan_;      // the scan, standing at pos_
  size_t pos_ = 0;        // where the line (or the rest of a line) being visited starts
  size_t insert_at_ = 0;  // in out_: the last visited start outside comments, scripts and tags
  size_t head_end_ = 0;   // where "</head>" starts, once its line is visited
  std::vector<markup_scan::found> marks_;  // of the line being visited, before any head end
};

}  // namespace

array mergeMetas(
    const array& existing_metas, const MetaDefaults& defaults, bool force, const text& date,
    const std::function<text()>& describe,
    const std::function<text(const text& keywords, const text& description)>& keywords_for) {
  array metas;
  for (int32_t i = 0; i < existing_metas.size(); ++i)
    metas.at(existing_metas.key_at(i).lower()) = existing_metas.value_at(i);
  const auto replaced = [&](const char* name) { return force || isMissing(metas, name); };

  if (replaced("description")) metas.set("description", describe());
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

std::string rewriteMetas(std::string_view page, array new_metas, const array& existing_metas) {
  return MetaRewrite(page, new_metas, existing_metas).run();
}

text metaName(std::string_view tag) {
  // Each line of the tag trimmed, and the lines joined with one blank, as the head reader
  // joins the lines of the head.
  std::string joined;
  size_t from = 0;
  while (from < tag.size()) {
    const size_t newline = tag.find('\n', from);
    const size_t end = newline == std::string_view::npos ? tag.size() : newline;
    const std::string_view line = trim_view(tag.substr(from, end - from));
    if (!joined.empty() && !line.empty()) joined += ' ';
    joined += line;
    from = end + 1;
  }
  return attribute_value(text(joined), "name").lower();
}
