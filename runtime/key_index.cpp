/*
 * Empties, enlarges and rehashes the slot table, keeping it at most half full.
 */
#include "runtime/key_index.h"

#include <algorithm>
#include <cassert>
#include <utility>

void key_index::clear() {
  std::fill(slots_.begin(), slots_.end(), slot{0, 0});
  count_ = 0;
}

void key_index::reserve(size_t keys) {
  size_t slot_count = slots_.empty() ? 64 : slots_.size();
  while (slot_count < keys * 2) slot_count *= 2;
  if (slot_count != slots_.size()) resize(slot_count);
}

void key_index::resize(size_t slot_count) {
  assert(slot_count >= 64 && slot_count <= (size_t{1} << 32));
  assert((slot_count & (slot_count - 1)) == 0);
  assert(slot_count >= 2 * count_);
  // A slot's place depends on the table size, so entries are placed anew; their stored tags
  // suffice, and count_ stays the same.
  std::vector<slot> held = std::exchange(slots_, std::vector<slot>(slot_count, slot{0, 0}));
  for (const slot& s : held)
    if (s.position != 0) place(s.tag, s.position);
}
