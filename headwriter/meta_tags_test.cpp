// The merge of meta tags and the rewrite of a page's bytes, on pages held in memory. The same
// work on page files, through MetaPage, is in meta_page_test.cpp.
#include "headwriter/meta_tags.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/head_metas.h"
#include "runtime/page_encoding.h"

namespace {

// "name=value|name=value" of the metas, in their order.
std::string entries(const array& metas) {
  std::string result;
  // The bar goes before each entry but the first, so an array without entries gives the empty
  // string, which the tests also use as an expected value. An entry whose value is empty still
  // shows, as "name=", so it can be told from a name that is absent.
  for (int32_t i = 0; i < metas.size(); ++i) {
    if (i > 0) result += '|';
    result += metas.key_at(i).str() + "=" + metas.value_at(i).to_text().str();
  }
  return result;
}

// Puts the pairs in one by one in the order given, which is the order the merge and the rewrite
// are tested on. Names are passed on as written, not lowered here, so a case can give "Author" and
// "AUTHOR" and leave the folding to mergeMetas. The parameter hides the function entries() within
// this body.
array pairs(const std::vector<std::pair<const char*, const char*>>& entries) {
  array metas;
  for (const auto& [name, value] : entries) metas.set(name, text(value));
  return metas;
}

// What the merge gives a page without cards: its metas alone.
MergedHead namedOnly(const array& metas) {
  // The other fields keep their defaults: `properties` is false and `canonical` empty, so a
  // rewrite with this head leaves property metas alone and writes no canonical link.
  MergedHead merged;
  merged.metas = metas;
  return merged;
}

// The end of a merge for a page that gives none of these six names, in the order in which the
// merge appends them. The values come from a default MetaDefaults, and DATE from the date that the
// tests pass. A case whose page already has one of the names must spell its result out in full,
// since that entry then keeps its earlier place.
const std::string kDefaultsAndDates =
    "author=webmaster|robots=index, follow|language=english|revisit-after=5-days|"
    "date-revision=DATE|date-creation=DATE";

// The merge asks for the description only when it replaces it (working it out means a scan of
// the whole page), and hands the keywords the description as it then stands.
TEST(MergeMetasTest, SetsEachNameByItsRuleInItsOrder) {
  struct Case {
    const char* what;
    array existing;
    bool force;
    std::string merged;
    // Whether the merge is expected to call `describe`; true for a missing or empty description
    // and under force.
    bool described;
  };
  // In the case of lowered names, "Author" gives the first place and "AUTHOR" the content, so
  // author=Bob stands before robots=none, and both are kept as they are not empty; description,
  // keywords and the rest are appended after them. A value that counts as missing still holds its
  // place: description "0" is replaced at the front, ahead of author. Under force, revisit_after=3
  // stays where it is and a separate revisit-after=5-days is appended, while date-creation=then is
  // left alone.
  const std::vector<Case> cases = {
      {"a page without metas", array(), false,
       "description=DESCRIBED|keywords=KW(,DESCRIBED)|" + kDefaultsAndDates, true},
      {"an own description is kept and not worked out", pairs({{"Description", "Own"}}), false,
       "description=Own|keywords=KW(,Own)|" + kDefaultsAndDates, false},
      {"names are lowered: the later content, the first place",
       pairs({{"Author", "Ann"}, {"Robots", "none"}, {"AUTHOR", "Bob"}}), false,
       "author=Bob|robots=none|description=DESCRIBED|keywords=KW(,DESCRIBED)|language=english|"
       "revisit-after=5-days|date-revision=DATE|date-creation=DATE",
       true},
      {"the keywords get those of the page", pairs({{"keywords", "a, b"}}), false,
       "keywords=KW(a, b,DESCRIBED)|description=DESCRIBED|" + kDefaultsAndDates, true},
      {"an empty or zero value is missing", pairs({{"description", "0"}, {"author", ""}}), false,
       "description=DESCRIBED|author=webmaster|keywords=KW(,DESCRIBED)|robots=index, follow|"
       "language=english|revisit-after=5-days|date-revision=DATE|date-creation=DATE",
       true},
      {"the underscore forms stand for revisit-after and date-creation",
       pairs({{"revisit_after", "3"}, {"date_creation", "x"}}), false,
       "revisit_after=3|date_creation=x|description=DESCRIBED|keywords=KW(,DESCRIBED)|"
       "author=webmaster|robots=index, follow|language=english|date-revision=DATE",
       true},
      {"force replaces all but the creation date",
       pairs({{"description", "Own"},
              {"author", "Ann"},
              {"revisit_after", "3"},
              {"date-creation", "then"}}),
       true,
       "description=DESCRIBED|author=webmaster|revisit_after=3|date-creation=then|"
       "keywords=KW(,DESCRIBED)|robots=index, follow|language=english|revisit-after=5-days|"
       "date-revision=DATE",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Declared inside the loop so that each case starts from false; a call made for an earlier
    // case must not count for a later one.
    bool described = false;
    const array merged = mergeMetas(
        c.existing, MetaDefaults(), c.force, "DATE",
        [&] {
          // Captured by reference, so the mark is visible here once mergeMetas has returned.
          described = true;
          return text("DESCRIBED");
        },
        [](const text& keywords, const text& description) {
          // Builds both arguments into the value, so the merged text shows what the merge handed
          // over: KW(a, b,DESCRIBED) means the keywords "a, b" and a description already worked
          // out. This pins the order too: the description has to be settled before the keywords
          // are asked for.
          return "KW(" + keywords + "," + description + ")";
        });
    // Compares order as well as content: a right value in the wrong place fails.
    EXPECT_EQ(entries(merged), c.merged);
    // Checked apart from the metas because a description worked out and then thrown away would
    // leave no trace in them.
    EXPECT_EQ(described, c.described);
  }
}

// keywords=off, and a page that sends its reader on: no keywords are worked out, and the page's
// own stay as they are.
TEST(MergeMetasTest, WithoutKeywordsThePagesOwnStay) {
  // The nullptr becomes an empty std::function, which is the sign for "no keywords". Calling one
  // throws, so the merge has to test it first. A function that returns an empty text would not do
  // the same, since its result would be set as the keywords.
  const auto merged = [](const array& existing) {
    return entries(mergeMetas(
        existing, MetaDefaults(), false, "DATE", [] { return text("D"); }, nullptr));
  };
  // No keywords entry appears at all, not even an empty one.
  EXPECT_EQ(merged(array()), "description=D|" + kDefaultsAndDates);
  // The page's keywords come first because they were there before the merge; the description is
  // appended after them.
  EXPECT_EQ(merged(pairs({{"keywords", "a, b"}})),
            "keywords=a, b|description=D|" + kDefaultsAndDates);
}

// The rewrite of `page` (in the encoding its bytes give) with `new_metas`.
std::string rewritten(const std::string& page, const array& new_metas) {
  // The head must be read from the same bytes that are rewritten, as the rewrite replaces tags
  // where they stand in the page. The encoding is taken from the page so that the us-ascii case
  // has its characters written for that encoding.
  return rewriteMetas(page, read_head(page, page_encoding_of(page)), namedOnly(new_metas));
}

TEST(RewriteMetasTest, WritesTheMergedValuesIntoThePage) {
  struct Case {
    const char* what;
    std::string page;
    // The metas as a merge would hand them over. A tag of the page whose name is not among them
    // keeps its own content, as the generator case with an empty array shows.
    array new_metas;
    std::string rewritten;
  };
  // Whether a tag takes the merged value depends on the page's value of its name, which is that of
  // the last tag. For the two generator tags that value is "p", equal to the merged one, so each
  // keeps its own content. For the two robots tags it is "b", which differs from "none", so both
  // are changed. The keywords of the page are "a, b", so "b, a, c" is a change, but it goes into
  // the first tag and the second keeps "b". A meta with an empty value, as in the first case, is
  // not inserted.
  const std::vector<Case> cases = {
      {"a tag in place, the rest before </head>, in the order of the metas",
       "<head>\n<meta name='Author' content='x'>\n</head>\n",
       pairs({{"robots", "all"}, {"author", "Ann"}, {"empty", ""}}),
       "<head>\n<meta name=\"author\" content=\"Ann\">\n<meta name=\"robots\" "
       "content=\"all\">\n</head>\n"},
      {"a tag whose merged value is missing keeps the page's own",
       "<head>\n<meta name=\"generator\" content=\"Gen\">\n</head>\n", array(),
       "<head>\n<meta name=\"generator\" content=\"Gen\">\n</head>\n"},
      {"a content holding &, quotes and angle brackets reads back whole", "<head></head>\n",
       pairs({{"description", "AT&T \"Labs\" <b> it's"}}),
       "<head>\n<meta name=\"description\" content=\"AT&amp;T &quot;Labs&quot; &lt;b&gt; "
       "it's\">\n</head>\n"},
      {"inserted lines end as the first line does", "<html>\r\n<head></head>\n",
       pairs({{"author", "Ann"}}),
       "<html>\r\n<head>\r\n<meta name=\"author\" content=\"Ann\">\r\n</head>\n"},
      {"a tag is a named meta wherever its name stands",
       "<head>\n<meta content=\"Microsoft Word 10\" name=\"Generator\">\n"
       "<meta xmlns:d=\"http://docbook.org/ns/docbook\" name=\"generator\" content=\"p\">\n"
       "<meta     name=\"language\" content=\"fr\">\n<meta content='Ann' name='author'>\n"
       "</head>\n",
       pairs({{"generator", "p"}, {"language", "fr"}, {"author", "Ann"}}),
       "<head>\n<meta name=\"generator\" content=\"Microsoft Word 10\">\n"
       "<meta name=\"generator\" content=\"p\">\n<meta name=\"language\" content=\"fr\">\n"
       "<meta name=\"author\" content=\"Ann\">\n</head>\n"},
      {"unquoted values are read whole",
       "<head>\n<meta name=robots content=noindex>\n<meta name=ProgId content=Word.Document>\n"
       "</head>\n",
       pairs({{"robots", "noindex"}, {"progid", "Word.Document"}}),
       "<head>\n<meta name=\"robots\" content=\"noindex\">\n"
       "<meta name=\"progid\" content=\"Word.Document\">\n</head>\n"},
      {"a head tag with attributes",
       "<head prefix=\"og: http://ogp.me/ns#\">\n<meta name=\"description\" content=\"Own\">\n"
       "</head>\n",
       pairs({{"description", "Own"}, {"author", "Ann"}}),
       "<head prefix=\"og: http://ogp.me/ns#\">\n<meta name=\"description\" content=\"Own\">\n"
       "<meta name=\"author\" content=\"Ann\">\n</head>\n"},
      {"tags of one name that the merge keeps keep each its own value",
       "<head>\n<meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\">\n"
       "<meta name=\"viewport\" content=\"width=device-width\">\n</head>\n",
       pairs({{"viewport", "width=device-width"}}),
       "<head>\n<meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\">\n"
       "<meta name=\"viewport\" content=\"width=device-width\">\n</head>\n"},
      {"tags of one name that the merge changes all get the new value",
       "<head>\n<meta name=\"robots\" content=\"a\">\n<meta name=\"robots\" content=\"b\">\n"
       "</head>\n",
       pairs({{"robots", "none"}}),
       "<head>\n<meta name=\"robots\" content=\"none\">\n"
       "<meta name=\"robots\" content=\"none\">\n</head>\n"},
      {"but new keywords, made from all the keywords tags, go into the first",
       "<head>\n<meta name=\"keywords\" content=\"a\">\n<meta name=\"keywords\" content=\"b\">\n"
       "</head>\n",
       pairs({{"keywords", "b, a, c"}}),
       "<head>\n<meta name=\"keywords\" content=\"b, a, c\">\n"
       "<meta name=\"keywords\" content=\"b\">\n</head>\n"},
      {"an XML declaration makes a page XHTML",
       "<?xml version=\"1.0\"?>\n<html><head><title>T</title></head>\n", pairs({{"author", "Ann"}}),
       "<?xml version=\"1.0\"?>\n<html><head><title>T</title>\n"
       "<meta name=\"author\" content=\"Ann\" />\n</head>\n"},
      {"so does the XHTML namespace on <html>",
       "<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"en\">\n<head>\n</head>\n",
       pairs({{"author", "Ann"}}),
       "<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"en\">\n<head>\n"
       "<meta name=\"author\" content=\"Ann\" />\n</head>\n"},
      {"a character the page's encoding cannot hold is written as its reference",
       "<head><meta charset=\"us-ascii\"></head>\n",
       pairs({{"description", "Gau&#223;punkten &#20013; &#65;"}}),
       "<head><meta charset=\"us-ascii\">\n<meta name=\"description\" "
       "content=\"Gau&#223;punkten &#20013; &amp;#65;\">\n</head>\n"},
  };
  // The pages also pin the layout. In "<head></head>" other text stands before "</head>" on its
  // line, so the line is split there and "</head>" ends up on a line of its own. With a first line
  // ending in CR LF, both the split and the new line use CR LF, though the page's second line ends
  // in a bare LF.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Compares whole pages, so a byte changed outside the meta tags fails as well. In the us-ascii
    // case, &#223; and &#20013; come out as references, while &#65; names a character that the
    // encoding holds: its ampersand is escaped, and it reads back as those five characters.
    EXPECT_EQ(rewritten(c.page, c.new_metas), c.rewritten);
  }
}

TEST(PageValuesTest, TheLaterValueOfANameAndEveryKeywordTag) {
  // Author and author fold into one entry, in the first place and with the last content, Bob. Of
  // the three keywords tags the middle one is empty and must add no separator: "a, b" and "c" give
  // "a, b, c", not "a, b, , c".
  const std::string page =
      "<head>\n<meta name=\"Author\" content=\"Ann\">\n<meta name=\"keywords\" content=\"a, b\">\n"
      "<meta name=\"author\" content=\"Bob\">\n<meta name=\"keywords\" content=\"\">\n"
      "<meta name=\"Keywords\" content=\"c\">\n</head>\n";
  EXPECT_EQ(entries(pageValues(read_head(page, page_encoding()))), "author=Bob|keywords=a, b, c");
}

// The cards of the summary mode: each set when missing or with force, og:description from the
// description as it stands.
TEST(AddCardsTest, SetsTheMissingCards) {
  const Cards cards{"Walks", "website", "https://e.org/walks.html"};
  // One entry of each kind: a card with a value, which stays without force, and a card with an
  // empty value, which counts as missing. The latter is filled where it stands, so twitter:card
  // comes before the cards appended after it.
  array metas = pairs({{"description", "All walks."}, {"og:title", "Own"}, {"twitter:card", ""}});
  addCards(metas, cards, false);
  EXPECT_EQ(entries(metas),
            "description=All walks.|og:title=Own|twitter:card=summary|og:description=All walks.|"
            "og:type=website|og:url=https://e.org/walks.html");
  // Works on the metas that the first call left. Force replaces og:type and og:url in place, but
  // an empty title sets nothing, so og:title=Own survives even with force.
  addCards(metas, {"", "article", "https://e.org/w.html"}, true);
  EXPECT_EQ(entries(metas),
            "description=All walks.|og:title=Own|twitter:card=summary|og:description=All walks.|"
            "og:type=article|og:url=https://e.org/w.html");
  array bare;
  // Without a title and a description, og:title and og:description are left out altogether, not
  // written empty.
  addCards(bare, {"", "website", "u"}, false);
  EXPECT_EQ(entries(bare), "og:type=website|og:url=u|twitter:card=summary");
}

TEST(AddCardsTest, APageWithADateIsAnArticle) {
  // The names are given in lower case, as pageValues would hand them over; these three are a
  // sample of the names that count as a page's date.
  EXPECT_EQ(pageType(pairs({{"date", "2024-05-01"}})), "article");
  EXPECT_EQ(pageType(pairs({{"article:published_time", "2024-05-01"}})), "article");
  EXPECT_EQ(pageType(pairs({{"dcterms.created", "2024"}})), "article");
  // The dates that headwriter writes itself say nothing of the page.
  EXPECT_EQ(pageType(pairs({{"date-creation", " 1-Jan-2001"}, {"date-revision", "x"}})), "website");
  // A date meta that is present but empty gives no date.
  EXPECT_EQ(pageType(pairs({{"date", ""}})), "website");
}

// With cards, a page's metas named by a property are merged and rewritten as its named ones,
// each name written once; the canonical link goes where the page has one, or after the metas.
TEST(RewriteMetasTest, WritesTheCardsAndTheCanonicalLink) {
  struct Case {
    const char* what;
    std::string page;
    array metas;
    // The empty string stands for a run that has no canonical link to write.
    const char* canonical;
    std::string rewritten;
  };
  // The choice between name and property is made for new metas alone: og:title is inserted with a
  // property attribute, but the page's own og:type, given by name, is rewritten by name.
  // "OG:Title" is matched in lower case, so it is rewritten and not inserted a second time. A
  // canonical link with the right address keeps its unquoted form, unlike a meta tag, which is
  // written anew in the standard form even when its value does not change.
  const std::vector<Case> cases = {
      {"new cards: Open Graph's by property, Twitter's by name, then the link", "<head>\n</head>\n",
       pairs({{"og:title", "T"}, {"twitter:card", "summary"}}), "https://e.org/a.html",
       "<head>\n<meta property=\"og:title\" content=\"T\">\n<meta name=\"twitter:card\" "
       "content=\"summary\">\n<link rel=\"canonical\" href=\"https://e.org/a.html\">\n</head>\n"},
      {"a card of the page rewritten in place, never written twice",
       "<head>\n<meta content='Own' property='OG:Title'>\n<meta name=\"og:type\" "
       "content=\"website\">\n</head>\n",
       pairs({{"og:title", "New"}, {"og:type", "article"}}), "",
       "<head>\n<meta property=\"og:title\" content=\"New\">\n<meta name=\"og:type\" "
       "content=\"article\">\n</head>\n"},
      {"a canonical link of another address rewritten in place, the same one left as it stands",
       "<head>\n<link href=old.html rel=canonical>\n<meta property=\"og:url\" content=\"u\">\n"
       "</head>\n",
       pairs({{"og:url", "u"}}), "https://e.org/a&b.html",
       "<head>\n<link rel=\"canonical\" href=\"https://e.org/a&amp;b.html\">\n<meta "
       "property=\"og:url\" content=\"u\">\n</head>\n"},
      {"the same one left as it stands", "<head>\n<link href=a.html rel=canonical>\n</head>\n",
       array(), "a.html", "<head>\n<link href=a.html rel=canonical>\n</head>\n"},
      {"XHTML closes them", "<?xml version=\"1.0\"?>\n<head>\n</head>\n",
       pairs({{"og:type", "website"}}), "https://e.org/",
       "<?xml version=\"1.0\"?>\n<head>\n<meta property=\"og:type\" content=\"website\" />\n"
       "<link rel=\"canonical\" href=\"https://e.org/\" />\n</head>\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MergedHead merged;
    merged.metas = c.metas;
    // Has to be set for these cases: with the default, false, the page's property metas would not
    // be matched to the merged ones.
    merged.properties = true;
    merged.canonical = c.canonical;
    EXPECT_EQ(rewriteMetas(c.page, read_head(c.page, page_encoding()), merged), c.rewritten);
  }
}

// Without cards, the page's metas named by a property are no concern of the run's.
TEST(RewriteMetasTest, WithoutCardsPropertyMetasStayAsTheyStand) {
  // The tag closes with "/>", which makes the page XHTML for the rewrite. So the inserted author
  // tag ends in " />", while the property tag keeps its single quotes, which shows that it was not
  // rewritten.
  const std::string page = "<head>\n<meta property='og:title' content='Own' />\n</head>\n";
  const head_reading head = read_head(page, page_encoding());
  // Nothing is reported, since the page's only meta is named by a property; the next line asks for
  // those too.
  EXPECT_EQ(entries(pageValues(head)), "");
  EXPECT_EQ(entries(pageValues(head, true)), "og:title=Own");
  EXPECT_EQ(rewritten(page, pairs({{"author", "Ann"}})),
            "<head>\n<meta property='og:title' content='Own' />\n<meta name=\"author\" "
            "content=\"Ann\" />\n</head>\n");
}

// What a run decides when a page's only change would be its date-revision, or the order of its
// keywords: it keeps them, so that a second run changes nothing.
TEST(SettleMetasTest, KeepsTheDateAndTheKeywordOrderWhenTheyAreTheOnlyChange) {
  // The date has a leading blank, as a day of one digit is written in these values; the kept date
  // must come back with it.
  const std::string page =
      "<head>\n<meta name=\"keywords\" content=\"settings, rust, rustlang, rustdoc\">\n"
      "<meta name=\"date-revision\" content=\" 1-Jan-2001\">\n</head>\n";
  const head_reading head = read_head(page, page_encoding());
  struct Case {
    const char* what;
    array merged;
    std::string settled;
  };
  // The first merge has the page's four words in another order, so the page's keywords and date
  // both come back. In the second the word "settings" is gone, and in the third an author is
  // added: each is a real change, so the new date stands, and in the third the new word order does
  // too. In the last, the dates differ by the leading blank alone, and the result has the merged
  // form, without it.
  const std::vector<Case> cases = {
      {"only the date and the keyword order change",
       pairs({{"keywords", "settings, rustdoc, rust, rustlang"}, {"date-revision", " 5-Mar-2021"}}),
       "keywords=settings, rust, rustlang, rustdoc|date-revision= 1-Jan-2001"},
      {"another word", pairs({{"keywords", "rustdoc, rust, rustlang"}, {"date-revision", "D"}}),
       "keywords=rustdoc, rust, rustlang|date-revision=D"},
      {"another meta",
       pairs({{"keywords", "settings, rustdoc, rust, rustlang"},
              {"date-revision", "D"},
              {"author", "Ann"}}),
       "keywords=settings, rustdoc, rust, rustlang|date-revision=D|author=Ann"},
      {"the same day, in other blanks",
       pairs({{"keywords", "settings, rust, rustlang, rustdoc"}, {"date-revision", "1-Jan-2001"}}),
       "keywords=settings, rust, rustlang, rustdoc|date-revision=1-Jan-2001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Looks at the metas alone, in order: settling changes values and must neither move nor drop
    // an entry.
    EXPECT_EQ(entries(settleMetas(page, head, namedOnly(c.merged)).metas), c.settled);
  }
}

}  // namespace
