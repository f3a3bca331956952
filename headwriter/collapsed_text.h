// CollapsedText: text gathered piece by piece from a page, as a reader sees it: each run of
// blanks (white space of any kind) one blank, none at either end, a lone no-break space kept as
// it stands, and characters of zero width kept where no other blank stands with them. It counts
// its characters and its letters and digits as it grows, and takes no more than a set number of
// bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "runtime/page_characters.h"

class CollapsedText {
 public:
  // Text in the encoding of `characters`, of at most `most_bytes` bytes (a character that would
  // cross that bound is left out, with all that comes after it).
  CollapsedText(const page_characters& characters, size_t most_bytes);

  // Appends text bytes of the page, in its encoding.
  void append(std::string_view piece);
  // Appends one character (as a character reference gives it).
  void appendCharacter(char32_t c);

  // What a mark keeps of the text, to go back to it.
  struct Mark {
    size_t bytes = 0;
    size_t characters = 0;
    size_t letters = 0;
    std::string blank_bytes;
    size_t blanks = 0;
    bool spaces = false;
  };
  Mark mark() const;
  // Takes the text back to what it was at `mark`.
  void backTo(const Mark& mark);
  void clear() { backTo(Mark()); }

  // The text, without the blanks that end it.
  std::string_view text() const { return text_; }
  size_t characters() const { return characters_; }
  // The number of letters and digits.
  size_t letters() const { return letters_; }
  bool full() const { return full_; }

 private:
  // Writes the blanks met since the last character, as one blank (or as they stand), before the
  // character that follows them.
  void flushBlanks();

  const page_characters& chars_;
  const size_t most_bytes_;
  std::string text_;
  std::string blank_bytes_;  // the blanks met since the last character, as they stand
  size_t characters_ = 0;
  size_t letters_ = 0;
  size_t blanks_ = 0;    // how many blank characters blank_bytes_ holds
  bool spaces_ = false;  // whether one of them is a space, not a character of zero width
  bool full_ = false;
};
