#include "headwriter/body_scanner.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/files.h"

namespace {

bool holds(std::string_view line, std::string_view needle) {
  return line.find(needle) != std::string_view::npos;
}

bool holdsNoCase(std::string_view line, std::string_view needle) {
  return find_nocase(line, needle) != std::string_view::npos;
}

// Whether the line opens a script or server-side block: it holds "<script" (in lower case as
// written, or in any case), "<?" or "<%". One pass over the line's "<" answers all three.
bool opensScript(std::string_view line, bool any_case) {
  for (size_t at = line.find('<'); at != std::string_view::npos; at = line.find('<', at + 1)) {
    const std::string_view rest = line.substr(at + 1);
    if (rest.starts_with('?') || rest.starts_with('%')) return true;
    if (any_case ? find_nocase(rest.substr(0, 6), "script") == 0 : rest.starts_with("script"))
      return true;
  }
  return false;
}

// The position of the first "<" or "&" at or after `from`, or the line's size.
size_t textRunEnd(std::string_view line, size_t from) {
  size_t i = from;
  while (i < line.size() && line[i] != '<' && line[i] != '&') ++i;
  return i;
}

bool isInlineTag(const ScanTables& tables, std::string_view piece) {
  char lowered[4];
  for (size_t i = 0; i < piece.size(); ++i) lowered[i] = lower_ascii(piece[i]);
  const std::string_view candidate(lowered, piece.size());
  for (int32_t i = 0; i < tables.inline_tags.size(); ++i)
    if (tables.inline_tags.value_at(i).as_text().view() == candidate) return true;
  return false;
}

// The text of the segment being collected. While it is one stretch of the page's bytes it only
// views them, so that a long run of text is not copied; once a piece from elsewhere joins it (a
// decoded entity, text of a line whose inline tag was cut out, text after a part of the page that
// is not used), it is copied into a buffer of its own.
class Segment {
 public:
  // Appends `piece`; `in_page` when it views the page's bytes.
  void append(std::string_view piece, bool in_page) {
    if (piece.empty()) return;
    if (!copied_) {
      if (in_page && (view_.empty() || view_.data() + view_.size() == piece.data())) {
        view_ = std::string_view(view_.empty() ? piece.data() : view_.data(),
                                 view_.size() + piece.size());
        return;
      }
      buffer_.assign(view_);
      copied_ = true;
    }
    buffer_.append(piece);
  }
  std::string_view text() const { return copied_ ? std::string_view(buffer_) : view_; }
  bool empty() const { return text().empty(); }
  void clear() {
    view_ = {};
    buffer_.clear();
    copied_ = false;
  }

 private:
  std::string_view view_;
  std::string buffer_;
  bool copied_ = false;
};

// What the two variants of the scan do differently. The scan asks these, never the variant.
struct ScanRules {
  bool script_tags_in_any_case;  // "<script" and "/script" in any case, or in lower case only
  bool cuts_inline_tags;         // an inline tag is cut out of its line without ending a segment
  bool stops_when_asked;         // the consumer's false ends the scan
  bool hands_over_the_rest;      // the pending segment goes to the consumer when the scan ends
};

ScanRules rulesOf(ScanVariant variant) {
  const bool joins = variant == ScanVariant::joins_inline_tags;
  return {joins, joins, joins, joins};
}

// One scan of a page, fed line by line: first the head is passed over up to the line that opens
// the body, then the rest of the body tag; each body line is then passed over when it belongs to
// a script or server-side block, and otherwise read for its text, up to the line that closes the
// body.
class BodyScan {
 public:
  BodyScan(ScanVariant variant, const ScanTables& tables, const SegmentConsumer& consumer)
      : rules_(rulesOf(variant)), tables_(tables), consumer_(consumer) {}

  // Takes the next line of the page; false once the scan is over.
  bool take(std::string_view line) {
    switch (place_) {
      case Place::head:
        enterBody(line);
        return true;
      case Place::body_tag:
        if (holds(line, ">")) place_ = Place::body;
        return true;
      case Place::body:
        break;
    }
    if (holdsNoCase(line, "/body")) return false;
    if (passesScript(line)) return true;
    return readText(line);
  }

  // Ends a scan that was not stopped: hands the pending segment over, when the rules say so.
  void finish() {
    if (!stopped_ && rules_.hands_over_the_rest) consumer_(segment_.text(), true);
  }

 private:
  enum class Place { head, body_tag, body };

  // In the head: a line holding "<body" opens the body; the rest of that line is not used, nor
  // are the lines up to the body tag's ">".
  void enterBody(std::string_view line) {
    const size_t at = find_nocase(line, "<body");
    if (at == std::string_view::npos) return;
    place_ = line.find('>', at) == std::string_view::npos ? Place::body_tag : Place::body;
  }

  // Whether the line belongs to a script or server-side block: the line that opens one, the
  // lines within it and the line that closes it are passed over whole.
  bool passesScript(std::string_view line) {
    if (!in_script_) in_script_ = opensScript(line, rules_.script_tags_in_any_case);
    if (!in_script_) return false;
    const bool closes =
        (rules_.script_tags_in_any_case ? holdsNoCase(line, "/script") : holds(line, "/script")) ||
        holds(line, "?>") || holds(line, "%>");
    if (closes) in_script_ = false;
    return true;
  }

  // Reads the text of one body line into segments: tags are passed over (a tag may run on over
  // later lines), entities decoded, and every other byte taken. False when the consumer stopped
  // the scan.
  bool readText(std::string_view line) {
    // The line's length as read: cutting an inline tag out of the line does not change how far
    // the line is read, nor where an inline tag may end.
    const size_t n = line.size();
    bool in_entity = false;
    for (size_t j = 0; j < n && j < line.size(); ++j) {
      char ch = line[j];
      if (in_entity) {
        // The entity name runs to the next ";"; without one, it swallows the rest of the line.
        const size_t semicolon = line.find(';', j);
        if (semicolon == std::string_view::npos) break;
        const std::string_view character = decodeEntity(line.substr(j, semicolon - j));
        j = semicolon;
        in_entity = false;
        if (character.size() != 1) {
          // A character of several bytes (UTF-8) is never "<", ">" or "&": it is text.
          segment_.append(character, false);
          continue;
        }
        ch = character[0];  // a decoded "<" or "&" acts as one in the page would
      } else if (in_tag_) {
        // Everything up to the tag's ">" is passed over.
        const size_t close = line.find('>', j);
        if (close == std::string_view::npos) break;
        j = close;
        in_tag_ = false;
        continue;
      } else if (ch != '<' && ch != '&') {
        // A run of text up to the next "<" or "&" joins the segment at once.
        const size_t stop = textRunEnd(line, j + 1);
        segment_.append(line.substr(j, stop - j), line.data() != edited_.data());
        j = stop - 1;
        continue;
      }
      if (ch == '<') {
        if (rules_.cuts_inline_tags && cutInlineTag(line, j, n)) continue;
        in_tag_ = true;
        if (!endSegment()) return false;
      } else if (ch == '&') {
        in_entity = true;
      } else {
        segment_.append(std::string_view(&ch, 1), false);
      }
    }
    return true;
  }

  // The text that the entity named `name` decodes to; a blank for a name not in the table.
  std::string_view decodeEntity(std::string_view name) const {
    const dyn* decoded = tables_.entities.find_value(name);
    return decoded && decoded->is(kind::text) ? decoded->as_text().view() : " ";
  }

  // Cuts the inline tag that starts at `j`, when one does, out of the line, but for its ">",
  // which then stands at `j` and is passed over; `line` then views the edited copy. An inline
  // tag ends before the line's length as read, `n`.
  bool cutInlineTag(std::string_view& line, size_t j, size_t n) {
    for (size_t length : {4, 3}) {
      if (j + length < n && isInlineTag(tables_, line.substr(j, length))) {
        if (line.data() != edited_.data()) edited_.assign(line);
        edited_.erase(j, length - 1);
        line = edited_;
        return true;
      }
    }
    return false;
  }

  // A tag ends the segment: a segment that holds something goes to the consumer. False when
  // the consumer stopped the scan.
  bool endSegment() {
    if (segment_.empty()) return true;
    const bool go_on = consumer_(segment_.text(), false);
    segment_.clear();
    if (go_on || !rules_.stops_when_asked) return true;
    stopped_ = true;
    return false;
  }

  const ScanRules rules_;
  const ScanTables& tables_;
  const SegmentConsumer& consumer_;
  Place place_ = Place::head;
  bool in_script_ = false;
  bool in_tag_ = false;  // a tag runs on over later lines until its ">"
  bool stopped_ = false;
  Segment segment_;
  std::string edited_;  // the line once an inline tag has been cut out of it
};

}  // namespace

void scanBody(std::string_view page_bytes, ScanVariant variant, const ScanTables& tables,
              const SegmentConsumer& consumer) {
  BodyScan scan(variant, tables, consumer);
  line_reader lines(page_bytes);
  for (std::string_view line; lines.next(line);)
    if (!scan.take(line)) break;
  scan.finish();
}
