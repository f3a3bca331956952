#include "word_table.h"

#include <algorithm>
#include <utility>

#include "quicksort.h"

std::string_view WordTable::wordAt(int32_t position) const {
  const Entry& entry = entries_[static_cast<size_t>(position)];
  return std::string_view(chars_).substr(entry.offset, entry.length);
}

void WordTable::insert(std::string_view word, uint64_t hash, double value) {
  // At most half the slots are taken, so a probe soon meets an empty one.
  if ((entries_.size() + 1) * 2 > slots_.size()) grow();
  slots_[slotOf(word, hash)] = static_cast<uint32_t>(entries_.size() + 1);
  entries_.push_back(
      {static_cast<uint32_t>(chars_.size()), static_cast<uint32_t>(word.size()), value, hash});
  chars_.append(word);
}

void WordTable::set(std::string_view word, double value) {
  if (double* held = find(word))
    *held = value;
  else
    insert(word, value);
}

void WordTable::grow() {
  slots_.assign(slots_.empty() ? 64 : slots_.size() * 2, 0);
  rebuildSlots();
}

void WordTable::rebuildSlots() {
  std::fill(slots_.begin(), slots_.end(), 0);
  const size_t mask = slots_.size() - 1;
  for (size_t i = 0; i < entries_.size(); ++i) {
    size_t slot = entries_[i].hash & mask;
    while (slots_[slot] != 0) slot = (slot + 1) & mask;
    slots_[slot] = static_cast<uint32_t>(i + 1);
  }
}

void WordTable::sort() {
  if (size() < 2) return;
  quicksort(
      0, size() - 1, [this](int32_t p) { return entries_[static_cast<size_t>(p)].value; },
      [](double a, double b) { return a < b; },
      [this](int32_t i, int32_t j) {
        std::swap(entries_[static_cast<size_t>(i)], entries_[static_cast<size_t>(j)]);
      });
  rebuildSlots();
}

void WordTable::clear() {
  chars_.clear();
  entries_.clear();
  std::fill(slots_.begin(), slots_.end(), 0);
}
