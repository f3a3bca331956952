/*
 * Checks the text type and the helpers around it, mostly with tables: a test lists calls and their
 * expected results, and one loop runs the real code on every row. The tables of positions and
 * comparisons thus record the edge cases of those rules. Two checks use a second implementation
 * instead: the searches are compared with a plain loop and the standard library on random texts,
 * and the bulk lowering with the one-byte rule. The tests share no state and can run in any order.
 */
#include "runtime/text.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(Text, ConstructionGivesTheCForms) {
  struct Case {
    text value;
    std::string expected;
  };
  // The casts pick the constructor under test. The two rows with a NUL among their bytes give the
  // size explicitly, because a string built from the bare literal would end at the NUL by itself
  // and leave nothing to cut.
  const std::vector<Case> cases = {
      {text(), ""},
      {text("abc"), "abc"},
      {text(static_cast<const char*>(nullptr)), ""},
      {text(int32_t{-7}), "-7"},
      {text(uint32_t{4000000000u}), "4000000000"},
      {text(0.1), "0.1"},
      {text(2.5), "2.5"},
      {text(1234567.0), "1.23457e+06"},
      {text(0.00001), "1e-05"},
      {text(int64_t{3}), "3"},
      {text(int64_t{12345678901}), "1.23457e+10"},
      {text('x'), "x"},
      {text('\0'), ""},
      {text(true), "1"},
      {text(false), ""},
      {text(std::string("ab\0cd", 5)), "ab"},
      {text(std::string_view("\0x", 2)), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(c.value.str(), c.expected);
    EXPECT_EQ(c.value.length(), static_cast<int32_t>(c.expected.size()));
    EXPECT_EQ(c.value.is_empty(), c.expected.empty());
    EXPECT_STREQ(c.value.chars(), c.expected.c_str());
  }
}

TEST(Text, AssignmentAndAppendCopyTheCharacters) {
  text a("abc");
  text b = a;
  b += "d";
  b += text("e");
  b.append("f");
  EXPECT_EQ(a.str(), "abc");
  EXPECT_EQ(b.str(), "abcdef");
  a = b;
  b += static_cast<const char*>(nullptr);
  EXPECT_EQ(a.str(), "abcdef");
  EXPECT_EQ((text("x") + "y").str(), "xy");
  EXPECT_EQ(("x" + text("y")).str(), "xy");
  EXPECT_EQ((text("x") + text("")).str(), "x");
}

// One call of `slice` and its result. `end` is the last position taken when `inclusive` is set,
// and one past it otherwise; negative positions count from the end of `subject`.
struct SliceCase {
  const char* subject;
  int32_t start;
  int32_t end;
  bool inclusive;
  const char* expected;
};

TEST(Text, SliceFollowsItsPositionRules) {
  // Guards how every tool cuts paths, options and HTML: an inclusive 0..0 gives the empty text.
  const std::vector<SliceCase> cases = {
      {"abcdef", 2, -1, true, "cdef"}, {"abcdef", 0, 3, false, "abc"},
      {"abcdef", -2, -1, true, "ef"},  {"abcdef", 0, -1, false, "abcde"},
      {"abcdef", 4, 1, true, ""},      {"abcdef", 3, 0, false, ""},
      {"abc", 0, 0, true, ""},  // start and end both 0: empty, not the first character
      {"abc", 0, 1, true, "ab"},       {"abc", 1, -1, true, "bc"},
      {"abc", 0, 0, false, ""},        {"abc", 2, 0, false, ""},
      {"abc", 1, 0, true, ""},         {"abc", 0, 99, true, "abc"},
      {"abc", -99, 1, true, "ab"},  // a start below 0 after adding the length becomes 0
      {"abc", 1, -99, true, ""},    // an end below 0 after adding the length becomes 0
      {"abc", 0, -99, true, "a"},      {"abc", 3, -1, true, ""},
      {"abc", 1, 1, true, "b"},        {"abc", 1, 1, false, ""},
      {"abc", 2, 3, false, "c"},       {"", 0, -1, true, ""},
      {"", 5, 9, false, ""},
  };
  // The row 0..-99 gives "a" although 0..0 gives nothing: the test for two zeros looks at the
  // arguments as passed, and the end only becomes 0 by clamping afterwards. The exclusive row 1..1
  // gives the empty text, since its end is lowered to 0 and the count is 0 - 1 + 1 = 0.
  for (const SliceCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.subject << " " << c.start << ".." << c.end
                                    << (c.inclusive ? " inclusive" : " exclusive"));
    EXPECT_EQ(text(c.subject).slice(c.start, c.end, c.inclusive).str(), c.expected);
  }
}

struct ReplaceCase {
  const char* subject;
  int32_t start;
  int32_t end;
  const char* data;
  bool inclusive;
  const char* expected;
};

TEST(Text, ReplaceRangeFollowsItsPositionRules) {
  // Traces of two rows: -3..-1 on "abcdef" becomes 3..5, so three bytes give way to "Z"; an
  // inclusive end of -9 on "abc" becomes -6, which is still negative, and the call returns early.
  const std::vector<ReplaceCase> cases = {
      {"abcd", 2, 0, "X", false, "abX"},  // an exclusive end of 0 means the last index
      {"abc", 1, 0, "X", true, "aXbc"},   // end + 1 = start inserts without removing
      {"abc", 3, 9, "X", true, "abcX"},   // a start equal to the length appends
      {"abc", 5, 9, "X", true, "abc"},    // the range check comes before the append
      {"", 5, 2, "data", true, "data"},
      {"", 0, 0, "", false, ""},
      {"abcdef", 1, 3, "XY", true, "aXYef"},
      {"abcdef", 1, 3, "XY", false, "aXYdef"},
      {"abcdef", -3, -1, "Z", true, "abcZ"},
      {"abcdef", 0, -1, "", true, ""},
      {"abcdef", 2, 2, "", true, "abdef"},
      {"abc", 0, -9, "X", true, "abc"},  // an end still below 0 leaves the text
      {"abc", -9, 0, "X", true, "Xbc"},
      {"abc", 2, 0, "X", true, "abc"},  // end + 1 < start
      {"abc", 1, 1, static_cast<const char*>(nullptr), true, "ac"},
  };
  for (const ReplaceCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.subject << " " << c.start << ".." << c.end << " "
                 << (c.data ? c.data : "(null)") << (c.inclusive ? " inclusive" : " exclusive"));
    text t(c.subject);
    t.replace_range(c.start, c.end, c.data, c.inclusive);
    EXPECT_EQ(t.str(), c.expected);
  }
}

// The same search with and without regard to case. The two results part where only the case
// differs: "Z" in "zzzZ" is at 3 exactly and at 0 without case.
struct FindCase {
  const char* haystack;
  const char* needle;
  int32_t start;
  int32_t expected;
  int32_t expected_nocase;
};

TEST(Text, FindAndFindNocaseGiveTheFirstMatchAtOrAfterStart) {
  // The row "aab" in "aaaaab" has partial matches that overlap: starts 0, 1 and 2 fail on their
  // third byte and 3 succeeds. A search that jumped past a partial match would miss it.
  const std::vector<FindCase> cases = {
      {"", "", 0, 0, 0},
      {"ab", "abc", 0, -1, -1},
      {"abab", "b", 2, 3, 3},
      {"abab", "", 4, 4, 4},
      {"abab", "", 5, -1, -1},
      {"abab", "ab", 1, 2, 2},
      {"abab", "ab", 3, -1, -1},
      {"aXbAB", "ab", 0, -1, 3},
      {"<HEAD><head>", "<head>", 0, 6, 0},
      {"x</HeAd>", "</head>", 0, -1, 1},
      {"1234", "34", 0, 2, 2},
      {"a.b", ".", 0, 1, 1},
      {"zzzZ", "Z", 0, 3, 0},
      {"aaaaab", "aab", 0, 3, 3},
      {"\xC9t\xE9", "\xE9", 0, 2, 2},  // bytes above 127 are not letters in the "C" locale
  };
  for (const FindCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << '"' << c.needle << "\" in \"" << c.haystack << "\" from " << c.start);
    EXPECT_EQ(text(c.haystack).find(c.needle, c.start), c.expected);
    EXPECT_EQ(text(c.haystack).find_nocase(c.needle, c.start), c.expected_nocase);
  }
  EXPECT_TRUE(text("abc").contains("bc"));
  EXPECT_FALSE(text("abc").contains("cb"));
  EXPECT_TRUE(text_in("tp://", "see http://x"));
  EXPECT_FALSE(text_in("x", ""));
}

// The positions the search tries, one by one, as a plain loop.
int32_t naive_find(const std::string& hay, const std::string& needle, int32_t start, bool nocase) {
  const auto same = [nocase](char a, char b) {
    if (!nocase) return a == b;
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  };
  const int32_t l = static_cast<int32_t>(hay.size());
  const int32_t n = static_cast<int32_t>(needle.size());
  if (start > l) return -1;
  // The bound is the last possible start plus one. In signed arithmetic a needle longer than `hay`
  // gives 0 or less and the loop is skipped; an empty needle allows `i == l`, so it is found at
  // the very end.
  for (int32_t i = start; i < l - n + 1; ++i) {
    int32_t k = 0;
    while (k < n && same(hay[static_cast<size_t>(i + k)], needle[static_cast<size_t>(k)])) ++k;
    if (k == n) return i;
  }
  return -1;
}

TEST(Text, FindAgreesWithThePlainSearchOnRandomTexts) {
  std::mt19937 random(7);
  // Few letters, each in both cases, make matches and near matches frequent; the other bytes have
  // no case and exercise the single search for the first byte.
  const std::string alphabet = "aAbB<>-1";
  const auto make = [&](size_t length) {
    std::string s;
    for (size_t i = 0; i < length; ++i) s += alphabet[random() % alphabet.size()];
    return s;
  };
  for (int round = 0; round < 3000; ++round) {
    const std::string hay = make(random() % 40);
    const std::string needle = make(random() % 5);
    // Reaches two past the end of `hay`, so refused starts are tested along with a start equal to
    // the length.
    const int32_t start = static_cast<int32_t>(random() % (hay.size() + 3));
    SCOPED_TRACE(testing::Message() << '"' << needle << "\" in \"" << hay << "\" from " << start);
    ASSERT_EQ(text(hay).find(needle, start), naive_find(hay, needle, start, false));
    ASSERT_EQ(text(hay).find_nocase(needle, start), naive_find(hay, needle, start, true));
    ASSERT_EQ(find_any_of(hay, needle, start), hay.find_first_of(needle, start));
  }
}

TEST(Text, NumberFormTruthAndConversions) {
  struct Case {
    const char* value;
    bool number_form;
    bool truth;
    int32_t to_int;
    double to_real;
  };
  // "1e5" shows how the conversions differ: `to_int` stops at the 'e' and gives 1, while `to_real`
  // reads the exponent. "1E5" and "1e2e3" are not number forms, yet `to_real` still takes the
  // longest prefix it can read, 100000 and 100.
  const std::vector<Case> cases = {
      {"", true, false, 0, 0.0},        {"123", true, true, 123, 123.0},
      {"1e5", true, true, 1, 100000.0}, {"1e", true, true, 1, 1.0},
      {"0", true, false, 0, 0.0},       {"00", true, false, 0, 0.0},
      {"0e7", true, false, 0, 0.0},     {"e5", false, true, 0, 0.0},
      {"1.5", false, true, 1, 1.5},     {"-3", false, true, -3, -3.0},
      {"1e2e3", false, true, 1, 100.0}, {"1E5", false, true, 1, 100000.0},
      {" 42x", false, true, 42, 42.0},  {"abc", false, true, 0, 0.0},
      {"0.0", false, true, 0, 0.0},  // not a number form, so true as a text
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const text t(c.value);
    EXPECT_EQ(t.is_number(), c.number_form);
    EXPECT_EQ(t.truth(), c.truth);
    EXPECT_EQ(t.to_int(), c.to_int);
    EXPECT_DOUBLE_EQ(t.to_real(), c.to_real);
  }
}

TEST(Text, CompareUsesValuesOnlyForNumberFormsOfEqualLength) {
  // Guards the tools' comparisons of names and values, where "1e2" equals "100".
  struct Case {
    const char* a;
    const char* b;
    int expected;
  };
  // "1e2" and "0100" have the same value but different lengths, so the bytes decide, and '1'
  // against '0' gives 1. "10" comes before "9" for the same reason.
  const std::vector<Case> cases = {
      {"1e2", "100", 0}, {"1e2", "0100", 1}, {"10", "9", -1},  {"12", "13", -1}, {"abc", "ABC", 1},
      {"abc", "abc", 0}, {"", "", 0},        {"", "a", -1},    {"007", "7", -1}, {"2e1", "020", 0},
      {"ab", "abc", -1}, {"9", "10", 1},     {"\xE9", "z", 1},  // bytes compare unsigned
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
    const text a(c.a), b(c.b);
    EXPECT_EQ(a.compare(b), c.expected);
    EXPECT_EQ(b.compare(a), -c.expected);
    EXPECT_EQ(a == b, c.expected == 0);
    EXPECT_EQ(a == c.b, c.expected == 0);
    EXPECT_EQ(a < b, c.expected < 0);
    EXPECT_EQ(a <= b, c.expected <= 0);
    EXPECT_EQ(a > b, c.expected > 0);
    EXPECT_EQ(a >= b, c.expected >= 0);
    EXPECT_EQ(a < c.b, c.expected < 0);
    EXPECT_EQ(a >= c.b, c.expected >= 0);
  }
}

TEST(Text, ComparisonWithNumbersAndBooleans) {
  // The empty text is a number form of value 0 and so equals both 0 and false. "abc" does not
  // equal 0 though its `to_real` is 0, and "3.0" does not equal 3.0, since a decimal point is
  // outside the number form.
  EXPECT_TRUE(text() == 0);
  EXPECT_FALSE(text("abc") == 0);
  EXPECT_TRUE(text("1e2") == 100);
  EXPECT_TRUE(text("3") == 3.0);
  EXPECT_FALSE(text("3.0") == 3.0);
  EXPECT_TRUE(text("abc") == true);
  EXPECT_TRUE(text("00") == false);
  EXPECT_TRUE(text() == false);
}

TEST(Text, TrimDropsOnlyTabLineFeedVerticalTabCarriageReturnAndSpace) {
  // Guards the descriptions, settings and stop words that the tools trim: form feed stays.
  struct Case {
    const char* value;
    const char* trim;
    const char* ltrim;
    const char* rtrim;
  };
  // In the first row the form feed stops the cut from the left, so the space behind it stays too;
  // from the right, the line end and the space before it go.
  const std::vector<Case> cases = {
      {"\f x \r\n", "\f x", "\f x \r\n", "\f x"}, {" \t\v\r\n", "", "", ""}, {"", "", "", ""},
      {"  a b  ", "a b", "a b  ", "  a b"},       {"x", "x", "x", "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.value)));
    EXPECT_EQ(text(c.value).trim().str(), c.trim);
    EXPECT_EQ(text(c.value).ltrim().str(), c.ltrim);
    EXPECT_EQ(text(c.value).rtrim().str(), c.rtrim);
  }
}

TEST(Text, CharAtAndSetChar) {
  const text abc("abc");
  EXPECT_EQ(abc.char_at(0).str(), "a");
  EXPECT_EQ(abc.char_at(2).str(), "c");
  // The position just past the last character gives the empty text, not the terminating NUL.
  EXPECT_EQ(abc.char_at(3).str(), "");
  EXPECT_EQ(abc.char_at(10).str(), "");

  struct Case {
    int32_t index;
    const char* replacement;
    const char* expected;
  };
  // Inside the text only the first character of the replacement counts; from the end on, the whole
  // of it is appended with no padding, so index 10 on "abc" acts like index 3.
  const std::vector<Case> cases = {
      {10, "xy", "abcxy"}, {3, "x", "abcx"}, {1, "xy", "axc"}, {1, "", "abc"}, {0, "Z", "Zbc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.index << " " << c.replacement);
    text t("abc");
    t.set_char(c.index, c.replacement);
    EXPECT_EQ(t.str(), c.expected);
  }
}

TEST(Text, CaseRepeatAndPlural) {
  EXPECT_EQ(text("AbC-\xC9").lower().str(), "abc-\xC9");
  EXPECT_EQ(text("aBc-\xE9").upper().str(), "ABC-\xE9");
  EXPECT_EQ(text("ab").repeat(3).str(), "ababab");
  EXPECT_EQ(text("ab").repeat(0).str(), "");
  EXPECT_EQ(text("ab").repeat(-2).str(), "");
  EXPECT_EQ(plural_suffix(0).str(), "");
  EXPECT_EQ(plural_suffix(1).str(), "");
  EXPECT_EQ(plural_suffix(2).str(), "s");
  EXPECT_EQ(plural_suffix(-5).str(), "");
}

TEST(Text, StreamWritesTheCharactersOnly) {
  std::ostringstream out;
  out << text("a b") << text() << text("c");
  EXPECT_EQ(out.str(), "a bc");
}

TEST(Text, Utf8CharactersTheirBytesAndContinuationBytes) {
  const struct {
    std::string bytes;
    size_t length;
  } cases[] = {
      {"a", 1},
      {"\xC3\xA9", 2},
      {"\xE2\x82\xAC", 3},
      {"\xF0\x9F\x98\x80", 4},
      {"\xA9", 0},              // a continuation byte
      {"\xC0\xAF", 0},          // an overlong form
      {"\xED\xA0\x80", 0},      // a surrogate
      {"\xF4\x90\x80\x80", 0},  // above U+10FFFF
      {"\xE2\x82", 0},          // cut short
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8_length(c.bytes, 0), c.length) << c.bytes;
    // A malformed start decodes to its plain byte value, which would encode differently: A9 would
    // come back as C2 A9.
    if (c.length == 0) continue;
    // A well-formed character decodes to its code point, which encodes to its bytes again.
    std::string again;
    utf8_append(utf8_decode(c.bytes, 0).first, again);
    EXPECT_EQ(again, c.bytes);
  }
  // 80 and BF are the ends of the range, and 7F and C0 in the next loop are the values just
  // outside it.
  for (const char byte : {'\x80', '\xA9', '\xBF'}) EXPECT_TRUE(is_utf8_continuation(byte));
  for (const char byte : {'a', '\x7F', '\xC0', '\xC3', '\xFF'})
    EXPECT_FALSE(is_utf8_continuation(byte));
}

TEST(WithSeparators, OneSeparatorBetweenAllPartsAndTheJointOfTwoKindsAsOne) {
  const struct {
    const char* path;
    char separator;
    const char* result;
  } cases[] = {
      {"c:\\site\\/small.en", '\\', "c:\\site\\small.en"},  // a folder and a name joined
      {"c:\\site\\guide/index.html", '\\', "c:\\site\\guide\\index.html"},
      {"c:/site/", '\\', "c:\\site\\"},
      {"c:\\lp/About.HTML", '/', "c:/lp/About.HTML"},
      {"c:\\lp\\/About.HTML", '/', "c:/lp/About.HTML"},
      {"a/\\b", '/', "a/b"},
      {"a//b", '\\', "a\\\\b"},  // written doubled: kept as two
      {"\\\\server\\share/x.html", '\\', "\\\\server\\share\\x.html"},
      {"guide/index.html", '/', "guide/index.html"},
      {"index.html", '\\', "index.html"},
      {"", '/', ""},
  };
  // "a/\b" loses its second separator because the two differ, while both slashes of "a//b" are
  // converted and kept.
  for (const auto& c : cases)
    EXPECT_EQ(with_separators(c.path, c.separator), c.result) << c.path << " " << c.separator;
}

}  // namespace

TEST(LowerAsciiInto, AgreesWithTheByteRuleForEveryByteAndPosition) {
  // Eight bytes go at a time: every byte value is tried at every place of a word and in the tail.
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  // The prefix moves each byte value to another offset and gives lengths from 256 to 264. It
  // consists of capitals, so its own bytes must change too.
  for (size_t shift = 0; shift < 9; ++shift) {
    const std::string in = std::string(shift, 'Q') + all;
    // The output needs its full size before the call, which writes through a bare pointer.
    std::string out(in.size(), '\0');
    lower_ascii_into(out.data(), in);
    for (size_t i = 0; i < in.size(); ++i)
      ASSERT_EQ(out[i], lower_ascii(in[i])) << "byte " << static_cast<int>(in[i]) << " at " << i;
  }
}
