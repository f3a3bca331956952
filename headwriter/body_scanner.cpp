#include "body_scanner.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "files.h"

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

// The position of the first "<" or "&" at or after `from`, or the line's size. Eight bytes are
// tested at a time (read as a little-endian number, so the lowest marked byte comes first).
size_t textRunEnd(std::string_view line, size_t from) {
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  constexpr uint64_t kHighBits = 0x8080808080808080ULL;
  // The high bit of each byte of v that is zero, exact up to the first one (a borrow may mark
  // bytes after it, never before).
  const auto zeroBytes = [](uint64_t v) { return (v - kOnes) & ~v & kHighBits; };
  size_t i = from;
  if constexpr (std::endian::native == std::endian::little) {
    for (; i + 8 <= line.size(); i += 8) {
      uint64_t group;
      std::memcpy(&group, line.data() + i, 8);
      const uint64_t marks = zeroBytes(group ^ (kOnes * '<')) | zeroBytes(group ^ (kOnes * '&'));
      if (marks != 0) return i + static_cast<size_t>(std::countr_zero(marks)) / 8;
    }
  }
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

}  // namespace

void scanBody(std::string_view page_bytes, ScanVariant variant, const ScanTables& tables,
              const SegmentConsumer& consumer) {
  const bool description = variant == ScanVariant::description;
  bool in_body = false;
  bool body_tag_open = false;
  bool in_script = false;
  bool in_tag = false;
  Segment segment;
  std::string edited;  // the line once an inline tag has been cut out of it

  line_reader lines(page_bytes);
  for (std::string_view line; lines.next(line);) {
    if (!in_body) {
      size_t h = find_nocase(line, "<body");
      if (h != std::string_view::npos) {
        in_body = true;
        body_tag_open = line.find('>', h) == std::string_view::npos;
      }
      continue;
    }
    if (body_tag_open) {
      if (holds(line, ">")) body_tag_open = false;
      continue;
    }
    if (holdsNoCase(line, "/body")) break;

    // The description variant finds script tags in any case, the keyword variant only as written
    // in lower case.
    const auto holdsTag = [&](std::string_view tag) {
      return description ? holdsNoCase(line, tag) : holds(line, tag);
    };
    if (!in_script) in_script = opensScript(line, description);
    if (in_script) {
      if (holdsTag("/script") || holds(line, "?>") || holds(line, "%>")) in_script = false;
      continue;
    }

    bool in_entity = false;
    std::string entity;
    const size_t n = line.size();
    for (size_t j = 0; j < n && j < line.size(); ++j) {
      char ch = line[j];
      if (in_entity) {
        // The entity name runs to the next ";"; without one, it swallows the rest of the line.
        size_t semicolon = line.find(';', j);
        if (semicolon == std::string_view::npos) break;
        entity.append(line.substr(j, semicolon - j));
        j = semicolon;
        in_entity = false;
        const dyn* decoded = tables.entities.find_value(entity);
        const std::string_view character =
            decoded && decoded->is(kind::text) ? decoded->as_text().view() : " ";
        if (character.size() != 1) {
          // A character of several bytes (UTF-8) is never "<", ">" or "&": it is text.
          if (!in_tag) segment.append(character, false);
          continue;
        }
        ch = character[0];
      } else if (in_tag) {
        // Everything up to the tag's ">" is passed over.
        size_t close = line.find('>', j);
        if (close == std::string_view::npos) break;
        j = close;
        in_tag = false;
        continue;
      } else if (ch != '<' && ch != '&') {
        // A run of text up to the next "<" or "&" joins the segment at once.
        const size_t stop = textRunEnd(line, j + 1);
        segment.append(line.substr(j, stop - j), line.data() != edited.data());
        j = stop - 1;
        continue;
      }
      if (in_tag) {
        if (ch == '>') in_tag = false;
        continue;
      }
      if (ch == '<') {
        if (description) {
          // An inline tag is cut out of the line without ending the segment: all but its ">",
          // which then stands at j and is passed over.
          bool cut = false;
          for (size_t length : {4, 3}) {
            if (j + length < n && isInlineTag(tables, line.substr(j, length))) {
              if (line.data() != edited.data()) edited.assign(line);
              edited.erase(j, length - 1);
              line = edited;
              cut = true;
              break;
            }
          }
          if (cut) continue;
        }
        in_tag = true;
        if (!segment.empty()) {
          bool go_on = consumer(segment.text(), false);
          segment.clear();
          if (description && !go_on) return;
        }
        continue;
      }
      if (ch == '&') {
        in_entity = true;
        entity.clear();
        continue;
      }
      segment.append(std::string_view(&ch, 1), false);
    }
  }
  if (description) consumer(segment.text(), true);
}
