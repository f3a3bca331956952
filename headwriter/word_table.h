// WordTable: the words of one page with a number each (their counts or their weights), in the
// order they were first added, found by a key_index. It answers as a keyed array of the
// runtime would (keys compared by bytes, first entry in place), at a fraction of its cost: the
// words live in one buffer, the numbers are plain doubles, and a lookup costs one hash of the word
// and, most often, one comparison.
#pragma once

#include <cassert>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/key_index.h"

class WordTable {
 public:
  // The number of `word`, or null when the table does not hold it. Valid until the next insert.
  // REQUIRES: `hash` is key_index::hash_of(word).
  double* find(std::string_view word, uint64_t hash);
  double* find(std::string_view word) { return find(word, key_index::hash_of(word)); }
  bool contains(std::string_view word, uint64_t hash) const;
  // REQUIRES: the table does not hold `word`; `hash` is key_index::hash_of(word).
  void insert(std::string_view word, uint64_t hash, double value);
  void insert(std::string_view word, double value) {
    insert(word, key_index::hash_of(word), value);
  }
  // Sets the number of `word`, adding the word at the end when it is new.
  void set(std::string_view word, double value);
  // Makes room for `words` words of `chars` bytes in all, so that the table does not grow step
  // by step while it is filled.
  void reserve(size_t words, size_t chars);

  int32_t size() const { return static_cast<int32_t>(entries_.size()); }
  std::string_view wordAt(int32_t position) const;
  double valueAt(int32_t position) const { return entries_[static_cast<size_t>(position)].value; }
  // key_index::hash_of(wordAt(position)), kept from the insert.
  uint64_t hashAt(int32_t position) const { return entries_[static_cast<size_t>(position)].hash; }

  // Ascending by number, equal numbers with the later-added first: read from the end, the
  // heaviest come first and equal ones in the order they were added, so that keywords worked
  // out again from their own list come out in the same order.
  void sort();
  void clear();

 private:
  struct Entry {
    uint64_t hash;    // of the word, so that a lookup elsewhere or a new index needs no new one
    uint32_t offset;  // of the word in chars_
    uint32_t length;
    double value;
  };
  // Whether the word stored at `offset` is `word`, whose length it has. Words are a few bytes
  // long, and nearly every lookup of a page's words compares one: a plain loop costs less than
  // the call of a general comparison (a tenth of headwriter's time on pages of short words).
  bool sameBytes(uint32_t offset, std::string_view word) const {
    const char* held = chars_.data() + offset;
    for (size_t i = 0; i < word.size(); ++i)
      if (held[i] != word[i]) return false;
    return true;
  }
  // What index_ asks: whether the word at a position is `word`.
  auto sameWord(std::string_view word) const {
    return [this, word](int32_t position) {
      const Entry& entry = entries_[static_cast<size_t>(position)];
      return entry.length == word.size() && sameBytes(entry.offset, word);
    };
  }

  std::string chars_;
  std::vector<Entry> entries_;
  key_index index_;
};

// Defined here, after sameWord, whose type they need.
inline double* WordTable::find(std::string_view word, uint64_t hash) {
  assert(hash == key_index::hash_of(word));
  const int32_t position = index_.find(hash, sameWord(word));
  return position < 0 ? nullptr : &entries_[static_cast<size_t>(position)].value;
}

inline bool WordTable::contains(std::string_view word, uint64_t hash) const {
  return index_.find(hash, sameWord(word)) >= 0;
}
