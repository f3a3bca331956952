#include "runtime/character_references.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The characters of a reference as "U+XXXX U+YYYY", or "none".
std::string characters(const std::string& name) {
  char32_t out[2];
  const int count = reference_characters(name, out);
  if (count == 0) return "none";
  std::string result;
  for (int i = 0; i < count; ++i) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%sU+%04X", i ? " " : "", static_cast<unsigned>(out[i]));
    result += hex;
  }
  return result;
}

TEST(CharacterReferencesTest, EveryNameOfHtmlAndEveryNumber) {
  struct Case {
    const char* name;
    const char* characters;
  };
  const Case cases[] = {
      {"eacute", "U+00E9"},   {"szlig", "U+00DF"},
      {"auml", "U+00E4"},     {"Eacute", "U+00C9"},
      {"copy", "U+00A9"},     {"rsquo", "U+2019"},
      {"amp", "U+0026"},      {"NotEqualTilde", "U+2242 U+0338"},
      {"eAcute", "none"},  // names keep their case
      {"nosuchname", "none"}, {"", "none"},
      {"#223", "U+00DF"},     {"#xDF", "U+00DF"},
      {"#XdF", "U+00DF"},     {"#0223", "U+00DF"},
      {"#150", "U+2013"},  // the bytes 128 to 159 are windows-1252's characters
      {"#129", "U+0081"},  // which windows-1252 leaves undefined stay
      {"#0", "U+FFFD"},       {"#xD800", "U+FFFD"},
      {"#1114112", "U+FFFD"}, {"#99999999999999999999", "U+FFFD"},
      {"#", "none"},          {"#x", "none"},
      {"#12a", "none"},       {"# 12", "none"},
  };
  for (const Case& c : cases) EXPECT_EQ(characters(c.name), c.characters) << c.name;
}

TEST(CharacterReferencesTest, AttributeValuesAreDecodedAsABrowserDecodes) {
  struct Case {
    const char* value;
    const char* decoded;
  };
  const Case cases[] = {
      {"AT&amp;T &quot;Labs&quot; &lt;b&gt;", "AT&T \"Labs\" <b>"},
      {"Gau&szlig;punkten", "Gau\xC3\x9Fpunkten"},
      {"&#223;&#xDF;&#223", "\xC3\x9F\xC3\x9F\xC3\x9F"},  // a number also without its ";"
      {"&copy 2024", "\xC2\xA9 2024"},                    // a legacy name without its ";"
      {"a?b=1&copy=2", "a?b=1&copy=2"},                   // but not before "="
      {"&copyx", "&copyx"},                               // nor before a letter
      {"&notit;", "&notit;"},
      {"AT&T", "AT&T"},
      {"&", "&"},
      {"&#;", "&#;"},
      {"&rsquo;", "\xE2\x80\x99"},
      {"no references", "no references"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(decode_attribute_value(c.value, page_encoding()), c.decoded) << c.value;
  // Into a single-byte page: its own bytes, or a numeric reference for what it cannot hold.
  const page_encoding latin1 = page_encoding::named("iso-8859-1");
  EXPECT_EQ(decode_attribute_value("caf&eacute; &#20013; &rsquo;", latin1),
            "caf\xE9 &#20013; &#8217;");
  EXPECT_EQ(decode_attribute_value("&rsquo;", page_encoding::windows1252()), "\x92");
}

}  // namespace
