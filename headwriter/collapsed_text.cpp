/*
 * Splits incoming bytes into blanks, which are held aside in blank_bytes_, and other characters,
 * which go to text_. Held blanks are written by flushBlanks only once a character follows them,
 * which is why text_ never needs trimming at its end. A mark therefore has to carry the held
 * blanks as well as the sizes.
 */
#include "headwriter/collapsed_text.h"

namespace {

bool isAsciiLetterOrDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The blanks of zero width, which stand inside words as well as between them.
bool isZeroWidth(char32_t c) {
  return c == 0x200B || c == 0x200C || c == 0x200D || c == 0x2060 || c == 0xFEFF;
}

// The blanks that keep the words on their sides together.
bool isNoBreak(char32_t c) {
  return c == 0xA0 || c == 0x2007 || c == 0x202F;
}

}  // namespace

CollapsedText::CollapsedText(const page_characters& characters, size_t most_bytes)
    : chars_(characters), most_bytes_(most_bytes) {}

void CollapsedText::append(std::string_view piece) {
  for (size_t i = 0; i < piece.size() && !full_;) {
    const unsigned char byte = static_cast<unsigned char>(piece[i]);
    if (const size_t blank = chars_.blank_at(piece, i)) {
      size_t length;
      const char32_t c = chars_.at(piece, i, &length);
      spaces_ = spaces_ || !isZeroWidth(c);
      blank_bytes_.append(piece.substr(i, blank));
      ++blanks_;
      i += blank;
      continue;
    }
    size_t length = 1;
    bool letter_or_digit;
    // An '&' skips the ASCII shortcut because it can begin a reference such as "&#20013;", several
    // bytes that count as one character.
    if (byte < 0x80 && byte != '&') {
      letter_or_digit = isAsciiLetterOrDigit(piece[i]);
    } else {
      letter_or_digit = is_letter_or_digit(chars_.at(piece, i, &length));
    }
    // Held blanks count with their raw bytes, the most that flushBlanks can write for them.
    if (text_.size() + blank_bytes_.size() + length > most_bytes_) {
      full_ = true;
      return;
    }
    flushBlanks();
    text_.append(piece.substr(i, length));
    ++characters_;
    letters_ += letter_or_digit;
    i += length;
  }
}

void CollapsedText::appendCharacter(char32_t c) {
  std::string bytes;
  chars_.encoding().append(c, bytes);
  append(bytes);
}

void CollapsedText::flushBlanks() {
  if (blanks_ == 0) return;
  // Blanks before the first character are dropped here, yet still cleared below.
  if (!text_.empty()) {
    size_t length;
    const bool lone_no_break = blanks_ == 1 && isNoBreak(chars_.at(blank_bytes_, 0, &length));
    // A space beside a zero-width character, or two no-break spaces, become one ' '.
    if (lone_no_break || !spaces_) {
      text_ += blank_bytes_;
      characters_ += blanks_;
    } else {
      text_ += ' ';
      ++characters_;
    }
  }
  blank_bytes_.clear();
  blanks_ = 0;
  spaces_ = false;
}

CollapsedText::Mark CollapsedText::mark() const {
  return {text_.size(), characters_, letters_, blank_bytes_, blanks_, spaces_};
}

void CollapsedText::backTo(const Mark& mark) {
  text_.resize(mark.bytes);
  characters_ = mark.characters;
  letters_ = mark.letters;
  blank_bytes_ = mark.blank_bytes;
  blanks_ = mark.blanks;
  spaces_ = mark.spaces;
  // Going back frees room, so text is accepted again.
  full_ = false;
}
