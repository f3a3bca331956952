/*
 * Checks the splitting of lines and the conversion between bytes and text on strings in memory,
 * with no file involved. The cases are tables, and SCOPED_TRACE names the row in a failure. The
 * well-formed encodings are run both ways, while input that is no character is checked separately,
 * as the replacement loses the original units and cannot be turned back.
 */
#include "sitehelpers/settings_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(SettingsLines, SplitsAtTheSeparatorAndTrimsBlanksAndControls) {
  struct Case {
    const char* line;
    SettingsSeparator separator;
    bool split;
    const char* key;
    const char* value;
  };
  const std::vector<Case> cases = {
      {"language=french\n", SettingsSeparator::equalsOnly, true, "language", "french"},
      {" \tkey \x01= value\x1f\r\n", SettingsSeparator::equalsOnly, true, "key", "value"},
      {"x=a=b", SettingsSeparator::equalsOnly, true, "x", "a=b"},
      {"=x", SettingsSeparator::equalsOnly, true, "", "x"},
      {"revisit=c:\\x", SettingsSeparator::equalsOnly, true, "revisit", "c:\\x"},
      {"revisit=c:\\x", SettingsSeparator::colonOrEquals, true, "revisit=c", "\\x"},
      {"author : Ann Lee", SettingsSeparator::colonOrEquals, true, "author", "Ann Lee"},
      {"just words\n", SettingsSeparator::colonOrEquals, false, "", ""},
      {"", SettingsSeparator::equalsOnly, false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Both start empty, so the rows without a separator also show that a failed split writes no
    // text into them.
    std::string_view key, value;
    EXPECT_EQ(splitSettingsLine(c.line, c.separator, &key, &value), c.split);
    EXPECT_EQ(key, c.key);
    EXPECT_EQ(value, c.value);
  }
}

TEST(SettingsLines, TheTextOfEachEncodingAndBack) {
  struct Case {
    const char* name;
    std::string bytes;
    SettingsEncoding encoding;
    std::string text;
  };
  // The UTF-16 rows give their length, since a string made from the pointer alone would end at the
  // first zero byte.
  const std::vector<Case> cases = {
      {"plain", "a=\xE7\n", SettingsEncoding::plain, "a=\xE7\n"},
      {"UTF-8 after a mark", "\357\273\277a=\303\247\n", SettingsEncoding::utf8_bom,
       "a=\303\247\n"},
      {"UTF-16 LE", std::string("\377\376a\0=\0\347\0\n\0", 10), SettingsEncoding::utf16_le,
       "a=\303\247\n"},
      {"UTF-16 BE, a character beyond the first 65,536",
       std::string("\xFE\xFF\0a\xD8\x3D\xDE\x00", 8), SettingsEncoding::utf16_be,
       "a\xF0\x9F\x98\x80"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsEncoding encoding = SettingsEncoding::plain;
    EXPECT_EQ(settingsText(c.bytes, &encoding), c.text);
    EXPECT_EQ(encoding, c.encoding);
    // The way back must give the same bytes, mark included, from the text and its encoding.
    EXPECT_EQ(settingsBytes(c.text, c.encoding), c.bytes);
  }
}

TEST(SettingsLines, Utf16UnitsThatAreNoCharacterBecomeTheReplacementCharacter) {
  // U+FFFD as UTF-8: three bytes, whether they replace a bad unit of two bytes or a single
  // leftover one.
  const std::string replacement = "\xEF\xBF\xBD";
  // A low surrogate alone, a high one before an "a", and half a unit at the end.
  EXPECT_EQ(settingsText(std::string("\377\376\000\334\075\330a\000A", 9)),
            replacement + replacement + "a" + replacement);
  // A byte of no UTF-8 character is written as U+FFFD.
  EXPECT_EQ(settingsBytes("\xE7", SettingsEncoding::utf16_le), "\xFF\xFE\xFD\xFF");
}

}  // namespace
