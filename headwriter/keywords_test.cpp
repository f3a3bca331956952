// Word splitting, eligibility and stop words, and the description and keywords that a page
// object computes from its lines.
#include "headwriter/keywords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "headwriter/meta_page.h"
#include "runtime/files.h"

namespace {

// A program name beside the stop-word files of testdata ("the", "and", "with"; "le", "la").
text programInTestdata() {
  return text((std::filesystem::path(HEADWRITER_TESTDATA) / "headwriter").string());
}

std::vector<std::string> pieces(const std::string& words, const Separators& separators) {
  std::vector<std::string> result;
  splitWords(words, separators,
             [&](std::string_view word) { result.push_back(std::string(word)); });
  return result;
}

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
  const Case cases[] = {
      {"Foo, bar\tbaz\r\nqux", kKeywordSeparators, {"Foo", "bar", "baz", "qux"}},
      {",, ,a,,", kKeywordSeparators, {"a"}},
      {"", kKeywordSeparators, {}},
      {"don't (stop)-me_now; ok.", kDescriptionSeparators, {"don", "t", "stop", "me", "now", "ok"}},
      {"a@b.c [x]{y}=z~w|v!u", kBodySeparators, {"a", "b", "c", "x", "y", "z", "w", "v", "u"}},
      {"caf\xE9 na\xC3\xAFve", kBodySeparators, {"caf\xE9", "na\xC3\xAFve"}},
  };
  for (const Case& c : cases) EXPECT_EQ(pieces(c.words, c.separators), c.pieces) << c.words;
}

TEST(IsEligibleTest, FirstRuleThatAppliesDecides) {
  StopWords stop_words;
  stop_words.load(programInTestdata(), "english");
  struct Case {
    const char* word;
    bool eligible;
  };
  const Case cases[] = {
      {"the", false}, {"and", false},    {"with", false}, {"The", true},  {"2004", false},
      {"1st", false}, {"3d", false},     {"007", false},  {"0day", true}, {"00", true},
      {"x", false},   {"", false},       {"#top", false}, {"%d", false},  {"()", false},
      {"+-", false},  {"\r\n", false},   {"<>", false},   {"@@", true},   {"ab", true},
      {"-x", true},   {"caf\xE9", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(isEligible(c.word, key_index::hash_of(c.word), stop_words), c.eligible) << c.word;
}

TEST(StopWordsTest, FileNameFollowsTheLanguage) {
  struct Case {
    const char* program;
    const char* language;
    const char* file_name;
  };
  const Case cases[] = {
      {"/opt/tools/headwriter", "english", "/opt/tools/small.en"},
      {"/opt/tools/headwriter", "French", "/opt/tools/small.fr"},
      {"/opt/tools/headwriter", "  Deutsch ", "/opt/tools/small.de"},
      {"/opt/tools/headwriter", "d", "/opt/tools/small.en"},
      {"/opt/tools/headwriter", "", "/opt/tools/small.en"},
      {"headwriter", "english", "small.en"},
      {"./headwriter", "italiano", "./small.it"},
  };
  for (const Case& c : cases) {
    StopWords stop_words;
    stop_words.load(c.program, c.language);
    EXPECT_EQ(stop_words.fileName().str(), c.file_name) << c.language;
  }
}

TEST(StopWordsTest, ALanguageIsAProblemWhenNoListIsItsOwn) {
  // The test data hold small.en and small.fr.
  const struct {
    const char* language;
    bool problem;
  } cases[] = {
      {"english", false},     {"French", false}, {" fran\303\247ais ", false},
      {"fran\347ais", false}, {"fr", false},     {"fr-CA", false},
      {"en_GB", false},       {"", false},       {"0", false},
      {"frnech", true},  // two letters find small.fr, which is no list of "frnech"
      {"enflish", true},      {"deutsch", true}, {"f", true},
  };
  for (const auto& c : cases) {
    const text problem = StopWords::languageProblem(programInTestdata(), c.language);
    EXPECT_EQ(problem.str(),
              c.problem ? "no stop-word list for language " + std::string(c.language) : "")
        << c.language;
  }
}

TEST(StopWordsTest, WordsAreTrimmedAndComparedAsWritten) {
  // Guards headwriter's keywords: a stop word written with a capital never matches.
  StopWords english;
  english.load(programInTestdata(), "english");
  EXPECT_TRUE(english.contains("and"));
  EXPECT_FALSE(english.contains("And"));
  EXPECT_FALSE(english.contains("le"));

  StopWords french;
  french.load(programInTestdata(), "french");
  EXPECT_TRUE(french.contains("le"));
  EXPECT_FALSE(french.contains("the"));

  StopWords missing;
  missing.load(programInTestdata(), "deutsch");
  EXPECT_FALSE(missing.contains("the"));
}

// A page object over page bytes, with the testdata stop words.
class PageWords {
 public:
  explicit PageWords(const std::string& page_bytes,
                     PageEncoding encoding = PageEncoding::windows1252)
      : bytes_(page_bytes),
        output_("unused.log"),
        page_("page.html", "page.html", bytes_, encoding, 0, settings(), output_) {}

  MetaPage& page() { return page_; }

 private:
  static const GeneratorSettings& settings() {
    static GeneratorSettings settings = [] {
      GeneratorSettings s;
      s.stop_words.load(programInTestdata(), "english");
      return s;
    }();
    return settings;
  }

  std::string bytes_;  // the page object reads them while it lives
  Output output_;
  MetaPage page_;
};

std::string keywords(const std::string& existing, const std::string& description,
                     const std::string& body) {
  PageWords words("<html><body>\n" + body + "\n</body>\n");
  return words.page().computeKeywords(text(existing), text(description)).str();
}

TEST(ComputeKeywordsTest, HeaviestFirst) {
  struct Case {
    const char* what;
    std::string existing, description, body, keywords;
  };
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

TEST(ComputeKeywordsTest, ExistingKeywordsAreKeptWithoutTheEligibilityTest) {
  // All weigh 100, so their order among themselves is the sort's; compare them as a set.
  std::vector<std::string> words = split(keywords("A, the,2004 #x, Foo", "", "<p>z</p>"), ", ");
  std::sort(words.begin(), words.end());
  EXPECT_EQ(words, (std::vector<std::string>{"#x", "2004", "a", "foo", "the"}));
}

TEST(ComputeKeywordsTest, TenExistingWordsAreKeptExactly) {
  const std::string ten = "Alpha, beta,gamma  delta\tepsilon,zeta eta\ntheta, iota,kappa";
  EXPECT_EQ(keywords(ten, "lamda mu", "<p>nu nu nu</p>"), ten);
  // A word given twice counts once: nine distinct words are recomputed.
  const std::string nine_distinct =
      "Alpha, alpha, beta, gamma, delta, epsilon, zeta, eta, theta, iota";
  EXPECT_NE(keywords(nine_distinct, "", "<p>nu</p>"), nine_distinct);
}

TEST(ComputeKeywordsTest, KeepsTheHeaviestFifty) {
  for (int candidates : {30, 60}) {
    std::string body = "<p>";
    for (int i = 1; i <= candidates; ++i)
      for (int n = 0; n < i; ++n) body += "w" + std::to_string(i) + " ";
    body += "</p>";
    std::string expected;
    for (int i = candidates; i >= std::max(1, candidates - 49); --i)
      expected += (expected.empty() ? "w" : ", w") + std::to_string(i);
    EXPECT_EQ(keywords("", "", body), expected) << candidates;
  }
}

std::string description(const std::string& body,
                        PageEncoding encoding = PageEncoding::windows1252) {
  PageWords words("<html><body>\n" + body + "\n</body>\n", encoding);
  return words.page().computeDescription().str();
}

std::string repeated(const std::string& piece, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) result += piece;
  return result;
}

TEST(ComputeDescriptionTest, ChoosesAndCutsTheSegment) {
  const std::string words300 = repeated("abcdefghi ", 30);  // blanks at 9, 19, … 299
  const std::string x300(300, 'x');
  struct Case {
    const char* what;
    std::string body, description;
  };
  const Case cases[] = {
      {"a long first paragraph is cut before its last blank up to 254", "<p>" + words300 + "</p>",
       words300.substr(0, 249)},
      {"without a blank from 141 to 254 the cut is at 140", "<p>" + x300 + "</p>",
       x300.substr(0, 140)},
      {"a segment of 151 to 254 characters is taken whole and stops the scan",
       "<p>" + std::string(151, 'a') + "</p><p>" + std::string(200, 'b') + "</p>",
       std::string(151, 'a')},
      {"150 characters are not enough to stop the scan",
       "<p>" + std::string(150, 'a') + "</p><p>" + std::string(160, 'b') + "</p>",
       std::string(160, 'b')},
      {"otherwise the longest segment wins", "<p>short</p><p>" + std::string(120, 'c') + "</p>",
       std::string(120, 'c')},
      {"the first of equally long segments wins", "<p>aaaa</p><p>bbbb</p>", "aaaa"},
      {"the segment is trimmed and keeps its tabs; each line end becomes a blank",
       "<p>\n  one\ttwo\r\nthree\rfour\nfive  </p>", "one\ttwo three four five"},
      {"inline tags join the text", "<p>He<b>llo</b> world</p>", "Hello world"},
      {"a body without text gives the empty description", "<p> </p><br/>", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(description(c.body), c.description) << c.what;
}

TEST(ComputeDescriptionTest, PendingSegmentAtTheEndIsNotCut) {
  PageWords words("<html><body>\n<p>" + std::string(300, 'x') + "\n");
  EXPECT_EQ(words.page().computeDescription().str(), std::string(300, 'x'));
}

TEST(ComputeDescriptionTest, CutNeverSplitsAUtf8Character) {
  // "a" and 150 two-byte characters: byte 140 continues a character.
  const std::string body = "<p>a" + repeated("\xC3\xA9", 150) + "</p>";
  EXPECT_EQ(description(body, PageEncoding::utf8), "a" + repeated("\xC3\xA9", 69));
  // A Windows-1252 page has one byte per character: the cut stays at 140.
  EXPECT_EQ(description(body, PageEncoding::windows1252).size(), 140u);
}

TEST(ComputeDescriptionTest, EntitiesDecodeInThePageEncoding) {
  struct Case {
    const char* entity;
    const char* windows1252;
    const char* utf8;
  };
  const Case cases[] = {
      {"eacute", "\xE9", "\xC3\xA9"},
      {"egrave", "\xE8", "\xC3\xA8"},
      {"ccedil", "\xE7", "\xC3\xA7"},
      {"ocirc", "\xF4", "\xC3\xB4"},
      {"ecirc", "\xEA", "\xC3\xAA"},
      {"acirc", "\xE2", "\xC3\xA2"},
      {"icirc", "\xEE", "\xC3\xAE"},
      {"agrave", "\xE0", "\xC3\xA0"},
      {"iuml", "\xEF", "\xC3\xAF"},
      {"uuml", "\xFC", "\xC3\xBC"},
      {"ugrave", "\xF9", "\xC3\xB9"},
      {"nbsp", " ", " "},
      {"gt", ">", ">"},
      {"Eacute", " ", " "},
      {"copy", " ", " "},
      {"#233", " ", " "},
  };
  for (const Case& c : cases) {
    const std::string body = std::string("<p>[&") + c.entity + ";]</p>";
    EXPECT_EQ(description(body, PageEncoding::windows1252), std::string("[") + c.windows1252 + "]")
        << c.entity;
    EXPECT_EQ(description(body, PageEncoding::utf8), std::string("[") + c.utf8 + "]") << c.entity;
  }
  // &lt; opens a tag in both encodings.
  EXPECT_EQ(description("<p>ab&lt;cd>e</p>", PageEncoding::utf8), "ab");
}

}  // namespace
