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
  // The hash of a word, which a reader can also compute byte by byte as it reads the word:
  // hashOf(w) is hashEnd of hashStep applied to hashStart and each byte of w in turn.
  static uint64_t hashStart() { return 0x243F6A8885A308D3ULL; }
  static uint64_t hashStep(uint64_t h, unsigned char c) { return (h ^ c) * 0x9FB21C651E98DF25ULL; }
  static uint64_t hashEnd(uint64_t h) {
    h = (h ^ (h >> 29)) * 0xBF58476D1CE4E5B9ULL;
    return h ^ (h >> 32);
  }
  static uint64_t hashOf(std::string_view word) {
    uint64_t h = hashStart();
    for (char c : word) h = hashStep(h, static_cast<unsigned char>(c));
    return hashEnd(h);
  }

  // The number of `word`, or null when the table does not hold it. Valid until the next insert.
  // REQUIRES: `hash` is hashOf(word).
  double* find(std::string_view word, uint64_t hash) {
    if (entries_.empty()) return nullptr;
    const uint32_t held = slots_[slotOf(word, hash)];
    return held == 0 ? nullptr : &entries_[held - 1].value;
  }
  double* find(std::string_view word) { return find(word, hashOf(word)); }
  bool contains(std::string_view word) const {
    return !entries_.empty() && slots_[slotOf(word, hashOf(word))] != 0;
  }
  // REQUIRES: the table does not hold `word`; `hash` is hashOf(word).
  void insert(std::string_view word, uint64_t hash, double value);
  void insert(std::string_view word, double value) { insert(word, hashOf(word), value); }
  // Sets the number of `word`, adding the word at the end when it is new.
  void set(std::string_view word, double value);

  int32_t size() const { return static_cast<int32_t>(entries_.size()); }
  std::string_view wordAt(int32_t position) const;
  double valueAt(int32_t position) const { return entries_[static_cast<size_t>(position)].value; }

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
  // Whether the word stored at `offset` is `word`, whose length it has. Short words are compared
  // by two overlapping loads that cover them, longer ones eight bytes at a time.
  bool sameBytes(uint32_t offset, std::string_view word) const {
    const char* held = chars_.data() + offset;
    const char* probe = word.data();
    const size_t n = word.size();
    const auto same = [](const char* a, const char* b, auto unit) {
      decltype(unit) x;
      decltype(unit) y;
      std::memcpy(&x, a, sizeof x);
      std::memcpy(&y, b, sizeof y);
      return x == y;
    };
    if (n >= 8) {
      for (size_t i = 0; i + 8 <= n; i += 8)
        if (!same(held + i, probe + i, uint64_t{})) return false;
      return same(held + n - 8, probe + n - 8, uint64_t{});
    }
    if (n >= 4)
      return same(held, probe, uint32_t{}) && same(held + n - 4, probe + n - 4, uint32_t{});
    for (size_t i = 0; i < n; ++i)
      if (held[i] != probe[i]) return false;
    return true;
  }

  // The slot of `word` in slots_: the one holding it, or the empty one where it would go.
  size_t slotOf(std::string_view word, uint64_t hash) const {
    const size_t mask = slots_.size() - 1;
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
      const uint32_t held = slots_[slot];
      if (held == 0) return slot;
      const Entry& entry = entries_[held - 1];
      if (entry.hash == hash && entry.length == word.size() && sameBytes(entry.offset, word))
        return slot;
    }
  }
  void grow();
  void rebuildSlots();

  std::string chars_;
  std::vector<Entry> entries_;
  std::vector<uint32_t> slots_;  // entry position + 1, or 0 for an empty slot
};
