#include "updater/block.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/files.h"

namespace {

std::string linesOf(std::initializer_list<const char*> lines) {
  std::string result;
  for (const char* line : lines) result += line;
  return result;
}

TEST(UpdaterBlock, TagLineIsTheFirstLineHoldingTheTag) {
  const std::string page = linesOf({"a\n", "x<!--#END#-->\n", "<!--#END#-->\n"});
  EXPECT_EQ(tagLine(page, "<!--#END#-->"), "x<!--#END#-->\n");
  EXPECT_EQ(tagLine(page, "<!--#END#-->")->data(), page.data() + 2);
  EXPECT_FALSE(tagLine(page, "<!--#end#-->"));
  // A line longer than 65,535 bytes comes in pieces, and a tag that they split is not found.
  const std::string split = std::string(65530, 'x') + "<!--#END#-->\n";
  EXPECT_FALSE(tagLine(split, "<!--#END#-->"));
  EXPECT_EQ(tagLine(split, "END#-->"), "END#-->\n");
}

TEST(UpdaterBlock, ReplacesTheTaggedLines) {
  const BlockTags tags;
  const std::string block = linesOf({"<!--#START#-->\n", "new 1\n", "new 2\n", "<!--#END#-->\n"});
  const struct {
    const char* name;
    std::string page;
    bool replaced;
    std::string expected;
  } cases[] = {
      {"longer block",
       linesOf({"top\n", "<!--#START#-->\n", "old\n", "<!--#END#-->\n", "bottom\n"}), true,
       "top\n<!--#START#-->\nnew 1\nnew 2\n<!--#END#-->\nbottom\n"},
      {"shorter block",
       linesOf({"<!--#START#-->\n", "o1\n", "o2\n", "o3\n", "o4\n", "<!--#END#-->\n", "b\n"}), true,
       "<!--#START#-->\nnew 1\nnew 2\n<!--#END#-->\nb\n"},
      {"tags on one line", linesOf({"t\n", "<!--#START#--><!--#END#-->\n", "b"}), true,
       "t\n<!--#START#-->\nnew 1\nnew 2\n<!--#END#-->\nb"},
      {"text around the tags is part of the block",
       linesOf({"<p><!--#START#-->\n", "<!--#END#--></p>\n"}), true,
       "<!--#START#-->\nnew 1\nnew 2\n<!--#END#-->\n"},
      {"end before start", linesOf({"<!--#END#-->\n", "<!--#START#-->\n"}), false,
       "<!--#END#-->\n<!--#START#-->\n"},
      {"no end tag", linesOf({"<!--#START#-->\n", "x\n"}), false, "<!--#START#-->\nx\n"},
      {"no start tag", linesOf({"x\n", "<!--#END#-->\n"}), false, "x\n<!--#END#-->\n"},
  };
  for (const auto& c : cases) {
    std::string page = c.page;
    EXPECT_EQ(replaceBlock(page, tags, block), c.replaced) << c.name;
    EXPECT_EQ(page, c.expected) << c.name;
  }
}

TEST(UpdaterBlock, LastBlockLineWithoutLineEndTakesTheTargetsOne) {
  const BlockTags tags;
  const std::string block = "<!--#START#-->\n<!--#END#-->";
  const struct {
    const char* target;
    std::string expected;
  } cases[] = {
      {"<!--#START#-->\n<!--#END#-->\nnext\n", "<!--#START#-->\n<!--#END#-->\nnext\n"},
      {"<!--#START#-->\r\n<!--#END#-->\r\nnext\r\n", "<!--#START#-->\n<!--#END#-->\r\nnext\r\n"},
      {"<!--#START#-->\n<!--#END#-->", "<!--#START#-->\n<!--#END#-->"},
  };
  for (const auto& c : cases) {
    std::string page = c.target;
    ASSERT_TRUE(replaceBlock(page, tags, block));
    EXPECT_EQ(page, c.expected);
    // A second run changes nothing more.
    ASSERT_TRUE(replaceBlock(page, tags, block));
    EXPECT_EQ(page, c.expected);
  }

  // A model that ends in a bare CR (a CR LF file cut before its last LF) gives a CR LF target the
  // LF alone, never a second CR.
  std::string page = "<!--#START#-->\r\n<!--#END#-->\r\nnext\r\n";
  ASSERT_TRUE(replaceBlock(page, tags, "<!--#START#-->\r\n<!--#END#-->\r"));
  EXPECT_EQ(page, "<!--#START#-->\r\n<!--#END#-->\r\nnext\r\n");
}

}  // namespace
