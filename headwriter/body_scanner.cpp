#include "headwriter/body_scanner.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/character_references.h"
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

// The tags that the description variant removes without ending a segment, in lower case.
constexpr std::string_view kInlineTags[] = {"<b>",  "<i>",  "<u>",  "<s>", "</b>",
                                            "</i>", "</s>", "</u>", "<br>"};

bool isInlineTag(std::string_view piece) {
  char lowered[4];
  for (size_t i = 0; i < piece.size(); ++i) lowered[i] = lower_ascii(piece[i]);
  const std::string_view candidate(lowered, piece.size());
  for (std::string_view tag : kInlineTags)
    if (tag == candidate) return true;
  return false;
}

// The text with each line end made LF, as it reads in text mode: CR LF (or the CR CR LF of a page
// whose line ends were made CR LF twice) becomes LF. `copy` holds it when the text holds one.
std::string_view withLfLineEnds(std::string_view s, std::string& copy) {
  if (s.find("\r\n") == std::string_view::npos) return s;
  copy.clear();
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\r') {
      copy += s[i];
      continue;
    }
    size_t end = i;
    while (end < s.size() && s[end] == '\r') ++end;
    if (end == s.size() || s[end] != '\n') copy.append(end - i, '\r');
    i = end - 1;
  }
  return copy;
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
  BodyScan(ScanVariant variant, const page_encoding& encoding, const SegmentConsumer& consumer)
      : rules_(rulesOf(variant)), encoding_(encoding), consumer_(consumer) {}

  // Takes the next line of the page; false once the scan is over.
  bool take(std::string_view line) {
    switch (place_) {
      case Place::head: {
        // A line holding "<body" opens the body.
        const size_t at = find_nocase(line, "<body");
        return at == std::string_view::npos || enterBody(line, line.find('>', at));
      }
      case Place::body_tag:
        return enterBody(line, line.find('>'));
      case Place::body:
        break;
    }
    return takeBodyLine(line);
  }

  // Ends a scan that was not stopped: hands the pending segment over, when the rules say so.
  void finish() {
    if (!stopped_ && rules_.hands_over_the_rest)
      consumer_(withLfLineEnds(segment_.text(), lf_copy_), true);
  }

 private:
  enum class Place { head, body_tag, body };

  // On a line of the body tag, whose ">" stands at `close` (npos when it ends on a later line):
  // the text after the tag is body text, unless there are only blanks, up to a closing body tag
  // on the same line (a page written on one line has both). False once the scan is over.
  bool enterBody(std::string_view line, size_t close) {
    if (close == std::string_view::npos) {
      place_ = Place::body_tag;
      return true;
    }
    place_ = Place::body;
    std::string_view rest = line.substr(close + 1);
    const size_t body_end = find_nocase(rest, "/body");
    if (body_end != std::string_view::npos) rest = rest.substr(0, body_end);
    const bool go_on = trim_view(rest).empty() || takeBodyLine(rest);
    return go_on && body_end == std::string_view::npos;
  }

  // Takes a line of the body: false once the scan is over.
  bool takeBodyLine(std::string_view line) {
    if (holdsNoCase(line, "/body")) return false;
    if (passesScript(line)) return true;
    return readText(line);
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
        ch = decodeEntity(line.substr(j, semicolon - j));
        j = semicolon;
        in_entity = false;
        if (ch == 0 || ch == '&') {
          // A character of several bytes (or a reference to one the encoding cannot hold), or an
          // "&", is text.
          segment_.append(decoded_, false);
          continue;
        }
        // A decoded "<" opens a tag, as one in the page does.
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

  // What the entity named `name` decodes to: a blank for a name HTML does not define, and for
  // "nbsp"; the character when it is one ASCII byte other than "&", and "<" for one that begins
  // with "<"; otherwise 0, with the bytes it decodes to in decoded_.
  char decodeEntity(std::string_view name) {
    char32_t characters[2];
    const int count = reference_characters(name, characters);
    if (count == 0 || (count == 1 && characters[0] == 0xA0)) return ' ';
    if (count == 1 && characters[0] < 0x80 && characters[0] != '&')
      return static_cast<char>(characters[0]);
    if (characters[0] == '<') return '<';  // "&nvlt;", "<" with a mark over it, acts as "&lt;"
    decoded_.clear();
    for (int i = 0; i < count; ++i) encoding_.append(characters[i], decoded_);
    return 0;
  }

  // Cuts the inline tag that starts at `j`, when one does, out of the line, but for its ">",
  // which then stands at `j` and is passed over; `line` then views the edited copy. An inline
  // tag ends before the line's length as read, `n`.
  bool cutInlineTag(std::string_view& line, size_t j, size_t n) {
    for (size_t length : {4, 3}) {
      if (j + length < n && isInlineTag(line.substr(j, length))) {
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
    const bool go_on = consumer_(withLfLineEnds(segment_.text(), lf_copy_), false);
    segment_.clear();
    if (go_on || !rules_.stops_when_asked) return true;
    stopped_ = true;
    return false;
  }

  const ScanRules rules_;
  const page_encoding& encoding_;
  const SegmentConsumer& consumer_;
  Place place_ = Place::head;
  bool in_script_ = false;
  bool in_tag_ = false;  // a tag runs on over later lines until its ">"
  bool stopped_ = false;
  Segment segment_;
  std::string edited_;   // the line once an inline tag has been cut out of it
  std::string decoded_;  // the bytes of the character reference last decoded, when not one
  std::string lf_copy_;  // a segment with LF line ends, when it had CR LF ones
};

}  // namespace

void scanBody(std::string_view page_bytes, ScanVariant variant, const page_encoding& encoding,
              const SegmentConsumer& consumer) {
  BodyScan scan(variant, encoding, consumer);
  line_reader lines(page_bytes);
  for (std::string_view line; lines.next(line);)
    if (!scan.take(line)) break;
  scan.finish();
}
