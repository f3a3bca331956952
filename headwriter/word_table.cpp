/*
 * Keeps the words end to end in one buffer, with entries that point into it and an index from
 * hashes to entry positions. An insert extends all three; a sort moves the entries but leaves the
 * buffer alone.
 */
#include "headwriter/word_table.h"

#include <algorithm>
#include <cassert>

std::string_view WordTable::wordAt(int32_t position) const {
  const Entry& entry = entries_[static_cast<size_t>(position)];
  return std::string_view(chars_).substr(entry.offset, entry.length);
}

void WordTable::insert(std::string_view word, uint64_t hash, double value) {
  assert(hash == key_index::hash_of(word));
  assert(!contains(word, hash));
  // The index takes size() as the new position, so this comes before the push; likewise the entry
  // takes its offset before the word is appended.
  index_.add(hash, size());
  entries_.push_back(
      {hash, static_cast<uint32_t>(chars_.size()), static_cast<uint32_t>(word.size()), value});
  chars_.append(word);
}

void WordTable::set(std::string_view word, double value) {
  if (double* held = find(word))
    *held = value;
  else
    insert(word, value);
}

void WordTable::reserve(size_t words, size_t chars) {
  index_.reserve(words);
  entries_.reserve(words);
  chars_.reserve(chars);
}

void WordTable::sort() {
  if (size() < 2) return;
  // Reversed first, so that the stable sort leaves equal numbers later-added first.
  std::reverse(entries_.begin(), entries_.end());
  std::stable_sort(entries_.begin(), entries_.end(),
                   [](const Entry& a, const Entry& b) { return a.value < b.value; });
  // The words have new positions: the index is made again.
  index_.clear();
  for (int32_t i = 0; i < size(); ++i) index_.add(hashAt(i), i);
}

void WordTable::clear() {
  chars_.clear();
  entries_.clear();
  index_.clear();
}
