/*
 * Runs scanBody over small pages held in strings and compares the segments it hands to its
 * consumer under both values of ScanVariant. The table cases go through scan(), which flattens one
 * run of callbacks into a single string, so one comparison checks the order of the segments, the
 * places where they split and the hand-over at the end. That helper's consumer accepts each
 * segment and so lets the scan run on. The two tests at the end bring consumers that return false,
 * to pin down which variant heeds that answer.
 */
#include "headwriter/body_scanner.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/files.h"

namespace {

// The segments of one scan joined with "|"; the pending segment that a description scan hands
// over at its end is written "end:" followed by the segment.
std::string scan(const std::string& page, ScanVariant variant) {
  std::string result;
  // The encoding is fixed, so the table can expect single bytes such as \xE9, and a character
  // outside windows-1252 as a decimal reference: &#x4E2D; comes out as &#20013;, since 0x4E2D is
  // 20013.
  scanBody(page, variant, page_encoding::windows1252(), [&](std::string_view segment, bool final) {
    // No bar is written while the result is empty, so an empty segment at the very start leaves no
    // trace; a later one shows, as in "A||B".
    if (!result.empty()) result += "|";
    result += (final ? "end:" : "") + std::string(segment);
    return true;
  });
  return result;
}

struct ScanCase {
  const char* what;
  // A std::string rather than a C string, because one case holds a NUL byte and has to give its
  // length (20) for the bytes after it to count.
  std::string page;
  std::string description;  // segments of the description variant
  std::string keywords;     // segments of the keyword variant
};

// Found by GoogleTest through argument-dependent lookup; a failure then names the case instead of
// dumping the bytes of the structure.
void PrintTo(const ScanCase& c, std::ostream* out) {
  *out << c.what;
}

class ScanBodyTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScanBodyTest, DeliversTheSegmentsOfBothVariants) {
  const ScanCase& c = GetParam();
  // EXPECT rather than ASSERT, so a mismatch in this variant still lets the other one run on the
  // same page.
  EXPECT_EQ(scan(c.page, ScanVariant::joins_inline_tags), c.description) << c.what;
  EXPECT_EQ(scan(c.page, ScanVariant::splits_at_every_tag), c.keywords) << c.what;
}

// In each case the description ends with an "end:" entry, even an empty one, and the keywords have
// none, because only the description variant hands over its pending segment. For "He<b>llo</B>
// world<p>" and a line end, the first gives "Hello world" and then "end:" with the line feed, the
// second "He", "llo" and " world". The literals broken after \xA9 must stay broken: a hex escape
// takes in all hex digits that follow, so "\xA92004" would be read as one number.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScanBodyTest,
    ::testing::Values(
        ScanCase{"no body line: nothing but the empty pending segment",
                 "<html><head></head>\n<p>Text</p>\n</html>\n", "end:", ""},
        ScanCase{
            "text after the body tag on its line is used, text on the closing body line is not",
            "<body>Tag line\nKeep\n<p>\nmore\n</body>tail\nafter\n",
            "Tag line\nKeep\n|end:\nmore\n", "Tag line\nKeep\n"},
        ScanCase{"a page on one line: its text between the body tags",
                 "<html><head><title>T</title></head><body><p>A</p><p>B</p></body><p>C</p>\n",
                 "A|B|end:", "A|B"},
        ScanCase{"CR LF line ends read as LF, CR CR LF too",
                 "<body>\r\n<p>a\r\nb\r\r\nc\rd</p>\r\n", "a\nb\nc\rd|end:\n", "a\nb\nc\rd"},
        ScanCase{"an upper-case body tag is found", "<BODY class=x>\n<p>A</p>\n", "A|end:\n", "A"},
        ScanCase{"a body tag over two lines: the text after its > is used",
                 "<body\nclass='x'>After\n<p>Shown</p>\n</body>\n", "After\n|Shown|end:\n",
                 "After\n|Shown"},
        ScanCase{"a line holding a whole script element is left out, its neighbours are used",
                 "<body>\n<p>Before</p>\n<p>a <script>x()</script> b</p>\n<p>After</p>\n</body>\n",
                 "Before|\n|After|end:\n", "Before|\n|After"},
        ScanCase{"<SCRIPT> is a script only for the description variant",
                 "<body>\n<p>A</p>\n<SCRIPT>\ncode();\n</SCRIPT>\n<p>B</p>\n</body>\n",
                 "A|\n|B|end:\n", "A|\n|\ncode();\n|\n|B"},
        ScanCase{"<script> closed by </SCRIPT> keeps the keyword variant in script",
                 "<body>\n<script>\nx\n</SCRIPT>\n<p>Lost</p>\n<!-- /script -->\n<p>Kept</p>\n",
                 "Lost|\n|\n|Kept|end:\n", "Kept"},
        ScanCase{"server-side blocks leave out their lines whole",
                 "<body>\n<p>A</p><?php echo 1;\n$x = 2; ?> tail\n<p>B</p>\n<p>C</p><% x %>\n"
                 "<p>D</p>\n</body>\n",
                 "B|\n|D|end:\n", "B|\n|D"},
        ScanCase{"every reference decodes, &nbsp; and unknown ones give a blank",
                 "<body>\n<p>Caf&eacute; &copy;2004&#233;&nbsp;x&gt;y&nosuch;z</p>\n</body>\n",
                 "Caf\xE9 \xA9"
                 "2004\xE9 x>y z|end:\n",
                 "Caf\xE9 \xA9"
                 "2004\xE9 x>y z"},
        ScanCase{"a reference that begins with < opens a tag as &lt; does",
                 "<body>\n<p>a &nvlt;b> c</p>\n", "a | c|end:\n", "a | c"},
        ScanCase{"a decoded & is text", "<body>\n<p>AT&amp;T &amp;eacute;</p>\n",
                 "AT&T &eacute;|end:\n", "AT&T &eacute;"},
        ScanCase{"a character windows-1252 cannot hold stands as its reference",
                 "<body>\n<p>&#20013;&#x4E2D;</p>\n", "&#20013;&#20013;|end:\n",
                 "&#20013;&#20013;"},
        ScanCase{"a decoded < opens a tag, and &gt; inside it neither decodes nor closes",
                 "<body>\n<p>a &lt;b&gt; c> d</p>\n</body>\n", "a | d|end:\n", "a | d"},
        ScanCase{"an entity cut by the end of its line is lost",
                 "<body>\n<p>x &ea\ncute; y</p>\n</body>\n", "x cute; y|end:\n", "x cute; y"},
        ScanCase{"an & without ; swallows the rest of its line",
                 "<body>\n<p>a & b\nc</p>\n</body>\n", "a c|end:\n", "a c"},
        ScanCase{"inline tags vanish only in the description variant",
                 "<body>\nHe<b>llo</B> world<p>\n</body>\n", "Hello world|end:\n", "He|llo| world"},
        ScanCase{"<br> and <I> are inline tags too", "<body>\none<br>two<I>three</i><p>\n",
                 "onetwothree|end:\n", "one|two|three"},
        ScanCase{"an inline tag at the very end of a file without line end ends the segment",
                 "<body>\n<p>x</p>end<b>", "x|end|end:", "x|end"},
        ScanCase{"an inline tag followed by the line end does not", "<body>\n<p>x</p>end<b>\n",
                 "x|end:end\n", "x|end"},
        ScanCase{"tabs, blanks and line ends stay in the segments", "<body>\n<p>a\t b\nc  </p>\n",
                 "a\t b\nc  |end:\n", "a\t b\nc  "},
        ScanCase{"a tag spread over lines hides its attributes",
                 "<body>\n<p>a<img\nsrc='x'\nalt='y'>b</p>\n", "a|b|end:\n", "a|b"},
        ScanCase{"a segment runs on over a script line as if it were not there",
                 "<body>\n<p>a\n<script>x</script>\nb</p>\n", "a\nb|end:\n", "a\nb"},
        ScanCase{"a segment runs on over the rest of a line cut at a NUL byte",
                 std::string("<body>\n<p>a\0b\nc</p>\n", 20), "ac|end:\n", "ac"},
        ScanCase{"a line longer than one read is one text",
                 "<body>\n<p>" + std::string(70'000, 'x') + "</p>\n",
                 std::string(70'000, 'x') + "|end:\n", std::string(70'000, 'x')}));

// The refusal of "one" must hold back both "two" and the final pending segment, since either would
// be a second call and fail the expectations in the consumer.
TEST(ScanBodyConsumerTest, DescriptionConsumerStopsTheScan) {
  int calls = 0;
  scanBody("<body>\n<p>one</p><p>two</p>\n", ScanVariant::joins_inline_tags, page_encoding(),
           [&](std::string_view segment, bool final) {
             ++calls;
             EXPECT_EQ(segment, "one");
             EXPECT_FALSE(final);
             return false;
           });
  // Also guards against a scan that delivers nothing, in which case the expectations inside the
  // consumer would never run.
  EXPECT_EQ(calls, 1);
}

// The same page and the same refusal as in the test above, but here both paragraphs must arrive.
TEST(ScanBodyConsumerTest, KeywordConsumerCannotStopTheScan) {
  std::string seen;
  scanBody("<body>\n<p>one</p><p>two</p>\n", ScanVariant::splits_at_every_tag, page_encoding(),
           [&](std::string_view segment, bool) {
             // The bar follows each segment here, unlike in scan(), hence the one at the end of
             // the expected string.
             seen += std::string(segment) + "|";
             return false;
           });
  EXPECT_EQ(seen, "one|two|");
}

}  // namespace
