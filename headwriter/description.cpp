#include "headwriter/description.h"

#include <string>

#include "headwriter/body_scanner.h"

namespace {

constexpr size_t kDescriptionMinimum = 150;  // a longer segment is the description
constexpr size_t kDescriptionCut = 254;
constexpr size_t kDescriptionShortestCut = 140;

// The text with each line end (CR LF, LF or CR) made one blank, so that a description is written
// on one line and reads back as it was written.
std::string oneLine(std::string_view s) {
  std::string result;
  result.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') continue;
    result += s[i] == '\r' || s[i] == '\n' ? ' ' : s[i];
  }
  return result;
}

// Where a segment longer than the minimum is cut: before the last blank from 141 to 254, at 140
// when there is none there, moved back to the start of a character it would split.
size_t cutAt(std::string_view segment, const page_encoding& encoding) {
  size_t n = segment.size();
  if (n <= kDescriptionCut) return n;
  n = kDescriptionCut;
  while (n > kDescriptionShortestCut && segment[n] != ' ') --n;
  if (encoding.is_utf8()) {
    while (n > 0 && is_utf8_continuation(segment[n])) --n;
    return n;
  }
  // A reference "&#N;" is at most ten bytes long.
  for (size_t at = n > 10 ? n - 10 : 0; at < n; ++at) {
    const size_t length = unheld_reference_at(segment, at, encoding);
    if (length != 0 && at + length > n) return at;
  }
  return n;
}

// The characters that end a sentence, and those that may close it after them.
bool endsASentence(char32_t c) {
  return c == '.' || c == '!' || c == '?' || c == 0x2026 || c == 0x3002 || c == 0xFF01 ||
         c == 0xFF1F;
}
bool closesASentence(char32_t c) {
  return c == '"' || c == '\'' || c == ')' || c == ']' || c == 0x201D || c == 0x2019 || c == 0xBB ||
         c == 0x203A;
}
// Whether a sentence ends after the ideographic full stop and its kin without a blank after them.
bool endsWithoutABlank(char32_t c) {
  return c == 0x3002 || c == 0xFF01 || c == 0xFF1F;
}

// Where the words of a cut end, when they end at `end`: without the blanks, commas, colons and
// dashes that would hang before the "…".
size_t wordsEnd(std::string_view prose, size_t end, const page_encoding& encoding) {
  while (end > 0 && std::string_view(" ,;:-").find(prose[end - 1]) != std::string_view::npos) {
    // The ";" of a reference "&#N;" to a character the encoding cannot hold ends a word.
    if (prose[end - 1] == ';') {
      const size_t amp = prose.rfind('&', end - 1);
      if (amp != std::string_view::npos && unheld_reference_at(prose, amp, encoding) == end - amp)
        break;
    }
    --end;
  }
  return end;
}

// The sentence ends of a text, one after the other.
class SentenceEnds {
 public:
  SentenceEnds(std::string_view prose, const page_characters& characters)
      : prose_(prose), characters_(characters) {}

  // Reads the next character; false at the text's end. When a sentence ends with it, end()
  // is where (just after it and the closing quotes and brackets that follow it), else 0.
  bool next() {
    if (at_ >= prose_.size()) return false;
    size_t step;
    character_ = characters_.at(prose_, at_, &step);
    ++seen_;
    start_ = at_;
    at_ += step;
    end_ = 0;
    if (!endsASentence(character_)) return true;
    size_t end = at_;
    closers_ = 0;
    for (size_t closing;
         end < prose_.size() && closesASentence(characters_.at(prose_, end, &closing));
         end += closing)
      ++closers_;
    const bool next_is_new = end == prose_.size() || endsWithoutABlank(character_) ||
                             (prose_[end] == ' ' && end + 1 < prose_.size() &&
                              !(prose_[end + 1] >= 'a' && prose_[end + 1] <= 'z'));
    if (next_is_new) end_ = end;
    return true;
  }
  char32_t character() const { return character_; }
  size_t start() const { return start_; }  // of the character, in bytes
  size_t after() const { return at_; }     // the byte after it
  size_t seen() const { return seen_; }    // the characters read, this one included
  size_t end() const { return end_; }
  size_t endSeen() const { return seen_ + closers_; }  // the characters up to end()

 private:
  std::string_view prose_;
  const page_characters& characters_;
  size_t at_ = 0;
  size_t start_ = 0;
  size_t seen_ = 0;
  size_t end_ = 0;
  size_t closers_ = 0;
  char32_t character_ = 0;
};

// Whether the text ends with a character that ends a sentence, and the closing quotes and
// brackets after it.
bool endsAfterAFullStop(std::string_view words, const page_characters& characters) {
  char32_t last = 0;
  for (SentenceEnds ends(words, characters); ends.next();)
    if (!closesASentence(ends.character())) last = ends.character();
  return endsASentence(last);
}

}  // namespace

bool holdsASentence(std::string_view prose, const page_characters& characters) {
  if (trim_view(prose).ends_with(':')) return true;
  for (SentenceEnds ends(prose, characters); ends.next();)
    if (ends.end() != 0) return true;
  return false;
}

text summaryDescription(std::string_view prose, const page_characters& characters, size_t length) {
  size_t sentence_end = 0;  // the bytes up to the last sentence end that may be the cut; 0: none
  size_t last_blank = 0;    // the last blank that leaves room for the "…" after it; 0: none
  size_t before_last = 0;   // the bytes of the first length - 1 characters
  bool longer = false;      // the prose holds more than `length` characters
  for (SentenceEnds ends(prose, characters); ends.next();) {
    if (ends.seen() > length) {
      longer = true;
      break;
    }
    if (ends.seen() < length) {
      before_last = ends.after();
      if (ends.character() == ' ') last_blank = ends.start();
    }
    if (ends.end() == prose.size() && ends.endSeen() <= length) return text(prose);
    if (ends.end() != 0 && ends.endSeen() <= length && ends.endSeen() >= length / 3)
      sentence_end = ends.end();
  }
  if (sentence_end != 0) return text(prose.substr(0, sentence_end));
  // What fits, and ends without a sentence's end, is taken whole, unless it breaks off after a
  // comma, a semicolon or a colon (it opens a list or a block of code that is no text).
  const page_encoding& encoding = characters.encoding();
  const size_t words = longer
                           ? (last_blank != 0 ? wordsEnd(prose, last_blank, encoding) : before_last)
                           : wordsEnd(prose, prose.size(), encoding);
  if (!longer && words == prose.size()) return text(prose);
  std::string cut(prose.substr(0, words));
  // Words that end with a full stop (before a sentence that begins in lower case) need no "…".
  if (!endsAfterAFullStop(cut, characters)) characters.encoding().append(0x2026, cut);
  return text(cut);
}

text computeDescription(std::string_view page_bytes, const page_encoding& encoding) {
  text best;
  scanBody(page_bytes, ScanVariant::joins_inline_tags, encoding,
           [&](std::string_view segment, bool final) {
             if (!final && segment.size() > kDescriptionMinimum) {
               best = text(segment.substr(0, cutAt(segment, encoding)));
               return false;
             }
             if (segment.size() > static_cast<size_t>(best.length())) best = text(segment);
             return true;
           });
  return text(oneLine(best.view())).trim();
}

std::string_view withoutEllipsis(std::string_view description, const page_encoding& encoding) {
  std::string ellipsis;
  encoding.append(0x2026, ellipsis);
  if (description.ends_with(ellipsis)) description.remove_suffix(ellipsis.size());
  return description;
}
