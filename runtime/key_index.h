// key_index: the positions of byte-string keys that their owner keeps in a list of its own,
// found in about constant time through one flat table (open addressing, linear probing). The
// index holds no key: each slot has a position and 32 bits of the key's hash, and the owner's
// `same(position)` says whether the key at a position is the one looked for. A key added twice
// keeps its first position, as a keyed array keeps it.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class key_index {
 public:
  // The hash of a key, which a reader can also compute byte by byte as it reads the key:
  // hash_of(k) is hash_end of hash_step applied to hash_start and each byte of k in turn.
  static uint64_t hash_start() { return 0x243F6A8885A308D3ULL; }
  static uint64_t hash_step(uint64_t h, unsigned char c) { return (h ^ c) * 0x9FB21C651E98DF25ULL; }
  static uint64_t hash_end(uint64_t h) {
    h = (h ^ (h >> 29)) * 0xBF58476D1CE4E5B9ULL;
    return h ^ (h >> 32);
  }
  static uint64_t hash_of(std::string_view key) {
    uint64_t h = hash_start();
    for (char c : key) h = hash_step(h, static_cast<unsigned char>(c));
    return hash_end(h);
  }

  // The position of the key whose hash is `hash`, or -1 when the index holds none.
  // REQUIRES: same(p) tells whether the key at position p is the one looked for.
  template <class Same>
  int32_t find(uint64_t hash, Same same) const {
    if (slots_.empty()) return -1;
    const uint32_t tag = static_cast<uint32_t>(hash);
    for (size_t s = home(tag);; s = (s + 1) & mask()) {
      const slot& held = slots_[s];
      if (held.position == 0) return -1;
      if (held.tag == tag && same(static_cast<int32_t>(held.position - 1)))
        return static_cast<int32_t>(held.position - 1);
    }
  }

  // The position of the key whose hash is `hash` when the index holds it; otherwise `position`,
  // which the index now holds for that key.
  // REQUIRES: as for find; `position` is not negative.
  template <class Same>
  int32_t insert(uint64_t hash, int32_t position, Same same) {
    assert(position >= 0);
    make_room();
    const uint32_t tag = static_cast<uint32_t>(hash);
    for (size_t s = home(tag);; s = (s + 1) & mask()) {
      slot& held = slots_[s];
      if (held.position == 0) {
        held = {tag, static_cast<uint32_t>(position) + 1};
        ++count_;
        return position;
      }
      if (held.tag == tag && same(static_cast<int32_t>(held.position - 1)))
        return static_cast<int32_t>(held.position - 1);
    }
  }

  // Adds `position` for a key that the index does not hold.
  // REQUIRES: no position held so far is the key's; `position` is not negative.
  void add(uint64_t hash, int32_t position) {
    assert(position >= 0);
    make_room();
    place(static_cast<uint32_t>(hash), static_cast<uint32_t>(position) + 1);
    ++count_;
  }

  // Forgets every key and keeps the room, so that a table filled again and again is not
  // reallocated each time.
  void clear();
  // Makes room for `keys` keys without growing again.
  void reserve(size_t keys);

 private:
  struct slot {
    uint32_t tag;       // the low 32 bits of the key's hash
    uint32_t position;  // the key's position + 1; 0 marks an empty slot
  };

  size_t mask() const { return slots_.size() - 1; }
  // Where the probe for a tag starts: its low bits, which hash_end has mixed with all the others.
  size_t home(uint32_t tag) const { return tag & mask(); }
  // At most half the slots are taken, so a probe soon meets an empty one.
  void make_room() {
    if ((count_ + 1) * 2 > slots_.size()) resize(slots_.empty() ? 64 : slots_.size() * 2);
  }
  void place(uint32_t tag, uint32_t position_plus_one) {
    size_t s = home(tag);
    while (slots_[s].position != 0) s = (s + 1) & mask();
    slots_[s] = {tag, position_plus_one};
  }
  // REQUIRES: `slot_count` is a power of two of at least 64, at most 2^32, and at least twice
  // the keys held.
  void resize(size_t slot_count);

  std::vector<slot> slots_;
  size_t count_ = 0;
};
