/*
 * Checks metaChangeLines on small dictionaries of metas. Whole vectors of lines are compared, so a
 * line too many, a missing one or a wrong order fails a test just as wrong wording does. The
 * second test fixes the cut at 80 characters, for characters of one byte and of two.
 */
#include "headwriter/meta_changes.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "runtime/dyn.h"

namespace {

array metas(const std::vector<std::pair<const char*, std::string>>& entries) {
  array dictionary;
  for (const auto& [name, content] : entries) dictionary.set(name, text(content));
  return dictionary;
}

TEST(MetaChanges, OneLinePerMetaThatChanges) {
  const array before = metas({{"Author", "Ann"},
                              {"keywords", "walks, hills"},
                              {"description", "Old text"},
                              {"generator", "an editor"}});
  const array after = metas({{"description", "New\ntext"},
                             {"keywords", "walks, hills"},
                             {"author", "Ann"},
                             {"robots", "index, follow"}});
  // "Author" and "author" hold the same content and give no line, nor do the equal keywords. The
  // two changes found in `after` come first, the lost generator last.
  EXPECT_EQ(metaChangeLines(before, after),
            (std::vector<std::string>{"description: Old text -> New text",
                                      "robots: (none) -> index, follow",
                                      "generator: an editor -> (none)"}));
  EXPECT_TRUE(metaChangeLines(after, after).empty());
  // Contents differ as bytes, not as numbers.
  EXPECT_EQ(metaChangeLines(metas({{"revisit-after", "007"}}), metas({{"revisit-after", "7"}})),
            std::vector<std::string>{"revisit-after: 007 -> 7"});
}

TEST(MetaChanges, LongValuesAreCutAfterEightyCharacters) {
  const std::string eighty(80, 'a');
  // 80 two-byte characters: the cut never splits one.
  std::string accented;
  // 81 characters make 162 bytes; the 160 bytes kept before the dots are 80 whole characters.
  for (int i = 0; i < 81; ++i) accented += "\xc3\xa9";
  const std::vector<std::string> lines =
      metaChangeLines(metas({{"description", eighty}}), metas({{"description", eighty + "b"}}));
  EXPECT_EQ(lines, std::vector<std::string>{"description: " + eighty + " -> " + eighty + "..."});
  EXPECT_EQ(metaChangeLines(metas({}), metas({{"keywords", accented}})),
            std::vector<std::string>{"keywords: (none) -> " + accented.substr(0, 160) + "..."});
}

}  // namespace
