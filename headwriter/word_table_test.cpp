// The word table answers as a keyed array of the runtime does: the same lookups and the same order
// of first insertion; sorted, it is ascending with equal numbers later-added first.
#include "headwriter/word_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "runtime/array.h"

namespace {

// Applies the same random sets and additions to a table and an array, then sorts both.
void checkAgainstArray(unsigned seed, int operations, int vocabulary) {
  std::mt19937 random(seed);
  WordTable table;
  array expected;
  for (int i = 0; i < operations; ++i) {
    // Words of 1 to 20 letters from a small alphabet, so that many repeat.
    std::string word = "w" + std::to_string(random() % vocabulary);
    word.append(random() % 12, static_cast<char>('a' + random() % 3));
    const double value = static_cast<double>(random() % 4 + 1);
    if (random() % 3 == 0) {
      table.set(word, value);
      expected.set(text(word), value);
    } else if (double* held = table.find(word)) {
      *held += value;
      expected.at(text(word)) += value;
    } else {
      ASSERT_FALSE(expected.has_key(text(word)));
      table.insert(word, value);
      expected.set(text(word), value);
    }
  }
  ASSERT_EQ(table.size(), expected.size());
  for (int32_t i = 0; i < table.size(); ++i) {
    ASSERT_EQ(table.wordAt(i), expected.key_at(i).view());
    ASSERT_EQ(table.valueAt(i), expected.value_at(i).to_number());
  }
  // Ascending by number; of equal numbers, the later-added first.
  std::vector<int32_t> order(static_cast<size_t>(expected.size()));
  for (int32_t i = 0; i < expected.size(); ++i) order[static_cast<size_t>(i)] = i;
  std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
    const double va = expected.value_at(a).to_number(), vb = expected.value_at(b).to_number();
    return va != vb ? va < vb : a > b;
  });
  table.sort();
  for (int32_t i = 0; i < table.size(); ++i) {
    const int32_t from = order[static_cast<size_t>(i)];
    ASSERT_EQ(table.wordAt(i), expected.key_at(from).view()) << i;
    ASSERT_EQ(table.valueAt(i), expected.value_at(from).to_number());
    ASSERT_EQ(*table.find(table.wordAt(i)), table.valueAt(i));
  }
}

}  // namespace

TEST(WordTableTest, AnswersAsAKeyedArray) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    checkAgainstArray(seed, 50 * static_cast<int>(seed), 5 * static_cast<int>(seed));
  }
  checkAgainstArray(99, 200'000, 30'000);  // many growths of the index
}

TEST(WordTableTest, ClearForgetsEveryWord) {
  WordTable table;
  for (int i = 0; i < 500; ++i) table.insert("word" + std::to_string(i), 1);
  table.clear();
  EXPECT_EQ(table.size(), 0);
  EXPECT_EQ(table.find("word7"), nullptr);
  table.insert("word7", 2);
  EXPECT_EQ(*table.find("word7"), 2);
  EXPECT_EQ(table.wordAt(0), "word7");
}

TEST(WordTableTest, WordsThatShareAHashTagAreToldApartByEveryByte) {
  // The index compares the low 32 bits of a word's hash first; these two words share them, are
  // of one length and differ only in their last byte.
  ASSERT_EQ(static_cast<uint32_t>(key_index::hash_of("w13436597k")),
            static_cast<uint32_t>(key_index::hash_of("w13436597x")));
  WordTable table;
  table.insert("w13436597k", 1);
  EXPECT_EQ(table.find("w13436597x"), nullptr);
  table.insert("w13436597x", 2);
  EXPECT_EQ(*table.find("w13436597k"), 1);
  EXPECT_EQ(*table.find("w13436597x"), 2);
}
