/*
 * Keeps ordered entries in one of two forms and moves them between the two. Appends and in-range
 * writes leave a list as bare values; a write under any other key, a sort or a range replacement
 * goes through make_keyed, which spells out the keys and indexes them. The index stores positions,
 * so code that moves or removes keys must rebuild it afterwards, directly or through renumber.
 * renumber also brings an array back to list form once its keys are all automatic.
 */
#include "runtime/array.h"

#include <algorithm>
#include <iostream>
#include <utility>
#include <vector>

#include "runtime/quicksort.h"

namespace {

// Lookups return references, so a miss needs an object that outlives the call.
const dyn& false_value() {
  static const dyn value(false);
  return value;
}

// The position that `key` names in a list of `size` entries, whose keys are exactly the decimal
// texts of their positions; -1 when it names none.
int32_t list_position(std::string_view key, int32_t size) {
  // A leading zero is refused because "07" is not the text of position 7. Ten digits are enough
  // for the largest int32_t and keep n far inside int64_t, so the comparison with size comes
  // before the narrowing cast. In a list of 12, "11" gives 11 and "12" gives -1.
  if (key.empty() || key.size() > 10 || (key.size() > 1 && key[0] == '0')) return -1;
  int64_t n = 0;
  for (char c : key) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n < size ? static_cast<int32_t>(n) : -1;
}

}  // namespace

array::array(const dyn& value) {
  push(value);
}

array::array(const char* const* strings) {
  // A null `strings` gives an empty array.
  for (; strings && *strings; ++strings) push(text(*strings));
}

array::array(std::initializer_list<dyn> values) {
  for (const dyn& value : values) push(value);
}

array::array(const array& other)
    : keyed_(other.keyed_),
      keys_(other.keys_),
      values_(other.values_),
      index_(other.index_),
      next_auto_(other.next_auto_),
      cursor_(0) {}

array& array::operator=(const array& other) {
  if (this != &other) {
    // The full copy is made before the old entries are released, so an exception while copying
    // leaves this array unchanged. The cursor ends at 0, as in any copy.
    array copy(other);
    *this = std::move(copy);
  }
  return *this;
}

void array::make_keyed() {
  if (keyed_) return;
  keys_.clear();
  for (int32_t i = 0; i < size(); ++i) keys_.push_back(text(i));
  // List form does not maintain next_auto_, so it is set here: a list of 3 gets the keys "0", "1",
  // "2" and continues with 3.
  next_auto_ = size();
  keyed_ = true;
  rebuild_index();
}

// The predicate borrows both the key's bytes and this array, so it must not outlive the call it is
// passed to. The deduced return type requires this definition to stand above its uses.
auto array::same_key(std::string_view key) const {
  return
      [this, key](int32_t position) { return keys_[static_cast<size_t>(position)].view() == key; };
}

void array::rebuild_index() {
  index_.clear();
  index_.reserve(keys_.size());
  // Going upwards lets the first of several equal keys claim the index entry, which is the one
  // lookups must find.
  for (int32_t i = 0; i < size(); ++i) {
    const std::string_view key = keys_[static_cast<size_t>(i)].view();
    index_.insert(key_index::hash_of(key), i, same_key(key));
  }
}

// REQUIRES keyed form. It neither looks for an existing equal key nor advances next_auto_; both
// are left to the caller.
void array::append_keyed(const text& key, const dyn& value) {
  keys_.push_back(key);
  values_.push_back(value);
  index_.insert(key_index::hash_of(key.view()), size() - 1, same_key(key.view()));
}

// Keys "3", "name", "7" become "0", "name", "1" with next_auto_ 2, while "3", "7" alone turn back
// into a list. In keyed form this also repairs an index made stale by the caller's changes.
void array::renumber() {
  if (!keyed_) return;
  int32_t next = 0;
  bool all_automatic = true;
  for (text& key : keys_) {
    if (key.is_number())
      key = text(next++);
    else
      all_automatic = false;
  }
  next_auto_ = next;
  if (all_automatic) {
    // Keys are exactly the positions again: back to the plain list form.
    keyed_ = false;
    keys_.clear();
    index_.clear();
  } else {
    rebuild_index();
  }
}

int32_t array::position_of(std::string_view key) const {
  if (!keyed_) return list_position(key, size());
  return index_.find(key_index::hash_of(key), same_key(key));
}

text array::key_at(int32_t position) const {
  return keyed_ ? keys_[static_cast<size_t>(position)] : text(position);
}

void array::push(const dyn& value) {
  if (value.is(kind::pair)) {
    set(value.as_pair().key, value.as_pair().value);
  } else if (!keyed_) {
    values_.push_back(value);
  } else {
    append_keyed(text(next_auto_), value);
    ++next_auto_;
  }
}

const dyn& array::get(int32_t i) const {
  if (!keyed_) return i >= 0 && i < size() ? values_[static_cast<size_t>(i)] : false_value();
  // In keyed form the number is a key, not a position: after reverse(true) of ("a", "b"), get(0)
  // is still "a" although value_at(0) is "b".
  return get(text(i));
}

const dyn& array::get(const text& key) const {
  int32_t position = position_of(key.view());
  return position < 0 ? false_value() : values_[static_cast<size_t>(position)];
}

dyn& array::at(int32_t i) {
  if (!keyed_) {
    if (i >= 0 && i < size()) return values_[static_cast<size_t>(i)];
    // Writing just past the end is an append, so filling an array by counting upwards never leaves
    // list form. at(5) on a list of 2 does, giving the keys "0", "1", "5" and next_auto_ 6.
    if (i == size()) {
      values_.push_back(dyn(false));
      return values_.back();
    }
    make_keyed();
  }
  text key(i);
  int32_t position = position_of(key.view());
  if (position >= 0) return values_[static_cast<size_t>(position)];
  append_keyed(key, dyn(false));
  if (next_auto_ <= i) next_auto_ = i + 1;
  return values_.back();
}

dyn& array::at(const text& key) {
  if (!keyed_) {
    int32_t position = list_position(key.view(), size());
    if (position >= 0) return values_[static_cast<size_t>(position)];
    make_keyed();
  }
  // One hash lookup finds the key or takes the next position for it.
  const int32_t position =
      index_.insert(key_index::hash_of(key.view()), size(), same_key(key.view()));
  // Any other position belongs to an existing key. When it equals size(), the index already names
  // a slot that does not exist yet, so key and value must both be appended before the next lookup.
  if (position != size()) return values_[static_cast<size_t>(position)];
  keys_.push_back(key);
  values_.push_back(dyn(false));
  return values_.back();
}

void array::set(const text& key, const dyn& value) {
  // `value` may refer to an entry of this same array: appending to a std::deque leaves references
  // to its elements valid.
  at(key) = value;
}

int32_t array::find(const dyn& value) const {
  for (int32_t i = 0; i < size(); ++i)
    if (dyn::equals(values_[static_cast<size_t>(i)], value)) return i;
  return -1;
}

bool array::has_key(const text& key) const {
  return position_of(key.view()) >= 0;
}

array array::keys() const {
  array result;
  for (int32_t i = 0; i < size(); ++i) result.push(key_at(i));
  return result;
}

dyn array::shift() {
  if (values_.empty()) return dyn(false);
  dyn value = std::move(values_.front());
  values_.pop_front();
  // A list only drops its front value; keyed form pays for renumbering and a new index. cursor_
  // keeps its number, so it then stands on the entry that followed.
  if (keyed_) {
    keys_.pop_front();
    renumber();
  }
  return value;
}

array array::slice(int32_t start, int32_t end, bool inclusive) const {
  const int32_t n = size();
  array result;
  if (n == 0) return result;
  // The exclusive end is lowered before negative ends are wrapped. With 5 entries, an exclusive
  // end of -1 becomes -2 and then 3, leaving out the last entry, while an exclusive end of 0
  // becomes -1 and then 4, the last entry.
  if (!inclusive) end -= 1;
  if (end < 0) {
    end += n;
    if (end < 0) return result;
  }
  if (end >= n) end = n - 1;
  if (start < 0) start = std::max(start + n, 0);
  if (end < start || start >= n) return result;
  result.keyed_ = keyed_;
  for (int32_t i = start; i <= end; ++i) {
    result.values_.push_back(values_[static_cast<size_t>(i)]);
    if (keyed_) result.keys_.push_back(keys_[static_cast<size_t>(i)]);
  }
  // The loop copied keys without indexing them; renumber builds the index or returns the result to
  // list form.
  result.renumber();
  return result;
}

array array::concat(const dyn& value) const {
  array result(*this);
  result.push(value);
  result.renumber();
  return result;
}

void array::replace_range(int32_t start, int32_t end, const array& replacement, bool inclusive) {
  if (&replacement == this) {
    // The entries are replaced by what the array held before the call.
    const array before(replacement);
    replace_range(start, end, before, inclusive);
    return;
  }
  if (values_.empty()) {
    // An empty array takes the replacement whole, keys included, whatever the range. Assignment
    // resets the cursor, so it is put back.
    int32_t cursor = cursor_;
    *this = replacement;
    cursor_ = cursor;
    return;
  }
  const int32_t n = size();
  const int32_t r = replacement.size();
  // Here a negative end is wrapped before the exclusive end is lowered, the reverse of slice, so
  // an exclusive end of 0 stays at -1 and selects nothing.
  if (end < 0) end += n;
  if (start < 0) start = std::max(start + n, 0);
  if (!inclusive) end -= 1;
  if (end >= n) end = n - 1;

  if (start >= n) {
    // Merge: automatic and unknown keys are appended, known keys get the new value.
    for (int32_t j = 0; j < r; ++j) {
      text key = replacement.key_at(j);
      const dyn& value = replacement.value_at(j);
      int32_t position = key.is_number() ? -1 : position_of(key.view());
      if (position >= 0) {
        values_[static_cast<size_t>(position)] = value;
      } else if (key.is_number() && !keyed_) {
        values_.push_back(value);
      } else {
        // Must precede the read of next_auto_, which it sets when the array is still a list; later
        // passes find it keyed already. Merging (x:c, 0:d) into the list (a, b) gives the keys
        // "0", "1", "x", "2".
        make_keyed();
        append_keyed(key.is_number() ? text(next_auto_++) : key, value);
      }
    }
    renumber();
    return;
  }
  if (end < start || end < 0) return;

  make_keyed();
  const int32_t range = end - start + 1;
  // Replacing positions 1 to 3 by one entry overwrites 1 and erases 2 and 3; replacing position 1
  // alone by three entries overwrites it and inserts two at 2.
  const int32_t overwritten = std::min(range, r);
  for (int32_t k = 0; k < overwritten; ++k) {
    keys_[static_cast<size_t>(start + k)] = replacement.key_at(k);
    values_[static_cast<size_t>(start + k)] = replacement.value_at(k);
  }
  const auto at = [](auto& list, int32_t position) { return list.begin() + position; };
  if (range > r) {
    keys_.erase(at(keys_, start + r), at(keys_, end + 1));
    values_.erase(at(values_, start + r), at(values_, end + 1));
  } else if (overwritten < r) {
    // The entries left over go in after the last overwritten one, in one insertion each (an
    // empty insertion would move the entries after it onto themselves).
    std::vector<text> keys;
    std::vector<dyn> values;
    for (int32_t k = overwritten; k < r; ++k) {
      keys.push_back(replacement.key_at(k));
      values.push_back(replacement.value_at(k));
    }
    keys_.insert(at(keys_, start + overwritten), keys.begin(), keys.end());
    values_.insert(at(values_, start + overwritten), values.begin(), values.end());
  }
  // The index has been stale since the first key was overwritten, so no lookup by key may come
  // before this.
  renumber();
}

// REQUIRES keyed form, since a list has no keys_ to swap. The index is left stale for the caller
// to rebuild after its last swap.
void array::swap_entries(int32_t i, int32_t j) {
  std::swap(values_[static_cast<size_t>(i)], values_[static_cast<size_t>(j)]);
  std::swap(keys_[static_cast<size_t>(i)], keys_[static_cast<size_t>(j)]);
}

void array::sort() {
  if (size() < 2) return;
  // The keys must exist before the first swap so that they can travel with their values.
  make_keyed();
  quicksort(
      0, size() - 1, [this](int32_t p) -> const dyn& { return values_[static_cast<size_t>(p)]; },
      dyn::less, [this](int32_t i, int32_t j) { swap_entries(i, j); });
  rebuild_index();
}

void array::sort_renumbered() {
  sort();
  renumber();
}

array array::reverse(bool with_keys) const {
  array result(*this);
  const int32_t n = size();
  if (with_keys && n > 1) result.make_keyed();
  // Swapping the halves leaves the middle entry of an odd count in place. Without keys only values
  // move, so the copied index stays valid.
  for (int32_t i = 0; i < n / 2; ++i) {
    if (with_keys)
      result.swap_entries(i, n - 1 - i);
    else
      std::swap(result.values_[static_cast<size_t>(i)],
                result.values_[static_cast<size_t>(n - 1 - i)]);
  }
  if (with_keys && n > 1) result.rebuild_index();
  return result;
}

const dyn& array::first() {
  cursor_ = 0;
  return current();
}

const dyn& array::next() {
  ++cursor_;
  if (cursor_ >= size()) {
    // Held at size() so that repeated calls past the end do not run on. A stored false looks the
    // same as the end here; advance() tells them apart.
    cursor_ = size();
    return false_value();
  }
  return current();
}

bool array::advance() {
  ++cursor_;
  return cursor_ < size();
}

const dyn& array::current() const {
  return cursor_ >= 0 && cursor_ < size() ? values_[static_cast<size_t>(cursor_)] : false_value();
}

text array::current_key() const {
  return cursor_ >= 0 && cursor_ < size() ? key_at(cursor_) : text();
}

text array::to_text() const {
  text result("(");
  for (int32_t i = 0; i < size(); ++i) {
    if (i > 0) result += ", ";
    result += key_at(i);
    result += ":";
    result += values_[static_cast<size_t>(i)].to_text();
  }
  result += ")";
  return result;
}

void array::display(int depth) const {
  const std::string indent(static_cast<size_t>(depth) * 5, ' ');
  std::cout << "Array(\n";
  for (int32_t i = 0; i < size(); ++i) {
    const dyn& value = values_[static_cast<size_t>(i)];
    std::cout << indent << "   " << key_at(i) << " : ";
    // A nested array opens on its key's line and ends its own last line, so only other values need
    // a line end here.
    if (value.is(kind::array))
      value.as_array().display(depth + 1);
    else
      std::cout << value.printed() << std::endl;
  }
  std::cout << indent << ")\n";
}
