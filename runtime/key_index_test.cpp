#include "runtime/key_index.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// The owner's list of keys, indexed by a key_index with the hash it is given, so that a test can
// make different keys share a hash.
struct KeyList {
  std::vector<std::string> keys;
  key_index index;

  auto same(const std::string& key) const {
    return [this, key](int32_t position) { return keys[static_cast<size_t>(position)] == key; };
  }
  int32_t find(const std::string& key, uint64_t hash) const { return index.find(hash, same(key)); }
  // Adds the key at the end unless the index holds it; its position either way.
  int32_t insert(const std::string& key, uint64_t hash) {
    const int32_t position = index.insert(hash, static_cast<int32_t>(keys.size()), same(key));
    if (position == static_cast<int32_t>(keys.size())) keys.push_back(key);
    return position;
  }
};

TEST(KeyIndex, HashOfIsTheStepwiseHash) {
  for (const std::string& key :
       std::vector<std::string>{"", "a", "keyword", std::string("nul\0byte", 8)}) {
    uint64_t h = key_index::hash_start();
    for (char c : key) h = key_index::hash_step(h, static_cast<unsigned char>(c));
    EXPECT_EQ(key_index::hash_end(h), key_index::hash_of(key)) << key;
  }
  EXPECT_NE(key_index::hash_of("ab"), key_index::hash_of("ba"));
}

TEST(KeyIndex, AnswersAsAMapOfFirstPositionsThroughGrowthAndClearing) {
  // Random keys from a small alphabet, so that many come again; the index must give the first
  // position of each, as a map filled with emplace does, while it grows from 64 slots to
  // thousands, after clear (which keeps the room) and after reserve.
  std::mt19937 random(7);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    KeyList list;
    if (round == 1) list.index.reserve(5000);
    std::unordered_map<std::string, int32_t> expected;
    for (int i = 0; i < 20000; ++i) {
      std::string key(1 + random() % 4, 'a');
      for (char& c : key) c = static_cast<char>('a' + random() % 12);
      const uint64_t hash = key_index::hash_of(key);
      if (random() % 3 == 0) {
        const auto found = expected.find(key);
        ASSERT_EQ(list.find(key, hash), found == expected.end() ? -1 : found->second) << key;
      } else {
        const auto [held, added] = expected.emplace(key, static_cast<int32_t>(expected.size()));
        ASSERT_EQ(list.insert(key, hash), held->second) << key;
      }
    }
    EXPECT_EQ(list.keys.size(), expected.size());
    list.index.clear();
    list.keys.clear();
    EXPECT_EQ(list.find("a", key_index::hash_of("a")), -1);
    EXPECT_EQ(list.insert("a", key_index::hash_of("a")), 0);
  }
}

TEST(KeyIndex, KeysSharingAHashAreToldApartByTheOwner) {
  KeyList list;
  // Every key with one hash: each lookup probes past the others and compares keys.
  for (int i = 0; i < 200; ++i) ASSERT_EQ(list.insert("k" + std::to_string(i), 42), i);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(list.find("k" + std::to_string(i), 42), i);
  EXPECT_EQ(list.find("k200", 42), -1);
  EXPECT_EQ(list.find("k7", 43), -1);  // the right key under another hash is not found
}

TEST(KeyIndex, AddTakesAKeyKnownToBeNew) {
  KeyList list;
  for (int i = 0; i < 1000; ++i) {
    list.keys.push_back(std::to_string(i));
    list.index.add(key_index::hash_of(list.keys.back()), i);
  }
  for (int i = 0; i < 1000; ++i)
    EXPECT_EQ(list.find(std::to_string(i), key_index::hash_of(std::to_string(i))), i);
}

}  // namespace
