/*
 * Checks how page_characters splits and classes text in UTF-8, in two code pages and in an
 * encoding known only for its ASCII half. Tables of cases run the word and blank tests, building a
 * new page_characters for each case because its table of blank starts belongs to one encoding. The
 * same bytes often appear under two encodings with different results.
 */
#include "runtime/page_characters.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const page_encoding kUtf8;
const page_encoding kWindows1252 = page_encoding::windows1252();
const page_encoding kLatin1 = page_encoding::named("iso-8859-1");
// No table knows this name, so named() gives the encoding without a code page, in which each byte
// from 0x80 up is no character.
const page_encoding kAsciiOnly = page_encoding::named("shift_jis");

TEST(PageCharactersTest, AWordHoldsALetterOrADigitAndNoBrokenByte) {
  struct Case {
    std::string text;
    // A reference suffices, since the encodings above outlive each test.
    const page_encoding& encoding;
    bool word;
  };
  // One broken byte outweighs the letters around it: "ab\x81" is no word in windows-1252, although
  // "ab" alone would be.
  const Case cases[] = {
      {"large", kUtf8, true},
      {"2004", kUtf8, true},
      {"c++", kUtf8, true},
      {"\xC3\xA9t\xC3\xA9", kUtf8, true},          // été
      {"\xE4\xB8\xAD\xE6\x96\x87", kUtf8, true},   // 中文
      {"\xD9\xA3", kUtf8, true},                   // an Arabic-Indic digit
      {"\xC2\xB6", kUtf8, false},                  // ¶
      {"\xE2\x80\x94", kUtf8, false},              // —
      {"\xE2\x80\x9C\xE2\x80\x9D", kUtf8, false},  // “”
      {"\xC2\xA9", kUtf8, false},                  // ©
      {"\xE2\x86\x92", kUtf8, false},              // →
      {"\xEE\x80\x80", kUtf8, false},              // a private-use character
      {"()+-", kUtf8, false},
      {"", kUtf8, false},
      {"caf\xE9", kUtf8, false},  // a broken UTF-8 sequence
      {"caf\xE9", kWindows1252, true},
      {"\xB6", kWindows1252, false},
      {"\x97", kWindows1252, false},    // —
      {"ab\x81", kWindows1252, false},  // a byte that the code page does not define
      {"\xE0", kAsciiOnly, false},      // a charset known by no table: ASCII only
      {"&#20013;", kLatin1, true},      // a Chinese letter the page cannot hold
      {"&#8212;", kLatin1, false},      // an em dash the page cannot hold
  };
  for (const Case& c : cases) {
    const page_characters characters(c.encoding);
    EXPECT_EQ(characters.is_word(c.text), c.word) << c.text << " in " << c.encoding.name();
  }
}

TEST(PageCharactersTest, CountsCharactersNotBytes) {
  EXPECT_EQ(page_characters(kUtf8).count("\xC3\xA0"), 1u);  // à
  EXPECT_EQ(page_characters(kUtf8).count("x\xE4\xB8\xAD"), 2u);
  // The eight bytes of the reference count as one character, and "x" as the second.
  EXPECT_EQ(page_characters(kLatin1).count("&#20013;x"), 2u);
  EXPECT_EQ(page_characters(kLatin1).count("\xE0x"), 2u);
  // 0xFF starts no UTF-8 sequence, so it counts as one character after "a" and "b".
  EXPECT_EQ(page_characters(kUtf8).count("ab\xFF"), 3u);
}

TEST(PageCharactersTest, FindsBlanksOfEveryKind) {
  struct Case {
    std::string text;
    const page_encoding& encoding;
    // The expected length in bytes of the blank at offset 0, or 0 for none; the "x" after a blank
    // must not be counted in it.
    size_t length;
  };
  const Case cases[] = {
      {" x", kUtf8, 1},
      {"\tx", kUtf8, 1},
      {"\fx", kUtf8, 1},
      {"x", kUtf8, 0},
      {"\xC2\xA0x", kUtf8, 2},      // no-break space
      {"\xE2\x80\x82x", kUtf8, 3},  // en space
      {"\xE2\x80\xAFx", kUtf8, 3},  // narrow no-break space
      {"\xE2\x80\x8Bx", kUtf8, 3},  // zero-width space
      {"\xEF\xBB\xBFx", kUtf8, 3},  // zero-width no-break space
      {"\xE3\x80\x80x", kUtf8, 3},  // ideographic space
      {"\xC2\xA9x", kUtf8, 0},      // ©
      {"\xE2\x80\x94x", kUtf8, 0},  // —
      {"\xA0x", kWindows1252, 1},
      {"\xA0x", kUtf8, 0},  // a broken byte is no blank
      {"&#8203;x", kLatin1, 7},
      {"&#8203;x", kUtf8, 0},
      {"&#20013;x", kLatin1, 0},
  };
  for (const Case& c : cases) {
    const page_characters characters(c.encoding);
    // Both ways through blank_at are taken. In UTF-8 the byte 0xA0 starts no character, so the
    // table answers 0 at once. 0xC2 only may start a blank, so "\xC2\xA9" is decoded to U+00A9 and
    // then turned down. In Latin-1 "&" leads to the reference, and "&#8203;" gives 7.
    EXPECT_EQ(characters.blank_at(c.text, 0), c.length) << c.text << " in " << c.encoding.name();
  }
}

TEST(PageCharactersTest, ReadsTheCharacterOfEachEncoding) {
  size_t length;
  // The em dash is read from its three forms: three UTF-8 bytes, the windows-1252 byte 0x97, and a
  // reference of seven bytes.
  EXPECT_EQ(page_characters(kUtf8).at("\xE2\x80\x94", 0, &length), 0x2014u);
  EXPECT_EQ(length, 3u);
  EXPECT_EQ(page_characters(kWindows1252).at("\x97", 0, &length), 0x2014u);
  EXPECT_EQ(length, 1u);
  EXPECT_EQ(page_characters(kLatin1).at("&#8212;", 0, &length), 0x2014u);
  EXPECT_EQ(length, 7u);
  EXPECT_EQ(page_characters(kUtf8).at("\xE2\x80", 0, &length), kNoCharacter);
  // A sequence cut short is one byte long, not two, so a caller goes on at the very next byte.
  EXPECT_EQ(length, 1u);
}

}  // namespace
