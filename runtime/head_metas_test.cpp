#include "head_metas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "blackbox.h"
#include "files.h"

namespace {

// "key=value|key=value" of the metas found.
std::string metas(const array& a) {
  std::string result;
  for (int32_t i = 0; i < a.size(); ++i) {
    if (i > 0) result += '|';
    result += a.key_at(i).str() + "=" + a.value_at(i).printed().str();
  }
  return result;
}

TEST(HeadMetas, ReadsTheMetasOfTheHead) {
  struct Case {
    const char* name;
    std::string page;
    const char* expected;
  };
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
      {"head opening with an attribute",
       "<head lang=\"en\">\n<meta name=\"x\" content=\"y\">\n</head>\n", ""},
      {"head on one line",
       "<html><head><meta name=\"a\" content=\"b\"><meta name=\"c\" content=\"d\"></head>"
       "<meta name=\"after\" content=\"z\">\n",
       "a=b|c=d"},
      {"an unquoted value runs over blanks", "<head><meta name=a content=b></head>\n",
       "a content=b=b"},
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
      {"a > inside a value ends the tag", "<head>\n<meta name=\"d\" content=\"a > b\">\n</head>\n",
       "d=a "},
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
    EXPECT_EQ(metas(head_metas((dir / name).c_str())), cases[i].expected);
    EXPECT_EQ(metas(head_metas_of_lines(lines_from_bytes(cases[i].page))), cases[i].expected);
    EXPECT_EQ(metas(head_metas_of_lines(line_views(cases[i].page))), cases[i].expected);
  }
}

TEST(HeadMetas, BadInputGivesAnEmptyResult) {
  blackbox::ScratchDir dir;
  dir.write("sub/x", "");
  std::string binary;
  for (int i = 0; i < 200'000; ++i) binary += static_cast<char>(i * 7919 % 251);
  dir.write("binary", binary);
  const char nul_page[] = "<head>\0<meta name=\"x\" content=\"y\">\n</head>";
  dir.write("nul", std::string(nul_page, sizeof nul_page - 1));
  dir.write("huge", "<head><meta name=\"a\" content=\"" + std::string(3'000'000, 'v') + "\">");
  EXPECT_EQ(head_metas((dir / "missing").c_str()).size(), 0);
  EXPECT_EQ(head_metas((dir / "sub").c_str()).size(), 0);
  EXPECT_EQ(head_metas("").size(), 0);
  EXPECT_EQ(metas(head_metas((dir / "nul").c_str())), "");  // the NUL ends that line
  head_metas((dir / "binary").c_str());
  // A tag longer than one line buffer is still one tag, since the head's lines are joined.
  const array huge = head_metas((dir / "huge").c_str());
  ASSERT_EQ(huge.size(), 1);
  const std::string content = huge.get("a").to_text().str();
  EXPECT_EQ(content, std::string(3'000'000, 'v'));  // its pieces are joined as they stood
}

TEST(HeadMetas, AttributeValue) {
  struct Case {
    const char* tag;
    const char* name;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"<meta name=\"robots\" content=\"x\">", "name", "robots"},
      {"<meta NAME='robots' content='x'>", "name", "robots"},
      {"<meta name=robots>", "name", "robots"},
      {"<meta name = \" ' robots\">", "name", "robots"},
      {"<meta name=\"\">", "name", ""},
      {"<meta content=\"x\">", "name", ""},
      {"<meta content=\"a name b\" name=\"real\">", "name", "b"},  // the first occurrence counts
      {"<meta name=a b c content=d>", "name", "a b c content=d"},
      {"<meta name=\"x\" content=\"one 'two'\">", "content", "one "},
      {"<meta name=\"x\" content=", "content", ""},
      {"<meta name=\"x\" content=\"open", "content", "open"},
      {"<meta name=\tx>", "name", "\tx"},  // only blanks, "=" and quotes are skipped
      {"", "name", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    EXPECT_EQ(attribute_value(c.tag, c.name).str(), c.expected);
  }
}

}  // namespace
