/*
 * Checks the scan of pages for links, references and anchors, and the reading of a page from disk,
 * on tables of small pages and on generated ones. Two helpers turn scan results into vectors of
 * strings, so that one comparison covers the count, order and spelling of what was found. The
 * table loops put the row in a trace, which tells a failing row from its neighbours. Tests that
 * need a file write it to a scratch folder, read it back with readPageText and, where links
 * matter, pass the joined text on to scanLinks.
 */
#include "sitehelpers/links.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "runtime/files.h"
#include "testsupport/blackbox.h"

namespace {

// Keeps page order and duplicates: links to 1.html, 2.html and 1.html again must give three
// strings, since scanLinks drops no repeats.
std::vector<std::string> values(const array& a) {
  std::vector<std::string> result;
  for (int32_t i = 0; i < a.size(); ++i) result.push_back(a.value_at(i).to_text().str());
  return result;
}

using Links = std::vector<std::string>;

TEST(Links, EveryHrefAndSrcOfEveryTagInPageOrder) {
  struct Case {
    const char* name;
    const char* page;
    Links links;
  };
  // The expected values depend on where a value ends. Unquoted, it runs to a blank or >, so
  // src=b.gif/> gives "b.gif/" with the slash. Quoted, it runs to the same kind of quote, so
  // it's.html stays whole in double quotes, and 'open.html without a closing quote gives nothing.
  // A line end inside a value goes together with the blanks before it: pa, two blanks, CR LF,
  // ge.html becomes page.html.
  const std::vector<Case> cases = {
      {"a quoted href", "<a href='news.html'>", {"news.html"}},
      {"src and href in page order", "<img src='a.gif'><a href='b.html'>", {"a.gif", "b.html"}},
      {"both of one tag", "<img src='a.gif' href='b.html'>", {"a.gif", "b.html"}},
      {"a script's src",
       "<script src=\"tail.js\"></script><a href='b.html'>",
       {"tail.js", "b.html"}},
      {"hrefs in order",
       "<a href=\"1.html\"><a href=\"2.html\"><a href=\"1.html\">",
       {"1.html", "2.html", "1.html"}},
      {"empty and # values", "<a href='#top'><a href=''><a href=\"\"><a href>x", {}},
      {"blanks and line breaks around the =",
       "<a href = 'x.html'><a\nhref=\n\t'y.html'>",
       {"x.html", "y.html"}},
      {"names only as attributes", "<a xhref='x.html'><img data-src='d.gif'>", {}},
      {"text inside another attribute",
       "<a onclick=\"location.href='mai'+'lto:'\" title='src=t.gif' href='b.html'>",
       {"b.html"}},
      {"text outside a tag", "location.href='a.html'; a < b href='b.html'", {}},
      {"text that shows a tag", "&lt;a href=\"x.html\"&gt;", {}},
      {"an end tag has no links", "</a href='x.html'>", {}},
      {"a comment, a script and a style",
       "<!-- <a href='c.html'> --><script>document.write('<a href=\"s.html\">')</script>"
       "<style>a { background: url(src='i.gif') }</style><a href='a.html'>",
       {"a.html"}},
      {"a declaration and an instruction",
       "<!DOCTYPE html><?xml version='1.0'?><a href=a.html>",
       {"a.html"}},
      {"a quoted > stays in the tag", "<a title=\"x > y\" href='q.html'>", {"q.html"}},
      {"an unquoted value ends at a blank or >",
       "<a href=a.html title='x'><a href=b.html>",
       {"a.html", "b.html"}},
      {"a quoted value runs to its own quote",
       "<a href=\"it's.html\"><a href='say \"hi\".html'>",
       {"it's.html", "say \"hi\".html"}},
      {"a self-closing tag", "<img src=\"a.gif\"/><img src=b.gif/>", {"a.gif", "b.gif/"}},
      {"blanks inside quotes are trimmed", "<a href=\"  spaced.html  \">", {"spaced.html"}},
      {"a value the page ends before its quote", "<a href='b.html'><a href='open.html", {"b.html"}},
      {"href at the very end", "<a href=", {}},
      {"no link", "<p>plain text</p>", {}},
      {"empty page", "", {}},
      {"names in any case, values as written",
       "<A HREF='News.html'><a Href=\"INDEX.HTM\"><IMG SRC='Logo.GIF'><SCRIPT SRC=T.js></SCRIPT>",
       {"News.html", "INDEX.HTM", "Logo.GIF", "T.js"}},
      {"a value broken over two lines", "<a href='pa  \r\nge.html'>", {"page.html"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(values(scanLinks(c.page)), c.links);
  }
}

// Each value as "use name value@offset", use being L, R, A or D.
std::vector<std::string> attributesOf(std::string_view page, unsigned uses) {
  std::vector<std::string> found;
  forEachAttribute(page, uses, [&](const PageAttribute& a) {
    const char* use = a.use == kLink        ? "L"
                      : a.use == kReference ? "R"
                      : a.use == kAnchor    ? "A"
                                            : "D";
    found.push_back(std::string(use) + " " + std::string(a.name) + " " + std::string(a.value) +
                    "@" + std::to_string(a.offset));
  });
  return found;
}

TEST(Links, ReferencesAndAnchorsBesideTheLinks) {
  struct Case {
    const char* name;
    const char* page;
    std::vector<std::string> found;
  };
  // Offsets count bytes from 0. In the first row the tag up to the opening quote takes bytes 0 to
  // 12, so a.png is at 13; "a.png 1x, " is 10 bytes long, which puts b.png at 23. Neither the
  // comma in (x, y) nor the one inside d,e.png ends a candidate. Names come back in lower case,
  // but anchor values keep their blanks: ' Intro' is found at 8, the blank itself. The empty id at
  // 7 points to its closing quote.
  const std::vector<Case> cases = {
      {"srcset candidates, descriptors passed over",
       "<img srcset=\"a.png 1x, b.png (x, y) 2x,c.png,, d,e.png\">",
       {"R srcset a.png@13", "R srcset b.png@23", "R srcset c.png@39", "R srcset d,e.png@47"}},
      {"a srcset over lines, and one of one address",
       "<source SrcSet='\n  a.png,\n  b.png 2x'><img srcset=x.png>",
       {"R srcset a.png@19", "R srcset b.png@28", "R srcset x.png@50"}},
      {"data of an object only, poster of any tag",
       "<object data='o.svg'></object><div data='d.txt'><video poster=p.jpg src=v.mp4>",
       {"R data o.svg@14", "R poster p.jpg@62", "L src v.mp4@72"}},
      {"a form's target is no reference", "<form action='send.php'>", {}},
      {"fragments are given, empty values are not",
       "<a href='#top'><a href=''><img srcset=''>",
       {"L href #top@9"}},
      {"anchors as written: id of any tag, name of <a> only",
       "<h2 ID=' Intro'><A name=x&amp;y><input name=q><p id>",
       {"A id  Intro@8", "A name x&amp;y@24"}},
      {"an empty id is an anchor too", "<p id=''>", {"A id @7"}},
      {"a redirect: http-equiv of <meta> only",
       "<META HTTP-EQUIV=Refresh content='0;URL=b.html'><p http-equiv=x>",
       {"D http-equiv Refresh@17"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(attributesOf(c.page, kLink | kReference | kAnchor | kRedirect), c.found);
  }
  // Only the uses asked for; a crawl asks for links alone.
  const char* page = "<a id=t href='a.html'><img srcset='b.png'>";
  // The page offers three uses, and each call must give only what its mask names: the link at 14,
  // then the anchor at 6. The srcset must not appear in either.
  EXPECT_EQ(attributesOf(page, kLink), std::vector<std::string>{"L href a.html@14"});
  EXPECT_EQ(attributesOf(page, kAnchor), std::vector<std::string>{"A id t@6"});
  EXPECT_EQ(values(scanLinks(page)), Links{"a.html"});
}

TEST(Links, ANulByteEndsAValue) {
  using namespace std::string_literals;
  // The s suffix makes a std::string of the literal's full length; a plain literal would end the
  // page at its first NUL. The first value is cut to a.html, the second starts with the NUL and is
  // dropped as empty, and the scan still reaches c.html.
  const std::string page = "<a href='a.html\0x'><a href='\0b.html'><a href=c.html>"s;
  EXPECT_EQ(values(scanLinks(page)), (Links{"a.html", "c.html"}));
}

TEST(Links, ReadAttributeValue) {
  struct Case {
    const char* page_text;
    size_t start;
    const char* expected;
  };
  // `start` is the offset just behind the attribute's name, 4 for href and 3 for src. No =,
  // nothing after it, or a start beyond the text (99 in 5 bytes) gives an empty value. Only the
  // outer quotes are taken off, so "'a'" keeps its inner pair.
  const std::vector<Case> cases = {
      {"href='a.html'>", 4, "a.html"},
      {"href = \"a.html\"", 4, "a.html"},
      {"src=\"'a'\"", 3, "'a'"},
      {"href=A.HTML>", 4, "A.HTML"},
      {"href=A.HTML title=x", 4, "A.HTML"},
      {"href=' Sub/A b.html '", 4, "Sub/A b.html"},
      {"href", 4, ""},
      {"href x", 4, ""},
      {"href=", 4, ""},
      {"href=", 99, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.page_text << " at " << c.start);
    EXPECT_EQ(readAttributeValue(c.page_text, c.start), c.expected);
  }
}

TEST(Links, PageTextIsTheLinesRightTrimmedAndJoined) {
  struct Case {
    const char* name;
    std::string page;
    const char* text;
  };
  // `page` is a std::string for the sake of the row with a NUL, whose length of 8 is given by
  // hand: ab, NUL, cd, line feed, ef. The first line ends at the NUL as ab, cd is lost, and ef
  // follows directly, which makes abef.
  const std::vector<Case> cases = {
      {"letter case kept, line ends dropped", "<A HREF='News.html'>\r\nNext Line  \n",
       "<A HREF='News.html'>Next Line"},
      {"a value broken over two lines", "<a href='pa  \nge.html'>\n", "<a href='page.html'>"},
      {"leading blanks stay", "a\n   b\n", "a   b"},
      {"a NUL ends its line", std::string("ab\0cd\nef", 8), "abef"},
      {"form feed is not trimmed", "x\f\n", "x\f"},
      {"no final line end", "last", "last"},
      {"bytes above 127 unchanged", "\xC9T\xC9\n", "\xC9T\xC9"},
  };
  blackbox::ScratchDir dir;
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    // The file number is the row's index, and the two checks after the loop read page0.html and
    // page1.html again, so the first two rows must stay in place.
    const std::string file = "page" + std::to_string(i) + ".html";
    dir.write(file, cases[i].page);
    EXPECT_EQ(readPageText(text(dir / file)).str(), cases[i].text);
  }
  EXPECT_EQ(values(scanLinks(readPageText(text(dir / "page0.html")).view())), Links{"News.html"});
  EXPECT_EQ(values(scanLinks(readPageText(text(dir / "page1.html")).view())), Links{"page.html"});
}

TEST(Links, PageTextIsThatOfTheLoadedLinesOnGeneratedPages) {
  std::mt19937 random(5);
  // The length 14 has to be given because the last byte is a NUL. The line feed is listed twice,
  // which doubles its share to 2 in 14.
  const std::string alphabet("aB <>=\t\r\n\n\v\f\xE9\0", 14);
  blackbox::ScratchDir dir;
  for (int round = 0; round < 60; ++round) {
    std::string bytes;
    // About one page in four has 200,000 steps, where a chance of 1 in 50,000 gives some four long
    // runs; the others have 0 to 299, so an empty page can come up too.
    const size_t length = random() % 4 == 0 ? 200'000 : random() % 300;
    for (size_t i = 0; i < length; ++i) {
      // Now and then a run longer than a line buffer, so that lines come in pieces.
      if (random() % 50'000 == 0) bytes += std::string(70'000, 'X');
      bytes += alphabet[random() % alphabet.size()];
    }
    SCOPED_TRACE(round);
    // The rule, step by step: each loaded line right-trimmed, then joined.
    const array lines = lines_from_bytes(bytes);
    text expected;
    for (int32_t i = 0; i < lines.size(); ++i) expected += lines.value_at(i).to_text().rtrim();
    dir.write("gen.html", bytes);
    ASSERT_EQ(readPageText(text(dir / "gen.html")).str(), expected.str());
  }
}

// The links are found where the lowered page has them: lowered, the values of a page are those
// of the same page written in lower case, whatever the letter case of its names and values.
TEST(Links, LinksOfAPageAreThoseOfItsLoweredTextWithTheirLettersAsWritten) {
  std::mt19937 random(7);
  const std::vector<std::string> pieces = {
      "href", "HREF", "Href", "hReF", "src",  "SRC",    "sRc", "=",    "= ",  "'",  "\"",   ">",
      " ",    "\n",   "A",    "b",    "Sub/", "X.HTML", "#",   "\xC9", "hre", "sr", "\r\n", "\t"};
  for (int round = 0; round < 300; ++round) {
    std::string page;
    const size_t count = random() % 80;
    for (size_t i = 0; i < count; ++i) page += pieces[random() % pieces.size()];
    SCOPED_TRACE(page);
    std::string lowered_page = page;
    for (char& c : lowered_page) c = lower_ascii(c);
    const Links as_written = values(scanLinks(page));
    Links lowered;
    for (const std::string& value : as_written) lowered.push_back(text(value).lower().str());
    ASSERT_EQ(lowered, values(scanLinks(lowered_page)));
  }
}

TEST(Links, WhatCannotBeReadGivesAnEmptyText) {
  blackbox::ScratchDir dir;
  // Writing sub/x.html also makes the folder sub, which then serves as a path that exists but is
  // no file to read.
  dir.write("sub/x.html", "<a href='x.html'>");
  for (const std::string& path : {dir / "missing.html", dir / "sub", std::string()}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(readPageText(text(path)).str(), "");
    EXPECT_EQ(scanLinks(readPageText(text(path)).view()).size(), 0);
  }
}

TEST(Links, HugeAndBinaryPagesAreScannedWhole) {
  std::string page =
      "<a href='first.html'>" + std::string(3'000'000, 'x') + "\n<a href='last.html'>";
  std::mt19937 random(3);
  // The cast keeps the low byte of each random number, so NUL, quotes and < can all turn up behind
  // the last link.
  for (int i = 0; i < 100'000; ++i) page += static_cast<char>(random());
  blackbox::ScratchDir dir;
  dir.write("huge.html", page);
  const Links links = values(scanLinks(readPageText(text(dir / "huge.html")).view()));
  // At least two, not exactly two: the random tail may happen to form links of its own. It is an
  // ASSERT because the next lines index 0 and 1.
  ASSERT_GE(links.size(), 2u);
  EXPECT_EQ(links[0], "first.html");
  EXPECT_EQ(links[1], "last.html");
}

}  // namespace
