// Word splitting, eligibility, and the keywords of a page.
#include "headwriter/keywords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A program name beside the stop-word files of testdata ("the", "and", "with"; "le", "la").
text programInTestdata() {
  return text((std::filesystem::path(HEADWRITER_TESTDATA) / "headwriter").string());
}

// The pieces splitWords hands out, copied into strings because the callback gets views into
// `words`. The default page_encoding reads the bytes as UTF-8, so \xC2\xA0 is one blank character
// of two bytes.
std::vector<std::string> pieces(const std::string& words, const Separators& separators) {
  std::vector<std::string> result;
  splitWords(words, separators, page_characters(page_encoding()),
             [&](std::string_view word) { result.push_back(std::string(word)); });
  return result;
}

// Undoes the joining of a keyword list. Empty pieces stay, unlike in splitWords, so an empty list
// gives one empty string. REQUIRES: `separator` is not empty, since find would match it at the
// same `pos` again and again and the loop would not end.
std::vector<std::string> split(const std::string& list, const std::string& separator) {
  std::vector<std::string> result;
  size_t pos = 0;
  for (size_t at; (at = list.find(separator, pos)) != std::string::npos;
       pos = at + separator.size())
    result.push_back(list.substr(pos, at - pos));
  result.push_back(list.substr(pos));
  return result;
}

TEST(SplitWordsTest, KeepsTheNonEmptyPiecesInOrder) {
  struct Case {
    std::string words;
    const Separators& separators;
    std::vector<std::string> pieces;
  };
  // A piece is handed over where i > start, which in ",, ,a,," holds once, at the comma after "a".
  // The form feed is in none of the three separator sets, so blank_at has to end "form". The lone
  // byte of "caf\xE9" is no UTF-8 character but stays in its word, as splitting does not judge
  // words. Some literals are cut in two so that a following digit, or the c of "crates", is not
  // read as part of the hex escape.
  const Case cases[] = {
      {"Foo, bar\tbaz\r\nqux", kKeywordSeparators, {"Foo", "bar", "baz", "qux"}},
      {",, ,a,,", kKeywordSeparators, {"a"}},
      {"", kKeywordSeparators, {}},
      {"don't (stop)-me_now; ok.", kDescriptionSeparators, {"don", "t", "stop", "me", "now", "ok"}},
      {"a@b.c [x]{y}=z~w|v!u", kBodySeparators, {"a", "b", "c", "x", "y", "z", "w", "v", "u"}},
      {"caf\xE9 na\xC3\xAFve", kBodySeparators, {"caf\xE9", "na\xC3\xAFve"}},
      // The blank characters of Unicode end a word wherever they stand, also among the keywords.
      {"lignes\xC2\xA0"
       "1 github\xE2\x80\x82"
       "crates",
       kBodySeparators,
       {"lignes", "1", "github", "crates"}},
      {"\xE2\x80\x8B"
       "zero\xE2\x80\x8Bwidth\xEF\xBB\xBF",
       kDescriptionSeparators,
       {"zero", "width"}},
      {"large\xC2\xA0, \xE3\x80\x80wide\xE2\x80\xAF", kKeywordSeparators, {"large", "wide"}},
      {"form\ffeed", kBodySeparators, {"form", "feed"}},
  };
  for (const Case& c : cases) EXPECT_EQ(pieces(c.words, c.separators), c.pieces) << c.words;
}

TEST(IsEligibleTest, FirstRuleThatAppliesDecides) {
  StopWords stop_words;
  stop_words.load(programInTestdata(), "english");
  const page_characters utf8{page_encoding()};
  struct Case {
    const char* word;
    bool eligible;
  };
  // The stop-word lookup heeds case, so "The" passes here; computeKeywords lowers words before it
  // asks. Numbers go by atoi: "007" gives 7 and "3d" gives 3, both refused, while "0day", "00" and
  // "-x" give 0 and go on. The empty word has to fall to the size test, because the next rule
  // reads word[0]. "\xC3\xA9" passes that test with two bytes but counts as one character.
  const Case cases[] = {
      {"the", false},
      {"and", false},
      {"with", false},
      {"The", true},
      {"2004", false},
      {"1st", false},
      {"3d", false},
      {"007", false},
      {"0day", true},
      {"00", true},
      {"x", false},
      {"", false},
      {"#top", false},
      {"%d", false},
      {"()", false},
      {"+-", false},
      {"\r\n", false},
      {"<>", false},
      {"@@", false},
      {"ab", true},
      {"-x", true},
      {"caf\xC3\xA9", true},
      // A word holds a letter or a digit: punctuation and symbols of any script are none.
      {"\xC2\xB6", false},
      {"\xE2\x80\x94", false},
      {"\xE2\x80\x93", false},
      {"\xC2\xB7", false},
      {"\xE2\x86\x92", false},
      {"\xC2\xA9", false},
      {"\xC2\xAB\xC2\xBB", false},
      {"\xE2\x80\x9C\xE2\x80\x9D", false},
      {"\xEF\x80\x80", false},
      {"\xE2\x80\x9Clarge\xE2\x80\x9D", true},
      // Fewer than two characters, however many bytes.
      {"\xC3\xA0", false},
      {"\xC3\xA9", false},
      {"\xE4\xB8\xAD", false},
      {"\xE4\xB8\xAD\xE6\x96\x87", true},
      // Bytes that are no UTF-8 character are no word.
      {"caf\xE9", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(isEligible(c.word, key_index::hash_of(c.word), stop_words, utf8), c.eligible)
        << c.word;
  // In a single-byte page, the letters and symbols of its code page.
  const page_characters windows1252(page_encoding::windows1252());
  // The bytes "caf\xE9" are refused as UTF-8 above and accepted here: the page's encoding decides
  // what is a letter.
  for (const char* word : {"caf\xE9", "\xE9t\xE9"})
    EXPECT_TRUE(isEligible(word, key_index::hash_of(word), stop_words, windows1252)) << word;
  // The pairs have two characters and fail for want of a letter or digit; "\xE9" is a letter, but
  // a single character.
  for (const char* word : {"\xB6\xB6", "\x97\x96", "\xAB\xBB", "\xE9"})
    EXPECT_FALSE(isEligible(word, key_index::hash_of(word), stop_words, windows1252)) << word;
}

// Loaded at the first call and shared by later ones. The object has to outlive each computation,
// since KeywordWeights keeps a reference to it.
const StopWords& testStopWords() {
  static const StopWords stop_words = [] {
    StopWords s;
    s.load(programInTestdata(), "english");
    return s;
  }();
  return stop_words;
}

// Text after the last closing tag of `body` is still pending at the end of the page and is not
// counted, so words meant to count must stand inside an element.
std::string keywords(const std::string& existing, const std::string& description,
                     const std::string& body, const page_encoding& encoding = page_encoding()) {
  return computeKeywords(text(existing), text(description), "<html><body>\n" + body + "\n</body>\n",
                         encoding, testStopWords())
      .str();
}

TEST(ComputeKeywordsTest, HeaviestFirst) {
  struct Case {
    const char* what;
    std::string existing, description, body, keywords;
  };
  // In the first row each word has 300 from the description, and the body adds 6 for tulip, 5 for
  // rose and 4 for lily: 306, 305, 304. Signs such as "()" and "+-" vanish as body separators,
  // while "#x" and "%y" stay whole and are refused by isEligible.
  const Case cases[] = {
      {"three times in the description and five in the body weighs 305", "",
       "tulip, rose; lily. tulip rose lily tulip rose lily",
       "<p>rose rose rose rose rose lily lily lily lily tulip tulip tulip tulip tulip tulip</p>",
       "tulip, rose, lily"},
      {"body words are lowered and counted", "", "", "<p>Rose ROSE rose daisy Daisy iris</p>",
       "rose, daisy, iris"},
      {"an existing keyword outweighs a body word counted fewer than 100 times", "Foo", "",
       "<p>apple apple apple pear</p>", "foo, apple, pear"},
      {"numbers, one-letter words, #, % and stop words are never taken from the text", "",
       "2004 x #top %d the", "<p>2004 1st 0day a #x %y the and With with () +-</p>", "0day"},
      {"the pending segment of the keyword scan is not counted", "", "", "<p>kept</p>dropped",
       "kept"},
      {"words of a script line are not counted", "", "",
       "<p>seen</p>\n<script>hidden()</script>\n<p>seen</p>", "seen"},
      {"no words at all", "", "", "<p>  </p>", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(keywords(c.existing, c.description, c.body), c.keywords) << c.what;
}

// Every reference decodes, so that a word keeps its letters: in a page that cannot hold one, as
// the reference that stands for it.
TEST(ComputeKeywordsTest, ReferencesDecodeInsideTheirWords) {
  const std::string body = "<p>Gau&szlig;punkten zus&auml;tzliche f&uuml;r f&#252;r</p>";
  // The named and the numeric reference give the same word, which therefore counts 2 and comes
  // first. The other two weigh 1 each, so their order is the one the table's sort gives to equal
  // weights.
  EXPECT_EQ(keywords("", "", body), "f\xC3\xBCr, gau\xC3\x9Fpunkten, zus\xC3\xA4tzliche");
  EXPECT_EQ(keywords("", "", body, page_encoding::named("us-ascii")),
            "f&#252;r, gau&#223;punkten, zus&#228;tzliche");
  // The description goes through splitWords, whose separators hold ";" but not "&". Without the
  // kInsideAWord step the first word would break after "gau&#223"; with it, `i` jumps from the "&"
  // at 3 past the ";" at 8.
  EXPECT_EQ(keywords("", "Gau&#223;punkten f&#252;r", "<p>x</p>", page_encoding::named("us-ascii")),
            "gau&#223;punkten, f&#252;r");
}

// A no-break space ends a word as a blank does, also where the page holds it as it stands.
TEST(ComputeKeywordsTest, ANoBreakSpaceEndsAWord) {
  // Octal escapes end after three digits, so the A of "Administration" cannot join the one before
  // it.
  EXPECT_EQ(keywords("", "Part\302\240III", "<p>Server\302\240Administration \302\240</p>"),
            "part, iii, server, administration");
  EXPECT_EQ(keywords("", "", "<p>Server\240Administration</p>", page_encoding::windows1252()),
            "server, administration");
}

// What real generators' pages gave as keywords: each a word now, or none.
TEST(ComputeKeywordsTest, KeywordsAreWords) {
  struct Case {
    const char* what;
    std::string description, body, keywords;
  };
  // Body text is split at every tag, so the quotes around the span become pieces of their own and
  // are refused. The em dash is no description separator, so "three" and "four" stay one word,
  // which is_word accepts for its letters.
  const Case cases[] = {
      {"a heading's permalink mark", "",
       "<h1>Sockets<a class=\"headerlink\" href=\"#s\">\xC2\xB6</a></h1>", "sockets"},
      {"quotes around a word, and a no-break space after it", "",
       "<p>\xE2\x80\x9C<span>large</span>\xE2\x80\x9D objects&nbsp;</p><p>large\xC2\xA0</p>",
       "large, objects"},
      {"dashes, arrows, dots and signs", "",
       "<p>one \xE2\x80\x94 two \xE2\x80\x93 three \xC2\xB7 four \xE2\x86\x92 \xC2\xA9 "
       "\xC2\xAB\xC2\xBB</p>",
       "one, two, three, four"},
      {"a private-use icon", "", "<p><i class=\"icon\">\xEF\x80\x80</i> menu</p>", "menu"},
      {"words glued by a no-break or an en space", "",
       "<p>lignes&nbsp;1 github&ensp;crates ligne&#160;2</p>", "lignes, github, crates, ligne"},
      {"one-letter words of several bytes", "", "<p>x \xC3\xA0 \xC3\xA9 y \xC3\xA9t\xC3\xA9</p>",
       "\xC3\xA9t\xC3\xA9"},
      {"the description's words end at its blanks of every kind",
       "Part\xE2\x80\x89Three\xE2\x80\x94"
       "Four",
       "<p>z</p>",
       "part, three\xE2\x80\x94"
       "four"},
  };
  for (const Case& c : cases) EXPECT_EQ(keywords("", c.description, c.body), c.keywords) << c.what;
}

TEST(ComputeKeywordsTest, AnExistingKeywordThatIsNoWordIsNotTaken) {
  // The body's "z" has one character and is refused, so the result comes from the existing
  // keywords alone.
  EXPECT_EQ(keywords("HTML, CSS \xE2\x80\x93 tutorial, \xC2\xB6", "", "<p>z</p>"),
            keywords("HTML, CSS, tutorial", "", "<p>z</p>"));
  // Ten words, and a dash: kept as they stand.
  const std::string ten = "a1, a2, a3, a4, a5, a6, a7, a8, a9 \xE2\x80\x93 a10";
  EXPECT_EQ(keywords(ten, "", "<p>z</p>"), ten);
  // Nine words and a dash are nine: worked out again.
  const std::string nine = "a1, a2, a3, a4, a5, a6, a7, a8 \xE2\x80\x93 a9";
  EXPECT_NE(keywords(nine, "", "<p>z</p>"), nine);
}

TEST(ComputeKeywordsTest, ExistingKeywordsAreKeptWithoutTheEligibilityTest) {
  // All weigh 100, so their order among themselves is the sort's; compare them as a set.
  std::vector<std::string> words = split(keywords("A, the,2004 #x, Foo", "", "<p>z</p>"), ", ");
  std::sort(words.begin(), words.end());
  EXPECT_EQ(words, (std::vector<std::string>{"#x", "2004", "a", "foo", "the"}));
}

TEST(ComputeKeywordsTest, TenExistingWordsAreKeptExactly) {
  const std::string ten = "Alpha, beta,gamma  delta\tepsilon,zeta eta\ntheta, iota,kappa";
  // The early return gives back the text itself, with its capitals, tab and line feed, before the
  // description or the body is read.
  EXPECT_EQ(keywords(ten, "lamda mu", "<p>nu nu nu</p>"), ten);
  // A word given twice counts once: nine distinct words are recomputed.
  const std::string nine_distinct =
      "Alpha, alpha, beta, gamma, delta, epsilon, zeta, eta, theta, iota";
  EXPECT_NE(keywords(nine_distinct, "", "<p>nu</p>"), nine_distinct);
}

TEST(ComputeKeywordsTest, KeepsTheHeaviestFifty) {
  // One count below the limit of 50 and one above it: with 30 words lightest_kept is max(0, -20) =
  // 0 and all stay; with 60 it is 10, which drops the ten lightest.
  for (int candidates : {30, 60}) {
    std::string body = "<p>";
    // Word "w" + i stands i times, so no two weights are equal and the order does not hang on how
    // the sort treats ties.
    for (int i = 1; i <= candidates; ++i)
      for (int n = 0; n < i; ++n) body += "w" + std::to_string(i) + " ";
    body += "</p>";
    std::string expected;
    // For 60 candidates this runs from w60 down to w11, which is 50 words; for 30 it stops at w1.
    for (int i = candidates; i >= std::max(1, candidates - 49); --i)
      expected += (expected.empty() ? "w" : ", w") + std::to_string(i);
    EXPECT_EQ(keywords("", "", body), expected) << candidates;
  }
}

}  // namespace
