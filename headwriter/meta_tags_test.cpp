// The merge of meta tags and the rewrite of a page's bytes, on pages held in memory. The same
// work on page files, through MetaPage, is in meta_page_test.cpp.
#include "headwriter/meta_tags.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/head_metas.h"

namespace {

// "name=value|name=value" of the metas, in their order.
std::string entries(const array& metas) {
  std::string result;
  for (int32_t i = 0; i < metas.size(); ++i) {
    if (i > 0) result += '|';
    result += metas.key_at(i).str() + "=" + metas.value_at(i).to_text().str();
  }
  return result;
}

array pairs(const std::vector<std::pair<const char*, const char*>>& entries) {
  array metas;
  for (const auto& [name, value] : entries) metas.set(name, text(value));
  return metas;
}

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
    bool described;
  };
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
    bool described = false;
    const array merged = mergeMetas(
        c.existing, MetaDefaults(), c.force, "DATE",
        [&] {
          described = true;
          return text("DESCRIBED");
        },
        [](const text& keywords, const text& description) {
          return "KW(" + keywords + "," + description + ")";
        });
    EXPECT_EQ(entries(merged), c.merged);
    EXPECT_EQ(described, c.described);
  }
}

TEST(RewriteMetasTest, WritesTheMergedValuesIntoThePage) {
  struct Case {
    const char* what;
    std::string page;
    array new_metas;
    std::string rewritten;
  };
  const std::vector<Case> cases = {
      {"a tag in place, the rest before </head>, in the order of the metas",
       "<head>\n<meta name='Author' content='x'>\n</head>\n",
       pairs({{"robots", "all"}, {"author", "Ann"}, {"empty", ""}}),
       "<head>\n<meta name=\"author\" content=\"Ann\">\n<meta name=\"robots\" "
       "content=\"all\">\n</head>\n"},
      {"a tag whose merged value is missing keeps the page's own",
       "<head>\n<meta name=\"generator\" content=\"Gen\">\n</head>\n", array(),
       "<head>\n<meta name=\"generator\" content=\"Gen\">\n</head>\n"},
      {"a content holding quotes and angle brackets reads back whole", "<head></head>\n",
       pairs({{"description", "a \"b\" <c>"}}),
       "<head>\n<meta name=\"description\" content=\"a 'b' &lt;c&gt;\">\n</head>\n"},
      {"inserted lines end as the first line does", "<html>\r\n<head></head>\n",
       pairs({{"author", "Ann"}}),
       "<html>\r\n<head>\r\n<meta name=\"author\" content=\"Ann\">\r\n</head>\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(rewriteMetas(c.page, c.new_metas, head_metas_of_bytes(c.page)), c.rewritten);
  }
}

// The rewrite must read a tag's name as the head reader does: a tag rewritten under another
// name loses its content there and comes back before "</head>" on every run.
TEST(MetaNameTest, ReadsTheNameAsTheHeadReaderDoes) {
  struct Case {
    const char* tag;
    const char* name;
  };
  const Case cases[] = {
      {"<meta name=\"robots\" content=\"x\">", "robots"},
      {"<META NAME='Robots' CONTENT='x'>", "robots"},
      {"<meta name = 'robots'>", "robots"},
      {"<meta name=\"revisit after\" content=\"x\">", "revisit after"},
      {"<meta name=robots content='x'>", "robots content="},
      {"<meta name=robots>", "robots"},
      {"<meta name=\"a'b\">", "a'b"},
      {"<meta name=\"a=b\">", "a=b"},
      {"<meta name=\"a<b\">", "a<b"},
      {"<meta\n  name=\"a\"\n  content=\"b\">", "a"},
      {"<meta name=\"\n  a b \">", "a b "},
      {"<meta content='x'>", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    EXPECT_EQ(metaName(c.tag).str(), c.name);
    const std::string page = std::string("<head>\n") + c.tag + "\n</head>\n";
    const array metas = head_metas_of_bytes(page);
    if (metas.size() == 1) {
      EXPECT_EQ(metas.key_at(0).lower().str(), c.name);
    }
  }
}

}  // namespace
