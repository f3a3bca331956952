/*
 * Checks the reading of a page's head on small literal pages, from the markup scan's marks through
 * the value of one attribute to the full reading with places, encoding and head end. Most tests
 * are tables of input and expected output, run in a loop that names the failing case. Two helpers
 * flatten a result into one string, so a single comparison covers content, order and count
 * together. Offsets are byte positions in the page literal, so an edit to a literal shifts the
 * numbers expected for it.
 */
#include "runtime/head_metas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/files.h"
#include "testsupport/blackbox.h"

namespace {

// "key=value|key=value" of the metas found.
std::string metas(const array& a) {
  std::string result;
  for (int32_t i = 0; i < a.size(); ++i) {
    if (i > 0) result += '|';
    // Nothing is escaped, so a value may itself hold "=": in "viewport=width=device-width" the key
    // ends at the first one.
    result += a.key_at(i).str() + "=" + a.value_at(i).printed().str();
  }
  return result;
}

// Each page is read by three routes, from a file, from loaded lines and from raw bytes, and
// compared with the same expected string, so the routes are also held equal to one another. A rule
// changed in one of them has to change in the others.
TEST(HeadMetas, ReadsTheMetasOfTheHead) {
  struct Case {
    const char* name;
    std::string page;
    // Empty when the page must give no meta at all; a meta found with an empty content would print
    // as "name=" instead.
    const char* expected;
  };
  // Blanks at line joins are the subtlest rule here. For "a", a line break and "   b", a tag that
  // closes on an ordinary head line gives "a b", because the line is trimmed and joined with one
  // blank. When </head> stands on that same line, the text before it keeps its three blanks and
  // the join adds one, which gives "a    b" with four. A repeated name keeps its first place in
  // the order but takes the last content: robots, author, robots gives "robots=two|author=A".
  const std::vector<Case> cases = {
      {"two metas on their own lines",
       "<html>\n<head>\n<meta name=\"description\" content=\"About us\">\n"
       "<meta name=\"keywords\" content=\"a, b\">\n</head>\n<body></body></html>\n",
       "description=About us|keywords=a, b"},
      {"a content written over two lines keeps its words apart",
       "<head>\n<meta name=\"d\" content=\"the\n   leader\">\n</head>\n", "d=the leader"},
      {"a tag split over two lines",
       "<head>\n  <meta name=\"author\"\n     content=\"Ann Lee\">\n</head>\n", "author=Ann Lee"},
      {"the same name twice keeps the first place and the second content",
       "<head>\n<meta name=\"robots\" content=\"one\">\n<meta name=\"author\" content=\"A\">\n"
       "<meta name=\"robots\" content=\"two\">\n</head>\n",
       "robots=two|author=A"},
      {"head written in capitals", "<HTML><HEAD>\n<META NAME='x' CONTENT='y'>\n</HEAD>\n", "x=y"},
      {"head opening with attributes",
       "<head prefix=\"og: http://ogp.me/ns# a>b\">\n<meta name=\"x\" content=\"y\">\n</head>\n",
       "x=y"},
      {"a header is no head", "<header>\n<meta name=\"x\" content=\"y\">\n</header>\n", ""},
      {"head on one line",
       "<html><head><meta name=\"a\" content=\"b\"><meta name=\"c\" content=\"d\"></head>"
       "<meta name=\"after\" content=\"z\">\n",
       "a=b|c=d"},
      {"unquoted values end at a blank",
       "<head><meta name=robots content=noindex><meta name=ProgId content=Word.Document>"
       "<meta name=author content=Ann></head>\n",
       "robots=noindex|ProgId=Word.Document|author=Ann"},
      {"attributes in any order, with any white space",
       "<head>\n<meta content=\"Microsoft Word 10\" name=\"Generator\">\n"
       "<meta xmlns:d=\"http://docbook.org/ns/docbook\" name=\"generator\" "
       "content=\"publican v4.3.2\" />\n<meta     name=\"language\"\tcontent = 'fr'>\n"
       "<meta data-name=\"no\" content=\"a name b\" name=\"real\">\n</head>\n",
       "Generator=Microsoft Word 10|generator=publican v4.3.2|language=fr|real=a name b"},
      {"references are decoded (an ASCII page: into windows-1252), and quotes kept",
       "<head><meta name=\"a\" content=\"AT&amp;T &quot;Labs&quot; &lt;b&gt;\">"
       "<meta name=\"b\" content='say \"hi\"'><meta name=\"c\" content=\"Gau&szlig;punkten "
       "&#xE4; &#228\"></head>\n",
       "a=AT&T \"Labs\" <b>|b=say \"hi\"|c=Gau\xDFpunkten \xE4 \xE4"},
      {"a blank that opens a value is kept",
       "<head><meta name=\"date-revision\" content=\" 5-Mar-2021\"></head>\n",
       "date-revision= 5-Mar-2021"},
      {"no closing head: the rest of the file counts",
       "<head>\n<title>t</title>\n"
       "<body><meta name=\"late\" content=\"v\">\n",
       "late=v"},
      {"lines before the head are ignored",
       "<meta name=\"early\" content=\"e\">\n<head>\n</head>\n", ""},
      {"a meta without a name is skipped",
       "<head>\n<meta http-equiv=\"refresh\" content=\"5\">\n<meta charset=\"utf-8\">\n"
       "<meta content=\"empty\" name=\"\">\n</head>\n",
       ""},
      {"a > inside a quoted value stays in it",
       "<head>\n<meta name=\"d\" content=\"a > b\">\n</head>\n", "d=a > b"},
      {"a > ends an unquoted value and the tag", "<head>\n<meta name=d content=a>b>\n</head>\n",
       "d=a"},
      {"a quoted value runs over lines to its quote",
       "<head>\n<meta name=\"d\" content=\"a > b\n c\">\n</head>\n", "d=a > b c"},
      {"a quoted value holds tags and </head>",
       "<head>\n<meta name=\"d\" content=\"<b>x</b> </head> y\">\n</head>\n",
       "d=<b>x</b> </head> y"},
      {"a quote that no blank or > follows is left open: the line's rule holds",
       "<head>\n<meta name=\"d\" content=\"a > b\n<meta name=\"e\" content=\"f\">\n</head>\n",
       "d=a |e=f"},
      {"a title and a style hold no comment and no tag",
       "<head>\n<title>a <!-- b</title><style>p { content: \"<meta name=x>\" }</style>\n"
       "<meta name=\"a\" content=\"b\">\n</head>\n",
       "a=b"},
      {"a quote left open before the next tag does not swallow it",
       "<head>\n<meta name='description\" content=\"Walks\"><meta name='keywords' "
       "content='a, b'>\n</head>\n",
       "description=Walks|keywords=a, b"},
      {"a meta in a comment is no meta",
       "<head>\n<!-- old: <meta name=\"robots\" (removed) -->\n"
       "<meta name=\"a\" content=\"b\">\n</head>\n",
       "a=b"},
      {"a comment over several lines",
       "<head>\n<!--\n<meta name=\"x\" content=\"y\">\n-->\n<meta name=\"a\" content=\"b\">\n"
       "</head>\n",
       "a=b"},
      {"an empty comment", "<head>\n<!-->\n<meta name=\"a\" content=\"b\">\n</head>\n", "a=b"},
      {"a comment left open hides the rest",
       "<head>\n<!-- <meta name=\"a\" content=\"b\">\n</head>\n", ""},
      {"a meta written by a script is no meta",
       "<head>\n<SCRIPT type=\"text/javascript\">\ndocument.write('<meta name=\"viewport\" "
       "content=\"width=' + w + '\">');\n</SCRIPT>\n<meta name=\"a\" content=\"b\">\n</head>\n",
       "a=b"},
      {"a tag whose name begins with script opens no script",
       "<head>\n<scripts>\n<meta name=\"a\" content=\"b\">\n</head>\n", "a=b"},
      {"</head> in a comment or a script does not end the head",
       "<head>\n<!-- </head> --><script>s = '</head>';</script>\n"
       "<meta name=\"a\" content=\"b\">\n</head>\n",
       "a=b"},
      {"<head> in a comment does not start the head",
       "<!-- <head> -->\n<meta name=\"early\" content=\"e\">\n<head>\n"
       "<meta name=\"a\" content=\"b\">\n</head>\n",
       "a=b"},
      {"names keep their case",
       "<head>\n<meta name=\"Author\" content=\"A\">\n"
       "<meta name=\"author\" content=\"B\">\n</head>\n",
       "Author=A|author=B"},
      {"a tag without its closing >", "<head>\n<meta name=\"x\" content=\"y\"\n", ""},
      {"the text before </head> is kept untrimmed",
       "<head>\n<meta name=\"x\" content=\"a\n   b\"></head>\n", "x=a    b"},
      {"other head lines are trimmed and joined with one blank",
       "<head>\n<meta name=\"x\" content=\"a\n   b\">\n</head>\n", "x=a b"},
      {"a numeric name",
       "<head>\n<meta name=\"0\" content=\"zero\">\n<meta name=\"1\" content=\"one\">"
       "\n</head>\n",
       "0=zero|1=one"},
      {"CR LF lines", "<head>\r\n<meta name=\"x\"\r\ncontent=\"y\">\r\n</head>\r\n", "x=y"},
      {"empty page", "", ""},
  };
  blackbox::ScratchDir dir;
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    const std::string name = "page" + std::to_string(i) + ".html";
    dir.write(name, cases[i].page);
    // The path built by dir / name is a temporary that lives until the end of the full expression,
    // so its c_str() is good for this call but must not be kept in a variable for later use.
    EXPECT_EQ(metas(head_metas((dir / name).c_str())), cases[i].expected);
    EXPECT_EQ(metas(head_metas_of_lines(lines_from_bytes(cases[i].page))), cases[i].expected);
    EXPECT_EQ(metas(head_metas_of_bytes(cases[i].page)), cases[i].expected);
  }
}

// A file that cannot be read as a page gives an empty array, the same result as a page without
// metas, so a caller cannot tell the two apart by size. The huge page at the end is the
// counterpart: size alone must not make the reader drop a tag.
TEST(HeadMetas, BadInputGivesAnEmptyResult) {
  blackbox::ScratchDir dir;
  // Writing a file below "sub" makes "sub" a directory, which is then handed to the reader as if
  // it were a page.
  dir.write("sub/x", "");
  std::string binary;
  // The product stays within int, as 199,999 * 7919 is about 1.58 billion. Each byte is 138 more
  // than the one before, modulo 251, so the bytes run through 0 to 250, NUL included. A "<" (60)
  // is thus followed by 198 and not by "h", which is why no "<head>" can turn up by chance.
  for (int i = 0; i < 200'000; ++i) binary += static_cast<char>(i * 7919 % 251);
  dir.write("binary", binary);
  const char nul_page[] = "<head>\0<meta name=\"x\" content=\"y\">\n</head>";
  // The length is passed because a string built from the bare pointer would stop at the NUL, after
  // the six bytes of "<head>". sizeof counts the whole array, and the 1 taken off is the
  // terminator that the compiler adds.
  dir.write("nul", std::string(nul_page, sizeof nul_page - 1));
  dir.write("huge", "<head><meta name=\"a\" content=\"" + std::string(3'000'000, 'v') + "\">");
  EXPECT_EQ(head_metas((dir / "missing").c_str()).size(), 0);
  EXPECT_EQ(head_metas((dir / "sub").c_str()).size(), 0);
  EXPECT_EQ(head_metas("").size(), 0);
  EXPECT_EQ(metas(head_metas((dir / "nul").c_str())), "");    // the NUL ends that line
  EXPECT_EQ(head_metas((dir / "binary").c_str()).size(), 0);  // bytes without a "<head>"
  // A tag longer than one line buffer is still one tag, since the head's lines are joined.
  const array huge = head_metas((dir / "huge").c_str());
  // Stops the test here when the entry is absent, since the content looked up next would mean
  // nothing.
  ASSERT_EQ(huge.size(), 1);
  const std::string content = huge.get("a").to_text().str();
  EXPECT_EQ(content, std::string(3'000'000, 'v'));  // its pieces are joined as they stood
}

// An attribute that is absent, one without a value and one with an empty value all give "", so the
// result alone does not tell whether the attribute is there.
TEST(HeadMetas, AttributeValue) {
  struct Case {
    const char* tag;
    const char* name;
    const char* expected;
  };
  // A quoted value ends at its quote and may hold ">", blanks and the other kind of quote: "a > b"
  // comes back whole. An unquoted one ends at a blank or ">", so content=a>b gives "a", while a
  // quote inside it is ordinary, as in it's. The name must match a whole attribute name outside
  // values: neither data-name nor the word name inside a content counts.
  const std::vector<Case> cases = {
      {"<meta name=\"robots\" content=\"x\">", "name", "robots"},
      {"<meta NAME='robots' content='x'>", "name", "robots"},
      {"<meta name=robots>", "name", "robots"},
      {"<meta name = \" ' robots\">", "name", " ' robots"},
      {"<meta name=\"\">", "name", ""},
      {"<meta content=\"x\">", "name", ""},
      {"<meta content=\"a name b\" name=\"real\">", "name", "real"},
      {"<meta data-name=\"a\" name=\"b\">", "name", "b"},
      {"<meta name=\"a\" name=\"b\">", "name", "a"},  // the first attribute of a name counts
      {"<meta name=a b c content=d>", "name", "a"},
      {"<meta name=robots content=noindex>", "content", "noindex"},
      {"<meta\nname\n=\n\"a\"\n>", "name", "a"},
      {"<meta name=\"a\"content=\"b\">", "content", "b"},
      {"<meta name=\"a&amp;b\">", "name", "a&amp;b"},  // as written: nothing decoded
      {"<meta name>", "name", ""},
      {"<meta name=\"x\" content=\"one 'two'\">", "content", "one 'two'"},
      {"<meta name='x' content='say \"hi\"'>", "content", "say \"hi\""},
      {"<meta name=x content=it's>", "content", "it's"},
      {"<meta name=\"x\" content=", "content", ""},
      {"<meta name=\"x\" content=\"open", "content", "open"},
      {"<meta name=\"x\" content=\"a > b\">", "content", "a > b"},
      {"<meta name=\"x\" content=\"open>", "content", "open"},  // not the tag's own ">"
      {"<meta name=x content=a>b>", "content", "a"},
      {"<meta name=\tx>", "name", "x"},
      {"<meta name='description\" content=\"Walks\">", "name", "description"},  // a quote left open
      {"", "name", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    EXPECT_EQ(attribute_value(c.tag, c.name).str(), c.expected);
  }
}

// The marks of `page` as "kind@position".
std::string marks(const std::string& page) {
  // Indexed by the numeric value of markup_scan::mark, so the order must follow that enumeration.
  // A new mark needs its name at the same place here; without it, later names shift or the lookup
  // runs past the array.
  static const char* const kNames[] = {"none", "head_start", "head_end", "meta", "tag_end", "link"};
  std::string result;
  markup_scan scan(page);
  // Each search resumes at the end of the mark before, so one mark is not reported twice, and the
  // mark none ends the loop.
  for (markup_scan::found f = scan.next(0); f.what != markup_scan::mark::none;
       f = scan.next(f.end)) {
    if (!result.empty()) result += ' ';
    result += std::string(kNames[static_cast<int>(f.what)]) + "@" + std::to_string(f.at);
  }
  return result;
}

// Positions count from the start of the page, also through skipped parts. In the script case, the
// opening tag takes 8 bytes, the quoted text 8 and the closing tag 9, so the first mark is
// meta@25, and its ">" gives tag_end@30.
TEST(MarkupScan, FindsTheMarksOutsideCommentsScriptsAndTags) {
  struct Case {
    const char* what;
    std::string page;
    const char* expected;
  };
  // A meta tag gives two marks, one at its "<" and one at the ">" that ends it. When the page
  // stops first, as in <meta name="a>", the meta mark stands alone, so a reader of marks must not
  // count on a tag_end after each meta. In the case of the quote left open before "<", the quote
  // at 11 is not closed by the one at 25, and the first tag ends at 13.
  const std::vector<Case> cases = {
      {"head and meta marks", "<head><meta name=a></head>",
       "head_start@0 meta@6 tag_end@18 head_end@19"},
      {"any letter case", "<HEAD><Meta></HeAd>", "head_start@0 meta@6 tag_end@11 head_end@12"},
      {"a head tag with attributes is one mark", "<head lang=\"a>b\"><meta>",
       "head_start@0 meta@17 tag_end@22"},
      {"a header is no head", "<header><meta>", "meta@8 tag_end@13"},
      {"a comment", "<!-- <meta> </head> --><meta>", "meta@23 tag_end@28"},
      {"a comment over lines", "<!--\n<meta>\n--><meta>", "meta@15 tag_end@20"},
      {"an empty comment", "<!--><meta>", "meta@5 tag_end@10"},
      {"another empty comment", "<!---><meta>", "meta@6 tag_end@11"},
      {"a comment left open", "<!-- <meta>\n</head>\n", ""},
      {"a script", "<script>'<meta>'</script><meta>", "meta@25 tag_end@30"},
      {"a script with attributes, in capitals", "<SCRIPT src=x>\n</head>\n</Script>\n</head>",
       "head_end@33"},
      {"a script opening cut off", "<script", ""},
      {"no script", "<scripts><meta>", "meta@9 tag_end@14"},
      {"a quoted > is in the tag", "<meta content=\"a>b\">", "meta@0 tag_end@19"},
      {"a single-quoted one too", "<meta content = 'a>b'>", "meta@0 tag_end@21"},
      {"a quote closes over lines", "<meta content=\"a>b\n\">", "meta@0 tag_end@20"},
      {"a title holds no mark", "<title><meta></title><meta>", "meta@21 tag_end@26"},
      {"a quote left open before a <", "<meta name='x><meta name='y'>",
       "meta@0 tag_end@13 meta@14 tag_end@28"},
      {"a quote inside an unquoted value is ordinary", "<meta name=it's content=x><meta>",
       "meta@0 tag_end@25 meta@26 tag_end@31"},
      {"a quote in an attribute name is ordinary", "<meta a\"b>c\"><meta>",
       "meta@0 tag_end@9 meta@13 tag_end@18"},
      {"a tag over lines, its value on the next", "<meta name=\n\"a>b\"\n>", "meta@0 tag_end@18"},
      {"a comment opening inside a tag is none", "<meta c=<!--></head>",
       "meta@0 tag_end@12 head_end@13"},
      {"a tag without its end", "<meta name=\"a>\"", "meta@0"},
      {"a link is marked, its end is not", "<link rel=a><linked><meta>",
       "link@0 meta@20 tag_end@25"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(marks(c.page), c.expected);
  }
}

// What the rewrite needs: each named tag with its own content and its place, and the head's end.
TEST(ReadHead, GivesEachNamedTagWithItsPlace) {
  // The name viewport comes twice, once quoted and once not, with a nameless charset tag between.
  // This sets the list of tags, which keeps both, against the dictionary, which merges them.
  const std::string page =
      "<html><head>\n<meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\">\n"
      "<meta charset=\"utf-8\">\n<meta name=viewport content=width=device-width>\n</head>\n";
  const head_reading head = read_head(page, page_encoding());
  ASSERT_EQ(head.tags.size(), 2u);
  EXPECT_EQ(head.tags[0].content, "width=device-width, initial-scale=1.0");
  // start is the offset of "<" and end is one past ">", so end - start is the length of the whole
  // tag as written.
  EXPECT_EQ(page.substr(head.tags[0].start, head.tags[0].end - head.tags[0].start),
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\">");
  // Only the first "=" parts the attribute from its value; an unquoted value may hold more of
  // them.
  EXPECT_EQ(head.tags[1].content, "width=device-width");
  EXPECT_EQ(page.substr(head.tags[1].start, head.tags[1].end - head.tags[1].start),
            "<meta name=viewport content=width=device-width>");
  EXPECT_EQ(head.head_end, page.find("</head>"));
  EXPECT_FALSE(head.head_end_swallowed);
  // A "</head>" before the head tag does not end the head; without a head tag, the first one is
  // where new tags would go.
  EXPECT_EQ(read_head("</head><head><meta name=a content=b>", page_encoding()).head_end,
            std::string_view::npos);
  // With a </head> at 3 and another later, the first is reported.
  EXPECT_EQ(read_head("<p></head><p></head>", page_encoding()).head_end, 3u);
  // The dictionary: one entry, the last content.
  EXPECT_EQ(metas(head.metas), "viewport=width=device-width");
}

// What the cards of a page need: the metas named by a property, a refresh and the canonical link.
TEST(ReadHead, GivesPropertyMetasARefreshAndTheCanonicalLink) {
  // Beside the tags that count stand near misses: a canonical link inside a comment, a stylesheet
  // link, and a second canonical link that must not replace the first. The rel value "Canonical
  // next" shows that one word of the list is enough, in any letter case.
  const std::string page =
      "<head><meta property=\"og:title\" content=\"A &amp; B\">"
      "<meta name=\"og:type\" property=\"x\" content=\"website\"><!-- <link rel=canonical "
      "href=c.html> --><link rel=\"stylesheet\" href=\"s.css\">"
      "<link REL=\"Canonical next\" href='https://e.org/a&amp;b.html'><link rel=canonical href=d>"
      "<meta http-equiv=\"Refresh\" content=\"0; url=b.html\"></head>";
  const head_reading head = read_head(page, page_encoding());
  ASSERT_EQ(head.property_tags.size(), 1u);
  EXPECT_EQ(head.property_tags[0].name, "og:title");
  EXPECT_EQ(head.property_tags[0].content, "A & B");
  ASSERT_EQ(head.tags.size(), 1u);  // a tag with a name is a named tag
  EXPECT_EQ(head.tags[0].name, "og:type");
  EXPECT_TRUE(head.refreshes);
  // The href is given decoded, with "&" for "&amp;", whereas start and end below still mark the
  // tag as it is written in the page.
  EXPECT_EQ(head.canonical.href, "https://e.org/a&b.html");
  EXPECT_EQ(page.substr(head.canonical.start, head.canonical.end - head.canonical.start),
            "<link REL=\"Canonical next\" href='https://e.org/a&amp;b.html'>");
  // Metas named only by a property stay out of the dictionary: og:title is missing from it.
  EXPECT_EQ(metas(head.metas), "og:type=website");

  // A canonical link whose href quote nothing closes is not taken, and "refreshed" does not pass
  // for "refresh". A start of npos is the sign that there is no canonical link.
  const head_reading none =
      read_head("<head><link rel=\"canonical\" href=\"x></head><meta http-equiv=refreshed></head>",
                page_encoding());
  EXPECT_EQ(none.canonical.start, std::string_view::npos);
  EXPECT_FALSE(none.refreshes);
  EXPECT_TRUE(none.property_tags.empty());
  // A canonical link at the end of a head without its end.
  EXPECT_EQ(read_head("<head><link rel=canonical href=y>", page_encoding()).canonical.href, "y");
}

// The same references give different bytes according to the encoding passed in, so a content can
// be put back into its page without a change of encoding.
TEST(ReadHead, DecodesIntoThePageEncoding) {
  const std::string page = "<head><meta name=\"d\" content=\"f&uuml;r &#20013;\"></head>";
  // The default encoding writes UTF-8: &uuml; becomes C3 BC, and 20013, which is 4E2D in
  // hexadecimal, becomes E4 B8 AD.
  EXPECT_EQ(read_head(page, page_encoding()).tags.at(0).content, "f\xC3\xBCr \xE4\xB8\xAD");
  // In iso-8859-1, &uuml; is the single byte FC. The other character has no byte there, so its
  // reference stays as written rather than being lost or replaced.
  EXPECT_EQ(read_head(page, page_encoding::named("iso-8859-1")).tags.at(0).content,
            "f\xFCr &#20013;");
  // Here no encoding is passed in; the page's own charset tag decides it.
  EXPECT_EQ(metas(head_metas_of_bytes("<head><meta charset=latin1><meta name=\"d\" "
                                      "content=\"f&uuml;r\"></head>")),
            "d=f\xFCr");
}

// The flag is set when a meta tag that lacks its proper end takes in the </head>. It stays false
// when the quoted value that holds </head> does close, and when the page has no </head> to take
// in.
TEST(ReadHead, TellsAMetaTagThatRunsPastTheHeadEnd) {
  struct Case {
    const char* what;
    std::string page;
    bool swallowed;
  };
  // In the page with content=a,b the next ">" after the value is the one of </head>, so the head's
  // end tag falls inside the meta tag. With content=a</head> the unquoted value runs on to that
  // same ">", with the same outcome.
  const Case cases[] = {
      {"a quote left open, closed only in the body",
       "<head>\n<meta name=\"description\" content=\"Walks>\n<title>T</title>\n</head>\n"
       "<body>\n<p class=\"intro\">Hello</p>\n</body>\n",
       true},
      {"a quote left open that nothing closes",
       "<head>\n<meta name=\"description\" content=\"Walks>\n</head>\n<body>\n</body>\n", true},
      {"a quote left open, closed before </head>",
       "<head>\n<meta name='author\" content=\"Ann\">\n<meta name='robots' content='none'>\n"
       "</head>\n",
       false},
      {"a quote left open in a page without </head>",
       "<head>\n<meta name=\"description\" content=\"Walks>\n<body>\n</body>\n", false},
      {"quotes that close", "<head>\n<meta name=\"a\" content=\"b\">\n</head>\n<p \"x\">\n", false},
      {"a meta tag that no > ends before </head>",
       "<head>\n<meta name=keywords content=a,b\n</head>\n<body>\n</body>\n", true},
      {"an unquoted value that holds </head>",
       "<head>\n<meta name=keywords content=a</head>\n<body>\n</body>\n", true},
      {"a quoted value may hold </head>",
       "<head>\n<meta name=\"d\" content=\"<b>x</b> </head> y\">\n</head>\n", false},
  };
  for (const Case& c : cases) {
    const head_reading head = read_head(c.page, page_encoding());
    EXPECT_EQ(head.head_end_swallowed, c.swallowed) << c.what;
  }
}

}  // namespace
