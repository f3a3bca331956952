// array: the one collection of the runtime, at once a list and a dictionary.
//
// Entries are ordered; each has a text key and a dyn value. Keyless pushes get automatic keys
// "0", "1", …; a key is automatic when it is a number form (digits, at most one 'e' not first; the
// empty key too). Structural changes (shift, slice, concat, replace_range, sort_renumbered)
// renumber the automatic keys so that they count 0, 1, … in entry order. A missing key reads as
// the boolean false. Lookups find the first entry whose key is byte-equal to the key sought.
//
// Lookups by key are O(1) on average: an array whose keys are exactly "0" … "n-1" in order (every
// list) stores no keys at all, and any other array keeps a hash index of its keys. shift() of a
// list is O(1), so an array serves as a queue.
#pragma once

#include <cassert>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>

#include "runtime/dyn.h"
#include "runtime/key_index.h"

namespace platform {
struct write_failure;  // why a file was not written (platform.h)
}

class array {
 public:
  array() = default;
  // An empty array, then a push of `value`.
  explicit array(const dyn& value);
  // A push of each string of the null-terminated list, as text values.
  explicit array(const char* const* strings);
  // A push of each value, in order (a convenience for building small lists). Copy an array with
  // parentheses: braces around an array make a list holding it.
  array(std::initializer_list<dyn> values);
  // Copies keys, values and the next automatic key; the copy's cursor is 0.
  array(const array& other);
  array(array&& other) noexcept = default;
  array& operator=(const array& other);
  array& operator=(array&& other) noexcept = default;

  int32_t size() const { return static_cast<int32_t>(values_.size()); }

  // A pair is stored with set(key, value); any other value is appended under the next automatic
  // key.
  void push(const dyn& value);
  // The value under the key "%d" of i, or a shared boolean false that callers must not change.
  const dyn& get(int32_t i) const;
  const dyn& get(const text& key) const;
  const dyn& get(const char* key) const { return get(text(key)); }
  // The value under the key, appended first as boolean false when missing. at(i) also raises the
  // next automatic key to i + 1.
  dyn& at(int32_t i);
  dyn& at(const text& key);
  dyn& at(const char* key) { return at(text(key)); }
  void set(const text& key, const dyn& value);
  // Position of the first value v with dyn::equals(v, value), or -1.
  int32_t find(const dyn& value) const;
  bool contains(const dyn& value) const { return find(value) != -1; }
  // Whether an entry has exactly this key.
  bool has_key(const text& key) const;
  // The keys as text values of a new list.
  array keys() const;

  // Entry by position. REQUIRES: 0 <= position < size().
  const dyn& value_at(int32_t position) const {
    assert(position >= 0 && position < size());
    return values_[static_cast<size_t>(position)];
  }
  dyn& value_at(int32_t position) {
    assert(position >= 0 && position < size());
    return values_[static_cast<size_t>(position)];
  }
  text key_at(int32_t position) const;

  // Removes the first entry and returns its value; the boolean false on an empty array.
  dyn shift();
  array slice(int32_t start, int32_t end, bool inclusive) const;
  // A copy of this array followed by a push of `value`.
  array concat(const dyn& value) const;
  void replace_range(int32_t start, int32_t end, const array& replacement, bool inclusive);

  // Quicksort by dyn::less, keys travelling with their values; keys are not renumbered, and the
  // exact order of equal entries is the one this particular quicksort gives.
  void sort();
  void sort_renumbered();
  array reverse(bool with_keys) const;

  const dyn& first();
  const dyn& next();
  bool advance();
  void rewind() { cursor_ = 0; }
  const dyn& current() const;
  text current_key() const;

  // "(k:v, k:v)" with dyn::to_text of each value; "()" when empty.
  text to_text() const;
  // Writes the indented "Array(" … ")" form to standard output.
  void display(int depth = 0) const;

  // Lines of a file (see files.h): replaced by the file's lines, unchanged when it cannot be read.
  void load(const char* path);
  // Writes the print form of every value, nothing between them, to the file named exactly `path`;
  // false when the file cannot be written, with why in `failure` when it is given. The file is
  // replaced atomically (see platform::write_file).
  bool save(const char* path, platform::write_failure* failure = nullptr) const;
  // save for a file that a tool makes of its own lines (a log, a link list): their line ends as
  // the system's text files have them (CR LF on Windows, see platform::text_file_bytes).
  bool save_text(const char* path, platform::write_failure* failure = nullptr) const;
  // The text values joined with `separator`; other kinds are skipped, and the separator is added
  // only once the result is not empty.
  text join(const char* separator) const;

 private:
  void make_keyed();
  void append_keyed(const text& key, const dyn& value);
  void renumber();
  void rebuild_index();
  int32_t position_of(std::string_view key) const;
  // What index_ asks: whether the key at a position is `key`.
  auto same_key(std::string_view key) const;
  void swap_entries(int32_t i, int32_t j);

  // In list form (keyed_ false) the keys are exactly "0" … "size-1" and keys_ is empty;
  // otherwise keys_ runs beside values_ and index_ maps each key to its first position.
  bool keyed_ = false;
  std::deque<text> keys_;
  std::deque<dyn> values_;
  key_index index_;
  int32_t next_auto_ = 0;  // used in keyed form; a list's next automatic key is its size
  int32_t cursor_ = 0;
};

// The array followed by a push of `value`.
inline array operator+(const array& a, const dyn& value) {
  return a.concat(value);
}
