// WordTable: the words of one page with a number each (their counts or their weights), in the
// order they were first added, found by a flat hash index. It answers as a keyed array of the
// runtime would (keys compared by bytes, first entry in place, sort by value with the same
// partitions), at a fraction of its cost: the words live in one buffer and a lookup costs one
// hash of the word and, most often, one comparison.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

class WordTable {
 public:
  // The number of `word`, or null when the table does not hold it. Valid until the next insert.
  double* find(std::string_view word) {
    if (entries_.empty()) return nullptr;
    const uint32_t held = slots_[slotOf(word, hashOf(word))];
    return held == 0 ? nullptr : &entries_[held - 1].value;
  }
  bool contains(std::string_view word) const {
    return !entries_.empty() && slots_[slotOf(word, hashOf(word))] != 0;
  }
  // REQUIRES: the table does not hold `word`.
  void insert(std::string_view word, double value);
  // Sets the number of `word`, adding the word at the end when it is new.
  void set(std::string_view word, double value);

  int32_t size() const { return static_cast<int32_t>(entries_.size()); }
  std::string_view word_at(int32_t position) const;
  double value_at(int32_t position) const { return entries_[static_cast<size_t>(position)].value; }

  // Ascending by number, ordered exactly as array::sort orders the same entries, equal numbers
  // included (the keywords taken depend on it).
  void sort();
  void clear();

 private:
  struct Entry {
    uint32_t offset;  // of the word in chars_
    uint32_t length;
    double value;
    uint64_t hash;
  };
  static uint64_t mix(uint64_t h, uint64_t k) {
    h = (h ^ k) * 0x9FB21C651E98DF25ULL;
    return h ^ (h >> 32);
  }

  static uint64_t hashOf(std::string_view word) {
    // Whole loads only (a word is mostly a single step): eight bytes at a time and the last
    // eight bytes overlapping, or two overlapping four-byte loads, or three single bytes. The
    // length goes in first, so overlapping loads never make two words of different lengths alike.
    const char* p = word.data();
    size_t n = word.size();
    uint64_t h = 0x243F6A8885A308D3ULL ^ n;
    uint64_t k = 0;
    if (n > 8) {
      for (; n > 8; p += 8, n -= 8) {
        std::memcpy(&k, p, 8);
        h = mix(h, k);
      }
      std::memcpy(&k, word.data() + word.size() - 8, 8);
    } else if (n >= 4) {
      uint32_t first;
      uint32_t last;
      std::memcpy(&first, p, 4);
      std::memcpy(&last, p + n - 4, 4);
      k = (static_cast<uint64_t>(first) << 32) | last;
    } else if (n > 0) {
      const auto byte = [p](size_t i) { return static_cast<uint64_t>(static_cast<uint8_t>(p[i])); };
      k = (byte(0) << 16) | (byte(n / 2) << 8) | byte(n - 1);
    }
    h = mix(h, k);
    return mix(h, h >> 29);
  }

  // The slot of `word` in slots_: the one holding it, or the empty one where it would go.
  size_t slotOf(std::string_view word, uint64_t hash) const {
    const size_t mask = slots_.size() - 1;
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
      const uint32_t held = slots_[slot];
      if (held == 0) return slot;
      const Entry& entry = entries_[held - 1];
      if (entry.hash == hash && entry.length == word.size() &&
          std::memcmp(chars_.data() + entry.offset, word.data(), word.size()) == 0)
        return slot;
    }
  }
  void grow();
  void rebuildSlots();
  void quicksort(int32_t lo, int32_t hi);

  std::string chars_;
  std::vector<Entry> entries_;
  std::vector<uint32_t> slots_;  // entry position + 1, or 0 for an empty slot
};
