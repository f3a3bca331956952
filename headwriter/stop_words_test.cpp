#include "headwriter/stop_words.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// A program name beside the stop-word files of testdata ("the", "and", "with"; "le", "la").
text programInTestdata() {
  return text((std::filesystem::path(HEADWRITER_TESTDATA) / "headwriter").string());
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

// The summary mode takes the list of each page's own language, when one is there.
TEST(StopWordsByLanguageTest, GivesTheListOfThePagesLanguage) {
  StopWordsByLanguage lists;
  lists.load(programInTestdata());
  StopWords fallback;
  for (const char* language : {"fr", "FR", "fr-CA", " fr_BE "})
    EXPECT_TRUE(lists.forLanguage(language, fallback).contains("le")) << language;
  EXPECT_TRUE(lists.forLanguage("en-GB", fallback).contains("the"));
  for (const char* language : {"de", "f", "", "zh-Hans"})
    EXPECT_EQ(&lists.forLanguage(language, fallback), &fallback) << language;
  // A program without lists beside it has none.
  StopWordsByLanguage none;
  none.load("/no/such/folder/headwriter");
  EXPECT_EQ(&none.forLanguage("fr", fallback), &fallback);
}

}  // namespace
