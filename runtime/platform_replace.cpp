// Locking and replacing a file, written once over the steps that each system supplies
// (platform_steps.h): which file is held, the checks that the file replaced is the one that was
// read, and the fall-backs where a folder takes no new file or cannot swap two entries.
#include <cassert>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/pending_files.h"
#include "runtime/platform.h"
#include "runtime/platform_steps.h"

namespace platform {

namespace {

bool same_file(const entry_facts& a, const entry_facts& b) {
  return a.present && b.present && a.device == b.device && a.index == b.index;
}

// The error of the first step that failed: each step's code is passed through, and the first
// one that is not 0 is kept.
class first_error {
 public:
  bool operator()(int error) {
    if (error_ == 0) error_ = error;
    return error == 0;
  }
  int error() const { return error_; }

 private:
  int error_ = 0;
};

bool failed(write_failure* failure, int error) {
  if (failure) failure->reason = error_text(error);
  return false;
}

bool changed(write_failure* failure) {
  if (failure) *failure = changed_during_the_run();
  return false;
}

// What became of putting a new file in an entry's place.
enum class placing { placed, changed, failed };

// Puts the new file `temporary` in the place of the entry `name`, which held `old` when it was
// looked at (or nothing), by a rename, so that a reader finds the old file or the new one whole.
// Where the system swaps two entries at once, they are swapped and then the entry taken out is
// looked at: when it is not the old file (another program put a file or a link there since),
// the two are swapped back and nothing is replaced. Elsewhere the entry is looked at once more
// just before the rename. The old file, once out, is removed. `temporary` is left to the caller
// to remove unless `keep_temporary`: the other program's file when it could not go back.
placing put_in_place(const folder& dir, const std::string& temporary, const std::string& name,
                     const entry_facts& old, first_error& step, bool& keep_temporary) {
  if (!old.present) {
    if (step(rename_entry(dir, temporary, name, false))) return placing::placed;
    entry_facts now;
    return look_at_entry(dir, name, now) == 0 && now.present ? placing::changed : placing::failed;
  }
  int error = 0;
  switch (swap_entries(dir, temporary, name, error)) {
    case swap_result::swapped: {
      entry_facts out;
      if (look_at_entry(dir, temporary, out) == 0 && same_file(out, old)) {
        (void)remove_entry(dir, temporary);  // a removal that fails leaves a leftover, no loss
        return placing::placed;
      }
      int back = 0;
      keep_temporary = swap_entries(dir, temporary, name, back) != swap_result::swapped;
      return placing::changed;
    }
    case swap_result::failed:
      step(error);
      return placing::failed;
    case swap_result::unsupported:
      break;
  }
  entry_facts now;
  if (!step(look_at_entry(dir, name, now))) return placing::failed;
  if (!same_file(now, old)) return placing::changed;
  return step(rename_entry(dir, temporary, name, true)) ? placing::placed : placing::failed;
}

// Replaces the entry `name` of `dir` with `bytes`, as write_file says, but only while it holds
// `old`: the file that was read (`opened`, where it is still open, else -1), or the one that was
// looked at, or none.
bool replace_entry(const folder& dir, const std::string& name, const entry_facts& old,
                   intptr_t opened, std::string_view bytes, write_failure* failure) {
  if (failure) *failure = write_failure();
  if (old.present) {
    std::string refusal = refusal_to_replace(dir, name, old);
    if (!refusal.empty()) {
      if (failure) failure->reason = std::move(refusal);
      return false;
    }
    // A file that holds these bytes already keeps its inode, its date and its links.
    if (static_cast<size_t>(old.size) == bytes.size() && entry_holds(dir, name, old, bytes))
      return true;
  }

  pending_temporary pending;
  new_file file;
  if (const int error = make_new_file(dir, name, file, pending)) {
    // Only a folder that refuses new files is written around; a full disk, a read-only file
    // system or any other failure leaves the old file as it is.
    if (!old.present || !folder_refuses_new_files(error)) return failed(failure, error);
    return write_in_place(dir, name, old, bytes, failure);
  }
  // No sync before the new file takes the old one's place, only the start of its writing out
  // (write_new_file): on the usual file systems (ext4 by default, btrfs) that makes the new data
  // reach the disk before the rename does, and a sync per file would make a crawl several times
  // slower.
  first_error step;
  if (step(write_new_file(file, bytes)) &&
      step(give_rights(file, dir, name, old.present ? &old : nullptr, opened)))
    step(name_new_file(file, dir, name, pending));
  step(close_new_file(file));
  placing placed = placing::failed;
  bool keep_temporary = false;
  if (step.error() == 0) placed = put_in_place(dir, file.name, name, old, step, keep_temporary);
  if (placed != placing::placed && !file.name.empty() && !keep_temporary)
    (void)remove_entry(dir, file.name);
  if (placed == placing::changed) return changed(failure);
  if (placed == placing::failed) return failed(failure, step.error());
  return true;
}

// The hidden temporary names of each folder that a run has held a file in, by the name part
// that they repeat (temporary_name_part), listed once per run: a name that the run removed is
// forgotten, and names made since are the run's own. Keys are the folders' paths.
struct leftover_names {
  std::mutex mutex;
  std::unordered_map<std::string, std::unordered_map<std::string, std::vector<std::string>>>
      by_folder;
};

leftover_names& leftovers() {
  static leftover_names names;
  return names;
}

// The hidden names in `dir` that may be leftover temporary files of the file `name`, taken out
// of the listing: each is looked at once.
std::vector<std::string> leftover_candidates(const folder& dir, const std::string& name) {
  leftover_names& known = leftovers();
  std::lock_guard<std::mutex> guard(known.mutex);
  auto found = known.by_folder.find(dir.path());
  if (found == known.by_folder.end()) {
    auto& by_part = known.by_folder[dir.path()];
    std::vector<std::string> names;
    if (list_entries(dir, names) != 0) return {};
    // A hidden name of the shape ".part.XXXXXX" whose check letters fit its part.
    for (std::string& entry : names) {
      if (entry.size() < 9 || entry[0] != '.' || entry[entry.size() - 7] != '.') continue;
      const std::string part = entry.substr(1, entry.size() - 8);
      if (is_temporary_name_of(entry, part, temporary_letters()))
        by_part[part].push_back(std::move(entry));
    }
    found = known.by_folder.find(dir.path());
  }
  auto names = found->second.find(std::string(temporary_name_part(name)));
  if (names == found->second.end()) return {};
  std::vector<std::string> result = std::move(names->second);
  found->second.erase(names);
  return result;
}

}  // namespace

file_lock::~file_lock() {
  if (handle_ != -1) close_entry(handle_);
}

bool write_file(std::string_view path, std::string_view bytes, write_failure* failure) {
  init();  // the interrupt handlers, before any temporary file is made
  if (failure) *failure = write_failure();
  const write_place place = place_of_write(path);
  if (place.error != 0) return failed(failure, place.error);
  folder dir;
  if (const int error = open_folder(place.folder, dir)) return failed(failure, error);
  return replace_entry(dir, place.name, place.file, -1, bytes, failure);
}

bool lock_file(std::string_view path, int seconds, file_lock& lock) {
  init();
  int64_t deadline = -1;  // the clock is read only once the lock has to be waited for
  // Each round finds the file anew: the name led to another file (a link in its place, or the
  // file that another tool renamed over it) by the time it was opened or locked.
  for (int round = 0; round < 100; ++round) {
    const write_place place = place_of_write(path);
    // Only a regular file is held; anything else (a link that leads nowhere, a FIFO) is left to
    // the reading that refuses it.
    const bool regular = place.file.present && place.file.kind == entry_kind::regular;
    folder dir;
    if (place.error != 0 || !regular || open_folder(place.folder, dir) != 0) return true;
    intptr_t handle = -1;
    entry_facts opened;
    if (open_entry(dir, place.name, handle, opened) != 0) {
      if (opened.kind == entry_kind::link) continue;  // a link appeared since it was followed
      return true;
    }
    if (opened.kind != entry_kind::regular) {
      close_entry(handle);
      return true;
    }
    for (int error; (error = try_lock(handle)) != 0; pause_briefly()) {
      const int64_t now = milliseconds();
      if (deadline < 0) deadline = now + int64_t{seconds} * 1000;
      if (!lock_is_busy(error) || now >= deadline) {
        close_entry(handle);
        return false;
      }
    }
    entry_facts named;
    if (look_at_entry(dir, place.name, named) == 0 && same_file(named, opened)) {
      lock.held_ = true;
      lock.handle_ = handle;
      lock.folder_ = std::move(dir);
      lock.name_ = place.name;
      lock.file_ = opened;
      // Held, the file is this run's alone among the suite's: what a killed run left beside it
      // may go.
      for (const std::string& leftover : leftover_candidates(lock.folder_, lock.name_))
        remove_if_leftover(lock.folder_, leftover);
      return true;
    }
    close_entry(handle);
  }
  return true;
}

read_result read_locked_file(file_lock& lock, std::string& bytes, int64_t* modified,
                             std::string* why_not) {
  assert(lock.held());
  std::string content;
  if (const int error = read_open_entry(lock.handle_, lock.file_, content)) {
    if (why_not) *why_not = error_text(error);
    return read_result::unreadable;
  }
  bytes = std::move(content);
  if (modified) *modified = lock.file_.modified;
  return read_result::read;
}

bool write_locked_file(file_lock& lock, std::string_view bytes, write_failure* failure) {
  assert(lock.held());
  init();
  return replace_entry(lock.folder_, lock.name_, lock.file_, lock.handle_, bytes, failure);
}

}  // namespace platform
