/*
 * Tests how a page's description is chosen, cut and encoded, on small pages and prose written
 * inline. computeDescription gets a whole page, so its result turns on where segments end and how
 * long they are; summaryDescription gets bare prose and a length, so there the ends of sentences
 * and words decide. Expected values are spelled as bytes, because one character may be a single
 * byte, several bytes or a numeric reference, depending on the encoding. The tests share only
 * constants and stateless helpers, so their order does not matter.
 */
#include "headwriter/description.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const page_encoding kWindows1252 = page_encoding::windows1252();
// A default-constructed page_encoding stands for UTF-8: the expectations under it are UTF-8 bytes.
const page_encoding kUtf8;

// Closes the body after the text, so a test that needs a segment still pending at the end must
// build its own page.
std::string description(const std::string& body, const page_encoding& encoding = kWindows1252) {
  return computeDescription("<html><body>\n" + body + "\n</body>\n", encoding).str();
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
  // The lengths sit on the edges of the rules. In words300 the last blank up to 254 is at 249, so
  // 249 characters stay and the blank goes. A segment of 151 stops the scan even though one of 200
  // follows, while one of 150 lets it go on to the 160.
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

// Neither </p> nor </body> follows the text, so the scan ends with the segment pending; all 300
// characters stay, where a closed segment of that length is cut to 140.
TEST(ComputeDescriptionTest, PendingSegmentAtTheEndIsNotCut) {
  EXPECT_EQ(computeDescription("<html><body>\n<p>" + std::string(300, 'x') + "\n", kWindows1252),
            std::string(300, 'x'));
}

TEST(ComputeDescriptionTest, CutNeverSplitsAUtf8Character) {
  // "a" and 150 two-byte characters: byte 140 continues a character.
  const std::string body = "<p>a" + repeated("\xC3\xA9", 150) + "</p>";
  // Characters start at the odd offsets 1, 3, 5 and so on, so the cut moves back from 140 to 139:
  // one byte for "a" and 69 pairs.
  EXPECT_EQ(description(body, kUtf8), "a" + repeated("\xC3\xA9", 69));
  // A Windows-1252 page has one byte per character: the cut stays at 140.
  EXPECT_EQ(description(body, kWindows1252).size(), 140u);
}

TEST(ComputeDescriptionTest, CutNeverSplitsAReferenceToACharacterThePageCannotHold) {
  // In a Latin-1 page "&#20013;" stands for one character; byte 140 falls inside one.
  const std::string body = "<p>ab" + repeated("&#20013;", 40) + "</p>";
  // Each reference is 8 bytes, the first at offset 2, so the eighteenth covers bytes 138 to 145.
  // The cut moves back from 140 to 138, which leaves 17 whole references.
  const std::string cut = description(body, page_encoding::named("iso-8859-1"));
  EXPECT_EQ(cut, "ab" + repeated("&#20013;", 17));
}

TEST(ComputeDescriptionTest, EveryReferenceDecodesInThePageEncoding) {
  struct Case {
    const char* entity;
    const char* windows1252;
    const char* utf8;
    const char* ascii;
  };
  const Case cases[] = {
      {"eacute", "\xE9", "\xC3\xA9", "&#233;"},
      {"egrave", "\xE8", "\xC3\xA8", "&#232;"},
      {"ccedil", "\xE7", "\xC3\xA7", "&#231;"},
      {"ugrave", "\xF9", "\xC3\xB9", "&#249;"},
      {"szlig", "\xDF", "\xC3\x9F", "&#223;"},
      {"auml", "\xE4", "\xC3\xA4", "&#228;"},
      {"Eacute", "\xC9", "\xC3\x89", "&#201;"},
      {"copy", "\xA9", "\xC2\xA9", "&#169;"},
      {"rsquo", "\x92", "\xE2\x80\x99", "&#8217;"},
      {"#223", "\xDF", "\xC3\x9F", "&#223;"},
      {"#xDF", "\xDF", "\xC3\x9F", "&#223;"},
      {"#20013", "&#20013;", "\xE4\xB8\xAD", "&#20013;"},
      {"amp", "&", "&", "&"},
      {"nbsp", " ", " ", " "},
      {"gt", ">", ">", ">"},
      {"nosuchname", " ", " ", " "},
  };
  const page_encoding ascii = page_encoding::named("us-ascii");
  for (const Case& c : cases) {
    // The brackets keep a reference that decodes to a blank, such as &nbsp; or an unknown name,
    // away from the ends, where trimming would remove it.
    const std::string body = std::string("<p>[&") + c.entity + ";]</p>";
    EXPECT_EQ(description(body, kWindows1252), std::string("[") + c.windows1252 + "]") << c.entity;
    EXPECT_EQ(description(body, kUtf8), std::string("[") + c.utf8 + "]") << c.entity;
    EXPECT_EQ(description(body, ascii), std::string("[") + c.ascii + "]") << c.entity;
  }
  // &lt; opens a tag in every encoding.
  EXPECT_EQ(description("<p>ab&lt;cd>e</p>", kUtf8), "ab");
  // German text keeps its words whole.
  EXPECT_EQ(description("<p>Gau&szlig;punkten zus&auml;tzliche f&uuml;r</p>", kUtf8),
            "Gau\xC3\x9Fpunkten zus\xC3\xA4tzliche f\xC3\xBCr");
}

// Line ends count as one character, as the text reads with LF line ends.
TEST(ComputeDescriptionTest, ACrLfPageGivesWhatItsLfCopyGives) {
  // The paragraph holds 410 characters, enough to be cut: the last blank up to 254 is at 248,
  // after "word36". Nine line ends come before it, so counting CR and LF separately would put that
  // blank at 257 and make the cut fall earlier.
  std::string lf = "<html>\n<body>\n<p>";
  for (int i = 0; i < 60; ++i) lf += "word" + std::to_string(i) + (i % 4 == 3 ? "\n" : " ");
  lf += "</p>\n</body>\n";
  std::string crlf;
  for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const text from_lf = computeDescription(lf, kWindows1252);
  // Without this check, two empty or short results would also compare equal and the cut would go
  // untested.
  ASSERT_GT(from_lf.length(), 150);
  EXPECT_EQ(computeDescription(crlf, kWindows1252).str(), from_lf.str());
}

TEST(ComputeDescriptionTest, TextOnTheBodyTagLineIsBodyText) {
  // A page written on one line, as minified pages are.
  EXPECT_EQ(computeDescription("<html><head><title>T</title></head><body class=\"x\"><p>One "
                               "line</p></body></html>\n",
                               kUtf8)
                .str(),
            "One line");
  // The text right after the tag is a segment of its own, ended by <p>, and wins as the longest:
  // 20 characters against 1.
  EXPECT_EQ(computeDescription("<body class=x>Tail of the tag line\n<p>x</p>\n", kUtf8).str(),
            "Tail of the tag line");
}

}  // namespace

namespace {

// At the default length of 40, a sentence end must leave at least 14 characters to be used, since
// a third of 40 is a little over 13.
std::string summary(const std::string& prose, size_t length = 40,
                    const page_encoding& encoding = kUtf8) {
  return summaryDescription(prose, page_characters(encoding), length).str();
}

TEST(SummaryDescriptionTest, CutsAtTheLastSentenceEndElseAtAWord) {
  struct Case {
    const char* what;
    std::string prose, description;
  };
  // Some results need counting. "Hi." leaves 3 characters, under a third of 40, so the cut falls
  // at a word instead. The ellipsis takes one of the 40 places, hence 39 x's before it. After
  // "2.7)." comes a lower-case letter, so no sentence ends there; the text is cut at that blank as
  // words, and the full stop already there makes the ellipsis needless.
  const Case cases[] = {
      {"what fits is taken whole", "Short text without an end", "Short text without an end"},
      {"exactly the length", std::string(40, 'a'), std::string(40, 'a')},
      {"the last sentence end within the length", "One two three. Four five six! Seven eight nine.",
       "One two three. Four five six!"},
      {"a closing quote or bracket goes with it", "He said \"one two three.\" Then more words came",
       "He said \"one two three.\""},
      {"an abbreviation followed by lower case ends no sentence",
       "Use a tool, e.g. sed. then check all of it",
       "Use a tool, e.g. sed. then check all\xE2\x80\xA6"},
      {"a sentence end too early leaves the words",
       "Hi. This sentence runs on and on and on and on",
       "Hi. This sentence runs on and on and\xE2\x80\xA6"},
      {"no sentence end: the last word, then the ellipsis",
       "A table in a relational database is much like a table on paper",
       "A table in a relational database is\xE2\x80\xA6"},
      {"no comma or colon before the ellipsis", "Words and words and more words, many, words here",
       "Words and words and more words, many\xE2\x80\xA6"},
      {"one long word is cut", std::string(50, 'x'), std::string(39, 'x') + "\xE2\x80\xA6"},
      {"what fits and ends in mid-sentence ends at its last sentence end",
       "The catalog holds the sequences. Some are in pg_class", "The catalog holds the sequences."},
      {"what fits and opens a list ends with the ellipsis",
       "The methods for users are these:", "The methods for users are these\xE2\x80\xA6"},
      {"words cut after a full stop need no ellipsis",
       "He runs it (see Section 2.7). pg_dump_writes_all_of_it_out",
       "He runs it (see Section 2.7)."},
      {"characters, not bytes", "\xC3\xA9\xC3\xA9\xC3\xA9 " + std::string(40, 'b'),
       "\xC3\xA9\xC3\xA9\xC3\xA9\xE2\x80\xA6"},
  };
  for (const Case& c : cases) EXPECT_EQ(summary(c.prose), c.description) << c.what;
}

// The ellipsis is one byte in Windows-1252 and a numeric reference in Latin-1, which lacks it. In
// the last check "&#233;" counts as one character, so the blank after it is at 20, within the 23;
// "bers." leaves only 5, less than a third.
TEST(SummaryDescriptionTest, TheEllipsisIsWrittenInThePageEncoding) {
  const std::string prose = "A table in a relational database is much like a table on paper";
  EXPECT_EQ(summary(prose, 40, kWindows1252), "A table in a relational database is\x85");
  EXPECT_EQ(summary(prose, 40, page_encoding::named("iso-8859-1")),
            "A table in a relational database is&#8230;");
  // The ";" of a reference to a character the page cannot hold is no punctuation to drop.
  EXPECT_EQ(summary("bers. For the clich&#233; question of what to buy", 23,
                    page_encoding::named("windows-1253")),
            "bers. For the clich&#233;\x85");
}

}  // namespace
