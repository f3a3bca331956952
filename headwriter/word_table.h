// WordTable: the words of one page with a number each (their counts or their weights), in the
// order they were first added, found by a flat hash index. It answers as a keyed array of the
// runtime would (keys compared by bytes, first entry in place, sort by value with the same
// partitions), at a fraction of its cost: the words live in one buffer and a lookup costs one
// hash of the word and, most often, one comparison.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class WordTable {
 public:
  // The number of `word`, or null when the table does not hold it. Valid until the next insert.
  double* find(std::string_view word);
  bool contains(std::string_view word) const;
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
  static uint64_t hashOf(std::string_view word);
  // The slot of `word` in slots_: the one holding it, or the empty one where it would go.
  size_t slotOf(std::string_view word, uint64_t hash) const;
  void grow();
  void rebuildSlots();
  void quicksort(int32_t lo, int32_t hi);

  std::string chars_;
  std::vector<Entry> entries_;
  std::vector<uint32_t> slots_;  // entry position + 1, or 0 for an empty slot
};
