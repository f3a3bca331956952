#include "updater/block.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/files.h"

namespace {

array linesOf(std::initializer_list<const char*> lines) {
  array result;
  for (const char* line : lines) result.push(text(line));
  return result;
}

std::string joined(const array& lines) {
  return lines.join("").str();
}

TEST(UpdaterBlock, TagLineIsTheFirstLineHoldingTheTag) {
  const array lines = linesOf({"a\n", "x<!--#END#-->\n", "<!--#END#-->\n"});
  EXPECT_EQ(tagLine(lines, "<!--#END#-->"), 1);
  EXPECT_EQ(tagLine(lines, "<!--#end#-->"), -1);
}

TEST(UpdaterBlock, ReplacesTheTaggedLines) {
  const BlockTags tags;
  const array block = linesOf({"<!--#START#-->\n", "new 1\n", "new 2\n", "<!--#END#-->\n"});
  const struct {
    const char* name;
    array lines;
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
    array lines = c.lines;
    EXPECT_EQ(replaceBlock(lines, tags, block), c.replaced) << c.name;
    EXPECT_EQ(joined(lines), c.expected) << c.name;
  }
}

TEST(UpdaterBlock, LastBlockLineWithoutLineEndTakesTheTargetsOne) {
  const BlockTags tags;
  const array block = linesOf({"<!--#START#-->\n", "<!--#END#-->"});
  const struct {
    const char* target;
    std::string expected;
  } cases[] = {
      {"<!--#START#-->\n<!--#END#-->\nnext\n", "<!--#START#-->\n<!--#END#-->\nnext\n"},
      {"<!--#START#-->\r\n<!--#END#-->\r\nnext\r\n", "<!--#START#-->\n<!--#END#-->\r\nnext\r\n"},
      {"<!--#START#-->\n<!--#END#-->", "<!--#START#-->\n<!--#END#-->"},
  };
  for (const auto& c : cases) {
    array lines = lines_from_bytes(c.target);
    ASSERT_TRUE(replaceBlock(lines, tags, block));
    EXPECT_EQ(joined(lines), c.expected);
    // A second run changes nothing more.
    ASSERT_TRUE(replaceBlock(lines, tags, block));
    EXPECT_EQ(joined(lines), c.expected);
  }
  EXPECT_EQ(joined(block), "<!--#START#-->\n<!--#END#-->");

  // A model that ends in a bare CR (a CR LF file cut before its last LF) gives a CR LF target the
  // LF alone, never a second CR.
  const array cr_block = linesOf({"<!--#START#-->\r\n", "<!--#END#-->\r"});
  array lines = lines_from_bytes("<!--#START#-->\r\n<!--#END#-->\r\nnext\r\n");
  ASSERT_TRUE(replaceBlock(lines, tags, cr_block));
  EXPECT_EQ(joined(lines), "<!--#START#-->\r\n<!--#END#-->\r\nnext\r\n");
}

}  // namespace
