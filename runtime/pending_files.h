// The temporary files that the platform layer is writing, kept where the handler that ends the
// program early (for INT, TERM and HUP on POSIX, for Ctrl-C on Windows) can find and remove them,
// and the hidden names those files take. For the platform layer only.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "runtime/text.h"

namespace platform {

// One slot for each thread that writes a temporary file under a name: the folder that holds it
// (its open handle on POSIX, -1 where `name` is a whole path) and its name. A slot is filled while
// it is claimed and not yet in use, and a handler reads only slots in use, so a handler may read
// them whenever it runs, on whichever thread.
struct pending_slot {
  std::atomic<int> state{0};  // 0 free, 1 claimed, 2 in use: `folder` and `name` are complete
  intptr_t folder = -1;
  char name[4096];
};
inline pending_slot pending_slots[16];

// A pending temporary file: the name it holds is in a slot in use until it is released or the
// object ends. With more writing threads than slots, or a name longer than a slot holds, a name
// is not held (and the handler would leave that file behind).
class pending_temporary {
 public:
  pending_temporary() = default;
  ~pending_temporary() { release(); }
  pending_temporary(const pending_temporary&) = delete;
  pending_temporary& operator=(const pending_temporary&) = delete;

  void hold(intptr_t folder, const std::string& name) {
    release();
    if (name.size() >= sizeof(pending_slot::name)) return;
    for (pending_slot& candidate : pending_slots) {
      int free = 0;
      if (!candidate.state.compare_exchange_strong(free, 1)) continue;
      candidate.folder = folder;
      std::memcpy(candidate.name, name.c_str(), name.size() + 1);
      candidate.state.store(2);
      slot_ = &candidate;
      return;
    }
  }
  void release() {
    if (slot_) slot_->state.store(0);
    slot_ = nullptr;
  }

 private:
  pending_slot* slot_ = nullptr;
};

// The part of a file's name that its hidden temporary name repeats: the whole name, or, for a
// name so long that "." + name + "." + six characters would pass the 255 bytes a name may have,
// its first 247 bytes, cut before a UTF-8 character rather than inside one. The random part stays
// whole, so that every page, whatever its name, can be written.
inline std::string_view temporary_name_part(std::string_view name) {
  constexpr size_t kMost = 255 - 8;
  if (name.size() <= kMost) return name;
  size_t cut = kMost;
  while (cut > 0 && is_utf8_continuation(name[cut])) --cut;
  return name.substr(0, cut);
}

// The check letters of a hidden temporary name: three letters of `letters` drawn from a hash of
// the name part and the random letters, so that the suite knows its own temporary files from
// other hidden files (one in about 200,000 names of that shape, on Windows one in 46,656, has
// them by chance).
inline std::string check_letters(std::string_view part, std::string_view random,
                                 std::string_view letters) {
  uint64_t hash = 0xcbf29ce484222325u;  // FNV-1a
  for (std::string_view piece : {part, std::string_view("."), random})
    for (char c : piece) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
  std::string result;
  for (int i = 0; i < 3; ++i, hash /= letters.size()) result += letters[hash % letters.size()];
  return result;
}

// A hidden name for the new content of the file `name`: "." + name + "." + six characters of
// `letters` (the name cut by temporary_name_part), three drawn by a generator that each thread
// starts from `seed()`, called on the thread's first draw only (the process, the time and the
// thread, so that two writers rarely draw the same name; a name taken is drawn again), then their
// three check letters.
template <class Seed>
std::string temporary_name_for(const std::string& name, Seed seed, std::string_view letters) {
  thread_local uint64_t state = seed() | 1;
  const std::string_view part = temporary_name_part(name);
  std::string random;
  for (int i = 0; i < 3; ++i) {
    state ^= state << 13, state ^= state >> 7, state ^= state << 17;
    random += letters[state % letters.size()];
  }
  return "." + std::string(part) + "." + random + check_letters(part, random, letters);
}

// Whether `entry` is a hidden temporary name that temporary_name_for gives the file `name`.
inline bool is_temporary_name_of(std::string_view entry, const std::string& name,
                                 std::string_view letters) {
  const std::string_view part = temporary_name_part(name);
  if (entry.size() != part.size() + 8 || entry[0] != '.' || entry.substr(1, part.size()) != part ||
      entry[part.size() + 1] != '.')
    return false;
  const std::string_view random = entry.substr(part.size() + 2, 3);
  for (char c : random)
    if (letters.find(c) == std::string_view::npos) return false;
  return entry.substr(part.size() + 5) == check_letters(part, random, letters);
}

}  // namespace platform
