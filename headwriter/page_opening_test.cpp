/*
 * Runs readPageOpening over small pages held in strings and compares the title, language and prose
 * it returns with exact bytes. The first test sends a table of page bodies through the helper
 * prose(), which wraps each in a full page, so that its cases differ only in the body. The other
 * two tests call readPageOpening directly, with a page, limits or an encoding of their own.
 */
#include "headwriter/page_opening.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The expected texts rely on the default page_encoding being UTF-8: they spell an accented e as
// the two bytes C3 A9.
const page_characters kUtf8{page_encoding()};

std::string prose(const std::string& body, size_t enough = 50) {
  // The limits are filled by position: prose, enough, most_bytes. The 4096 bytes are more than any
  // case's text takes, so no block is cut. The page is a temporary that lives until the statement
  // ends; the prose returned is a string of its own.
  return readPageOpening("<html><head><title>T</title></head><body>\n" + body + "\n</body></html>",
                         kUtf8, {true, enough, 4096})
      .prose;
}

// Its 86 characters, with a full stop at the end, pass the default 50 of prose(), so the reading
// ends at the first block of prose that holds it. Some cases put copies with a word added, such as
// " nav", in blocks to be skipped; if one were read, the added word would show in the result.
const std::string kLong =
    "This module provides a portable way of using operating system dependent functionality.";

TEST(PageOpeningTest, TakesTheFirstBlockOfProse) {
  struct Case {
    // The bodies are std::string because several are joined with kLong at run time.
    const char* what;
    std::string body, prose;
  };
  // With enough at 50, a shorter text is returned only when it holds a sentence. In the case of
  // four short blocks, of 10, 20, 18 and 9 characters, the 10 are kept first, the 20 hold no
  // sentence, the 18 replace the 10, and the 9 are too few to replace the 18. The pg_dump line has
  // 64 characters but no sentence: it is kept while the scan goes on, and gives way when kLong
  // follows.
  const Case cases[] = {
      {"inline tags join the text",
       "<p>The <code>open()</code> call <em>opens</em> a <a "
       "href=\"f.html\">file</a>, <span>or</span> a <b>pipe</b>.</p>",
       "The open() call opens a file, or a pipe."},
      {"white space collapsed", "<p>\n   A\ttable  is\r\n   much  like a table.\n  </p>",
       "A table is much like a table."},
      {"a lone no-break space stays, a run with one is one blank",
       "<p>Part&nbsp;III and Part&nbsp; IV \xC2\xA0 end.</p>", "Part\xC2\xA0III and Part IV end."},
      {"a line break is a blank", "<p>One<br>two<br/>three.</p>", "One two three."},
      {"a code block, a pre block, headings and their marks are no text",
       "<h1>Sockets<a class=\"headerlink\" href=\"#s\">\xC2\xB6</a></h1>"
       "<div class=\"highlight\"><pre>{ \"encoding\" : \"UTF-8\" }</pre></div>"
       "<p><code>{ \"encoding\" : \"UTF-8\", \"lines\" : 12 }</code></p><p>" +
           kLong + "</p>",
       kLong},
      {"an anchor mark in a paragraph is no text",
       "<p>Table <a href=\"#t\">\xC2\xB6</a> of "
       "<a href=\"#x\">#</a>rows.</p>",
       "Table of rows."},
      {"navigation, header, footer, aside, forms and scripts are no text",
       "<nav><p>" + kLong + " nav</p></nav><header><p>" + kLong +
           " header</p></header>"
           "<aside><p>" +
           kLong + " aside</p></aside><form><label>" + kLong +
           "</label></form>"
           "<script>var s = '" +
           kLong + "';</script><footer>" + kLong + " footer</footer><p>" + kLong + "</p>",
       kLong},
      {"blocks that say they are navigation",
       "<div class=\"navheader\"><table><tr><td>" + kLong +
           " Prev</td></tr></table></div><div "
           "role=\"navigation\"><p>" +
           kLong + " Up</p></div><div class=\"mobile-nav\">" + kLong + " Next</div><p>" + kLong +
           "</p>",
       kLong},
      {"a list of links is no prose",
       "<ul><li><a href=\"a.html\">" + kLong + "</a></li></ul><p>" + kLong + "</p>", kLong},
      {"a code sample whose text is all code is no prose, one that explains is",
       "<p><code>os.path</code> \xE2\x80\x94 Common pathname manipulations for every system</p>",
       "os.path \xE2\x80\x94 Common pathname manipulations for every system"},
      {"a member's class name starts its sentence",
       "<div class=\"block\"><code>Foo</code>. Instances of this class hold a value and its "
       "name.</div>",
       "Foo. Instances of this class hold a value and its name."},
      {"short blocks are passed over for one long enough",
       "<p>Source code: Lib/os.py</p><hr><p>" + kLong + "</p>", kLong},
      {"without one long enough, the longest that holds a sentence",
       "<p>Short one.</p><p>A longer one, no end</p><p>A longer one here.</p><p>A little.</p>",
       "A longer one here."},
      {"one long enough without a sentence is taken only without one that holds a sentence",
       "<p>pg_dump \xE2\x80\x94 extract a database into a script file or other archive</p><p>" +
           kLong + "</p>",
       kLong},
      {"else the first long enough",
       "<p>pg_dump \xE2\x80\x94 extract a database into a script file or other archive</p><p>"
       "Index entries of the manual</p>",
       "pg_dump \xE2\x80\x94 extract a database into a script file or other archive"},
      {"a block that opens a list holds a sentence",
       "<p>PostgreSQL provides various methods for authenticating its users:</p><ul><li>Trust "
       "authentication, which simply trusts that users are authorized.</li></ul>",
       "PostgreSQL provides various methods for authenticating its users:"},
      {"references are decoded",
       "<p>Caf&eacute; &amp; cr&egrave;me, &#x4E2D; &lt;b&gt; &bogus; "
       "&amp.</p>",
       "Caf\xC3\xA9 & cr\xC3\xA8me, \xE4\xB8\xAD <b> &bogus; &amp."},
      {"comments and server code are passed over",
       "<p>One <!-- two --> three <?php echo 'x>'; ?> "
       "four <% five %>six.</p>",
       "One three four six."},
      {"an element of the same name nested in a skipped one",
       "<nav><nav>a</nav><p>" + kLong + " b</p></nav><p>" + kLong + "</p>", kLong},
      {"a skipped element closed at once is empty", "<div class=\"nav\"/><p>" + kLong + "</p>",
       kLong},
      {"no prose at all", "<h1>Index</h1><ul><li><a href=\"a.html\">A</a></li></ul>", ""},
  };
  // EXPECT_EQ lets the remaining cases run after a failure, and c.what tells which one failed.
  for (const Case& c : cases) EXPECT_EQ(prose(c.body), c.prose) << c.what;
}

TEST(PageOpeningTest, TheHeadIsNoTextButItsTitleAndLanguageAreRead) {
  // The page has no body tag, so it is the end tag of the head that lets the text after it count.
  // Although xml:lang stands first in the tag, openTag asks for lang first and takes xml:lang only
  // when lang is empty.
  const PageOpening opening = readPageOpening(
      "<!DOCTYPE html>\n<html xml:lang=\"fr\" lang=\"fr-CA\"><head><title>Fish &amp;\n  "
      "Chips</title><style>p { color: red }</style><meta name=\"a\" content=\"b\"></head>\n"
      "<p>" +
          kLong + "</p>",
      kUtf8, {true, 50, 4096});
  EXPECT_EQ(opening.title, "Fish & Chips");
  EXPECT_EQ(opening.language, "fr-CA");
  EXPECT_EQ(opening.prose, kLong);
  // Without its prose, the reading ends where the body begins.
  const PageOpening head_only =
      readPageOpening("<html lang=de><title>T</title><body><p>x</p>", kUtf8, {false, 50, 4096});
  EXPECT_EQ(head_only.title, "T");
  EXPECT_EQ(head_only.language, "de");
  // The body tag only ends the head; it is the p tag after it that sets done_, so the "x" is not
  // reached.
  EXPECT_EQ(head_only.prose, "");
  // A page of text alone.
  EXPECT_EQ(readPageOpening(kLong, kUtf8, {true, 50, 4096}).prose, kLong);
}

TEST(PageOpeningTest, KeepsNoMoreThanItsBytes) {
  const std::string opening = readPageOpening("<p>" + kLong + "</p>", kUtf8, {true, 10, 20}).prose;
  // The first 20 bytes are "This module provides", so the cut falls just before a blank. Those 20
  // characters pass the limit of 10, so the cut block is kept even without its full stop.
  EXPECT_EQ(opening, kLong.substr(0, 20));
  // In a single-byte page, in its code page.
  const page_characters windows1252(page_encoding::windows1252());
  // The decoded reference becomes the single byte E9 of the page's own encoding. The text has 10
  // characters, above the limit of 5, so it is returned though it has no full stop.
  EXPECT_EQ(readPageOpening("<p>Caf&eacute;\xA0na\xEFve</p>", windows1252, {true, 5, 4096}).prose,
            "Caf\xE9\xA0na\xEFve");
}

}  // namespace
