/*
 * Checks the keyed, ordered array in two ways. Small cases written by hand are compared as one
 * string of keys and values in position order, together with the next automatic key. Then one
 * stream of random operations is applied to the array and to a slow Model, and the two are
 * compared after each operation or after a sort; a last test checks large arrays by arithmetic.
 * Each random value is drawn once and handed to both sides, since a separate draw for each would
 * make them drift apart.
 */
#include "runtime/array.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// "key:value key:value …" with each value's print form, for compact comparisons.
std::string entries(const array& a) {
  // The printed form shows false as "false" but does not tell the number 1 from the text "1",
  // which is why expect_same compares the kinds as well.
  std::string result;
  for (int32_t i = 0; i < a.size(); ++i) {
    if (i > 0) result += ' ';
    result += a.key_at(i).str() + ":" + a.value_at(i).printed().str();
  }
  return result;
}

// The key that the next keyless push would get.
std::string next_key(const array& a) {
  // The push goes to a copy, so probing neither adds an entry to the caller's array nor uses up
  // its next key.
  array copy(a);
  copy.push("sentinel");
  return copy.key_at(copy.size() - 1).str();
}

array list_of(std::initializer_list<const char*> values) {
  array result;
  for (const char* value : values) result.push(value);
  return result;
}

TEST(Array, PushGivesAutomaticKeysAndShiftRenumbers) {
  array a = list_of({"a", "b", "c"});
  EXPECT_EQ(entries(a), "0:a 1:b 2:c");
  EXPECT_EQ(next_key(a), "3");
  EXPECT_EQ(a.shift().printed().str(), "a");
  EXPECT_EQ(entries(a), "0:b 1:c");
  EXPECT_EQ(next_key(a), "2");
  a.shift();
  a.shift();
  EXPECT_EQ(a.size(), 0);
  // Shifting an empty array is allowed: it gives false and leaves the size at 0.
  const dyn none = a.shift();
  EXPECT_TRUE(none.is(kind::boolean));
  EXPECT_FALSE(none.truth());
  EXPECT_EQ(a.size(), 0);
}

TEST(Array, PairsStoreUnderTheirKey) {
  array a;
  a.push(tal_pair("name", dyn("x")));
  EXPECT_EQ(a.get("name").printed().str(), "x");
  // A pair whose key exists overwrites that entry in place. Named pairs use up no automatic key,
  // so the "z" pushed below still gets 0.
  a.push(tal_pair("name", dyn("y")));
  EXPECT_EQ(a.size(), 1);
  EXPECT_EQ(a.get("name").printed().str(), "y");
  a.push("z");
  EXPECT_EQ(entries(a), "name:y 0:z");
}

TEST(Array, GetAndAtOfMissingKeys) {
  array a = list_of({"a", "b", "c"});
  // A failed get hands back false without adding an entry; the size check below would show 4 if it
  // did.
  const dyn& missing = a.get(5);
  EXPECT_TRUE(missing.is(kind::boolean));
  EXPECT_FALSE(missing.truth());
  EXPECT_FALSE(a.get(-1).truth());
  EXPECT_FALSE(a.get("b").truth());  // keys, not values, are looked up
  EXPECT_EQ(a.size(), 3);

  // Unlike get, at adds the missing key with the value false. It also moves the next automatic key
  // from 3 to 6, so "d" gets key 6 although it stands at position 4.
  EXPECT_FALSE(a.at(5).truth());
  EXPECT_EQ(entries(a), "0:a 1:b 2:c 5:false");
  a.push("d");
  EXPECT_EQ(a.key_at(4).str(), "6");

  array b;
  b.at(0);
  b.push("x");
  EXPECT_EQ(entries(b), "0:false 1:x");

  array c = list_of({"a"});
  c.at(-1) = "neg";  // -1 is a key of its own; the next automatic key stays
  EXPECT_EQ(entries(c), "0:a -1:neg");
  EXPECT_EQ(next_key(c), "1");
  EXPECT_EQ(c.get(-1).printed().str(), "neg");
}

TEST(Array, CountingWithAt) {
  array counts;
  const std::vector<std::string> words = {"web", "page", "web", "web", "0", "0"};
  // The first at of a word adds false, and adding 1 to that gives the number 1; "web" occurs three
  // times and ends at 3. Later hits must find the same entry rather than add another.
  for (const std::string& word : words) counts.at(text(word)) += 1;
  EXPECT_EQ(entries(counts), "web:3 page:1 0:2");
  EXPECT_TRUE(counts.get("web").is(kind::number));
  EXPECT_TRUE(counts.has_key("page"));
  EXPECT_FALSE(counts.has_key("Page"));
}

TEST(Array, FirstEntryOfADuplicatedKeyWins) {
  // A number-form key given by name and later reached by keyless pushes.
  array a;
  // A key given as text does not move the automatic counter, even when it looks like a number. The
  // two pushes therefore get 0 and 1, and key 1 stands at positions 0 and 2.
  a.at("1") = "named";
  a.push("p0");
  a.push("p1");
  EXPECT_EQ(entries(a), "1:named 0:p0 1:p1");
  EXPECT_EQ(a.get("1").printed().str(), "named");
  EXPECT_EQ(a.get(1).printed().str(), "named");
  a.set("1", "changed");
  EXPECT_EQ(entries(a), "1:changed 0:p0 1:p1");
  a.shift();  // renumbering makes the keys unique again
  EXPECT_EQ(entries(a), "0:p0 1:p1");
  EXPECT_EQ(a.get(1).printed().str(), "p1");
}

struct SliceCase {
  int32_t start;
  int32_t end;
  bool inclusive;
  const char* expected;
};

TEST(Array, SliceFollowsItsPositionRules) {
  // Guards updater's block copy: unlike text::slice, an inclusive 0..0 gives the first entry.
  const array abc = list_of({"a", "b", "c"});
  // An exclusive end is lowered by one before a negative end is wrapped, so 0..0 exclusive becomes
  // 0..-1 and then 0..2, the whole array. A start of -9 is clamped to 0, while an end of -9
  // becomes -6 and gives nothing.
  const std::vector<SliceCase> cases = {
      {1, -1, true, "0:b 1:c"},
      {0, 0, true, "0:a"},
      {0, 0, false, "0:a 1:b 2:c"},
      {2, 1, true, ""},
      {0, 9, true, "0:a 1:b 2:c"},
      {-2, -1, true, "0:b 1:c"},
      {-9, 0, true, "0:a"},
      {3, 9, true, ""},
      {0, -9, true, ""},
      {1, 2, false, "0:b"},
      {2, 2, true, "0:c"},
  };
  for (const SliceCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.start << ".." << c.end << (c.inclusive ? " incl" : " excl"));
    const array part = abc.slice(c.start, c.end, c.inclusive);
    EXPECT_EQ(entries(part), c.expected);
    // A slice made only of number keys is renumbered from 0, so its next key equals its size.
    EXPECT_EQ(next_key(part), std::to_string(part.size()));
  }
  EXPECT_EQ(array().slice(0, -1, true).size(), 0);

  array keyed = list_of({"a", "b", "c"});
  keyed.set("k", "v");
  // The fourth entry has the name k, so -1 reaches it. Number keys restart at 0 in the slice, and
  // names are kept.
  EXPECT_EQ(entries(keyed.slice(1, -1, true)), "0:b 1:c k:v");
  EXPECT_EQ(keyed.slice(1, -1, true).get("k").printed().str(), "v");
}

struct ReplaceCase {
  int32_t start;
  int32_t end;
  std::vector<const char*> replacement;
  bool inclusive;
  const char* expected;
};

TEST(Array, ReplaceRangeFollowsItsPositionRules) {
  // The surplus on either side decides the new size. Replacing 1..2 by x, y, z overwrites b and c
  // and inserts z before d; replacing it by x alone overwrites b and removes c. A start at or
  // beyond the size appends.
  const std::vector<ReplaceCase> cases = {
      {1, 2, {"x", "y", "z"}, true, "0:a 1:x 2:y 3:z 4:d"},
      {1, 2, {"x"}, true, "0:a 1:x 2:d"},
      {1, 2, {}, true, "0:a 1:d"},
      {4, 9, {"x"}, true, "0:a 1:b 2:c 3:d 4:x"},
      {1, 3, {"x"}, false, "0:a 1:x 2:d"},
      {0, 0, {"x"}, false, "0:a 1:b 2:c 3:d"},  // the exclusive end 0 becomes -1 after the wrap
      {-2, -1, {"x", "y", "z"}, true, "0:a 1:b 2:x 3:y 4:z"},
      {2, 1, {"x"}, true, "0:a 1:b 2:c 3:d"},
      {0, -9, {"x"}, true, "0:a 1:b 2:c 3:d"},
      {3, 3, {"x", "y"}, true, "0:a 1:b 2:c 3:x 4:y"},
      {0, 0, {"x", "y"}, true, "0:x 1:y 2:b 3:c 4:d"},
  };
  for (const ReplaceCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << ".." << c.end << " by " << c.replacement.size());
    array a = list_of({"a", "b", "c", "d"});
    array replacement;
    for (const char* value : c.replacement) replacement.push(value);
    a.replace_range(c.start, c.end, replacement, c.inclusive);
    EXPECT_EQ(entries(a), c.expected);
    EXPECT_EQ(next_key(a), std::to_string(a.size()));
  }

  array empty;
  // On an empty array the range is not looked at, even a reversed one such as 3..1: the array
  // becomes the replacement.
  empty.replace_range(3, 1, list_of({"x", "y"}), true);
  EXPECT_EQ(entries(empty), "0:x 1:y");
}

TEST(Array, ReplaceRangeBeyondTheEndMergesNamedKeys) {
  array a = list_of({"a"});
  a.set("lang", "en");
  array replacement;
  replacement.push(tal_pair("lang", dyn("fr")));
  replacement.push("b");
  replacement.push(tal_pair("new", dyn("n")));
  // Position 5 lies beyond the two entries, so nothing is cut out. "lang" exists and is
  // overwritten in place, "b" gets the next free number 1 instead of its own 0, and "new" is
  // appended.
  a.replace_range(5, 9, replacement, true);
  EXPECT_EQ(entries(a), "0:a lang:fr 1:b new:n");
  EXPECT_EQ(a.get("new").printed().str(), "n");
}

TEST(Array, SortOrdersByValueAndKeysTravel) {
  array numbers{dyn(3), dyn(1), dyn(2)};
  numbers.sort();
  EXPECT_EQ(entries(numbers), "1:1 2:2 0:3");
  EXPECT_EQ(numbers.get(0).printed().str(), "3");  // keys are not renumbered
  numbers.sort_renumbered();
  EXPECT_EQ(entries(numbers), "0:1 1:2 2:3");

  // Texts that look like numbers are ordered by their number: 9 comes before 10, where a
  // comparison by characters would put "10" first.
  array texts = list_of({"10", "9", "b", "a"});
  texts.sort_renumbered();
  EXPECT_EQ(entries(texts), "0:9 1:10 2:a 3:b");

  array words;
  words.at("web") = 3;
  words.at("page") = 1;
  words.at("site") = 2;
  words.sort();
  EXPECT_EQ(entries(words), "page:1 site:2 web:3");
  EXPECT_EQ(words.get("web").printed().str(), "3");
}

TEST(Array, ReverseWithAndWithoutKeys) {
  EXPECT_EQ(entries(list_of({"a", "b", "c", "d"}).reverse(false)), "0:d 1:c 2:b 3:a");
  EXPECT_EQ(entries(list_of({"a", "b"}).reverse(true)), "1:b 0:a");
  array keyed;
  keyed.set("x", 1);
  keyed.set("y", 2);
  keyed.set("z", 3);
  const array with_keys = keyed.reverse(true);
  EXPECT_EQ(entries(with_keys), "z:3 y:2 x:1");
  EXPECT_EQ(with_keys.get("x").printed().str(), "1");
  // Without keys only the values change places, so x now holds 3; with keys whole entries move,
  // and x still finds 1.
  const array without_keys = keyed.reverse(false);
  EXPECT_EQ(entries(without_keys), "x:3 y:2 z:1");
  EXPECT_EQ(without_keys.get("x").printed().str(), "3");
}

TEST(Array, FindContainsKeysAndConcat) {
  const array a{dyn("3"), dyn("x"), dyn(false)};
  // Looking up a value uses a loose comparison: the number 3 matches the text "3". The results of
  // find are positions, with -1 for no match.
  EXPECT_TRUE(a.contains(dyn(3)));
  EXPECT_EQ(a.find(dyn("x")), 1);
  EXPECT_EQ(a.find(dyn("y")), -1);
  EXPECT_EQ(a.find(dyn(false)), 2);
  EXPECT_EQ(entries(a.keys()), "0:0 1:1 2:2");

  array named;
  named.set("b", 1);
  named.push("p");
  EXPECT_EQ(entries(named.keys()), "0:b 1:0");
  const array joined = named + dyn("q");
  EXPECT_EQ(entries(joined), "b:1 0:p 1:q");
  EXPECT_EQ(named.size(), 2);
}

TEST(Array, ConstructionFromStringsAndValues) {
  // The array is given no count, so the closing nullptr is what ends the list.
  const char* argv[] = {"prog", "-r2", "page.html", nullptr};
  EXPECT_EQ(entries(array(argv)), "0:prog 1:-r2 2:page.html");
  EXPECT_EQ(entries(array(dyn(7))), "0:7");
  const array inner{"x"};
  EXPECT_EQ(entries(array{dyn(inner)}), "0:(0:x)");
}

TEST(Array, CursorIteration) {
  array a = list_of({"a", "b"});
  EXPECT_EQ(a.first().printed().str(), "a");
  EXPECT_EQ(a.current_key().str(), "0");
  EXPECT_EQ(a.next().printed().str(), "b");
  EXPECT_FALSE(a.next().truth());
  EXPECT_EQ(a.current_key().str(), "");
  EXPECT_FALSE(a.current().truth());
  // Moving on from the end again must not push the cursor further, and rewind brings it back to
  // the first entry.
  EXPECT_FALSE(a.next().truth());  // stays at the size
  a.rewind();
  EXPECT_EQ(a.current().printed().str(), "a");
  EXPECT_TRUE(a.advance());
  EXPECT_FALSE(a.advance());
  const array copy(a);
  EXPECT_EQ(copy.current().printed().str(), "a");  // copies start at 0
  EXPECT_FALSE(array().first().truth());
}

TEST(Array, TextAndDisplayForms) {
  array a;
  a.push("a");
  // False shows the difference between the two forms: to_text leaves its place empty, display
  // writes the word.
  a.push(false);
  EXPECT_EQ(a.to_text().str(), "(0:a, 1:)");
  EXPECT_EQ(array().to_text().str(), "()");

  testing::internal::CaptureStdout();
  array{"a", dyn(2)}.display();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Array(\n   0 : a\n   1 : 2\n)\n");

  testing::internal::CaptureStdout();
  a.display();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Array(\n   0 : a\n   1 : false\n)\n");

  testing::internal::CaptureStdout();
  array{dyn("x"), dyn(array{"y"})}.display();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Array(\n   0 : x\n   1 : Array(\n        0 : y\n     )\n)\n");
}

TEST(Array, CopiesAreIndependent) {
  array a;
  a.set("k", "v");
  array b(a);
  b.set("k", "changed");
  b.set("other", 1);
  EXPECT_EQ(entries(a), "k:v");
  EXPECT_EQ(a.get("other").truth(), false);
  a = b;
  // Changing b after the assignment shows that a holds entries and look-ups of its own.
  b.shift();
  EXPECT_EQ(entries(a), "k:changed other:1");
  EXPECT_EQ(a.get("other").printed().str(), "1");
}

// ---------------------------------------------------------------------------------------------
// A plain model of the array: a vector of entries searched from the front, written straight from
// the rules of the collection. Random operations on both must give the same entries, the same
// next automatic key and the same lookups; this checks the list form, the hash index and the
// quicksort of the real array against the plain rules.

struct Entry {
  text key;
  dyn value;
};

class Model {
 public:
  std::vector<Entry> entries;
  // The number the next keyless push takes as its key. It can be lower than number keys already
  // present, because at with a text key leaves it alone; that is how duplicate keys arise.
  int32_t next_auto = 0;

  int32_t size() const { return static_cast<int32_t>(entries.size()); }

  // Searching from the front makes the first of several equal keys the one found. Keys are
  // compared by their characters, so the integer 1 and the text "1" are the same key.
  int32_t position(const text& key) const {
    for (int32_t i = 0; i < size(); ++i)
      if (entries[static_cast<size_t>(i)].key.str() == key.str()) return i;
    return -1;
  }

  // Number keys are counted anew in position order and names are skipped: keys 5, k, 2 become 0,
  // k, 1, and the next automatic key is 2.
  void renumber() {
    next_auto = 0;
    for (Entry& e : entries)
      if (e.key.is_number()) e.key = text(next_auto++);
  }

  void push(const dyn& value) {
    if (value.is(kind::pair)) {
      set(value.as_pair().key, value.as_pair().value);
      return;
    }
    // No search for an existing key is made here, so this push can add a second entry with the
    // same key.
    entries.push_back({text(next_auto), value});
    ++next_auto;
  }

  dyn get(const text& key) const {
    int32_t p = position(key);
    return p < 0 ? dyn(false) : entries[static_cast<size_t>(p)].value;
  }

  dyn& at(int32_t i) {
    text key(i);
    int32_t p = position(key);
    if (p >= 0) return entries[static_cast<size_t>(p)].value;
    entries.push_back({key, dyn(false)});
    // With a counter of 3, at(5) moves it to 6; at(-1) or an index below the counter leaves it.
    // The returned reference points into the vector and holds only until entries are next added or
    // removed.
    if (next_auto <= i) next_auto = i + 1;
    return entries.back().value;
  }

  dyn& at(const text& key) {
    int32_t p = position(key);
    if (p >= 0) return entries[static_cast<size_t>(p)].value;
    entries.push_back({key, dyn(false)});
    return entries.back().value;
  }

  void set(const text& key, const dyn& value) { at(key) = value; }

  void shift() {
    if (entries.empty()) return;
    entries.erase(entries.begin());
    renumber();
  }

  Model slice(int32_t start, int32_t end, bool inclusive) const {
    const int32_t n = size();
    Model result;
    if (n == 0) return result;
    // This must come before the wrap below: with three entries an exclusive end of 0 becomes -1
    // and then 2. replace_range does the two steps in the other order.
    if (!inclusive) end -= 1;
    if (end < 0) end += n;
    // An end still negative after the wrap lies before the first entry, so nothing is selected.
    if (end < 0) return result;
    if (end >= n) end = n - 1;
    if (start < 0) start = std::max(start + n, 0);
    if (end < start || start >= n) return result;
    result.entries.assign(entries.begin() + start, entries.begin() + end + 1);
    result.renumber();
    return result;
  }

  void replace_range(int32_t start, int32_t end, const Model& replacement, bool inclusive) {
    const int32_t n = size();
    if (n == 0) {
      *this = replacement;
      return;
    }
    // The wrap comes before the exclusive end is lowered. With four entries, an exclusive end of
    // -1 becomes 3 and then 2, while an exclusive end of 0 becomes -1 and selects nothing.
    if (end < 0) end += n;
    if (start < 0) start = std::max(start + n, 0);
    if (!inclusive) end -= 1;
    if (end >= n) end = n - 1;
    if (start >= n) {
      for (const Entry& e : replacement.entries) {
        // The search is repeated for each entry, so it also finds names appended earlier in this
        // loop. Number keys skip it and take the next automatic key.
        int32_t p = position(e.key);
        if (e.key.is_number() || p < 0)
          entries.push_back({e.key.is_number() ? text(next_auto++) : e.key, e.value});
        else
          entries[static_cast<size_t>(p)].value = e.value;
      }
      renumber();
      return;
    }
    if (end < start || end < 0) return;
    const int32_t r = replacement.size();
    // Both indexes advance together, and whole entries are overwritten, keys included. Afterwards
    // at most one side has a rest: for 1..2 by three entries, i is 3 and k is 2, so nothing is
    // erased and one is inserted; by one entry, i is 2 and k is 1, so position 2 is erased.
    int32_t k = 0;
    int32_t i = start;
    for (; i <= end && k < r; ++i, ++k)
      entries[static_cast<size_t>(i)] = replacement.entries[static_cast<size_t>(k)];
    entries.erase(entries.begin() + i, entries.begin() + end + 1);
    entries.insert(entries.begin() + i, replacement.entries.begin() + k, replacement.entries.end());
    renumber();
  }

  // The quicksort exactly as the collection states it.
  void quicksort(int32_t lo, int32_t hi) {
    int32_t i = lo;
    int32_t j = hi;
    // The pivot is a copy, because the swaps below may move the entry it came from. For 3, 1, 2
    // the pivot is 1; the first pass swaps positions 0 and 1, and the call on 1..2 then gives 1,
    // 2, 3. The checked at() throws if values without a consistent order let an index run out of
    // the vector.
    const dyn pivot = entries.at(static_cast<size_t>((lo + hi) / 2)).value;
    do {
      while (dyn::less(entries.at(static_cast<size_t>(i)).value, pivot)) ++i;
      while (dyn::less(pivot, entries.at(static_cast<size_t>(j)).value)) --j;
      // Equal entries are swapped too, and that fixes their final order; changing this to a strict
      // comparison would also leave i and j standing when they meet.
      if (i <= j) {
        std::swap(entries[static_cast<size_t>(i)], entries[static_cast<size_t>(j)]);
        ++i;
        --j;
      }
    } while (!(i > j));
    if (lo < j) quicksort(lo, j);
    if (i < hi) quicksort(i, hi);
  }

  void sort() {
    // The guard is needed for an empty model, where quicksort would ask for a pivot that does not
    // exist.
    if (size() >= 2) quicksort(0, size() - 1);
  }

  Model reverse(bool with_keys) const {
    // Starting from a copy carries the next automatic key over. With an odd count the middle entry
    // stays where it is.
    Model result = *this;
    const int32_t n = size();
    for (int32_t i = 0; i < n / 2; ++i) {
      Entry& a = result.entries[static_cast<size_t>(i)];
      Entry& b = result.entries[static_cast<size_t>(n - 1 - i)];
      if (with_keys)
        std::swap(a, b);
      else
        std::swap(a.value, b.value);
    }
    return result;
  }
};

std::string entries(const Model& m) {
  std::string result;
  for (size_t i = 0; i < m.entries.size(); ++i) {
    if (i > 0) result += ' ';
    result += m.entries[i].key.str() + ":" + m.entries[i].value.printed().str();
  }
  return result;
}

// A small pool makes repeated keys frequent, and its low numbers collide with the automatic ones.
const std::vector<const char*> kKeys = {"a", "b", "web", "0", "1", "2", "3", "7", "", "1e1"};

dyn random_value(std::mt19937& random) {
  // Numbers stand beside texts of the same number, such as 10 and "10", so sorting meets equal
  // values of different kinds.
  static const std::vector<dyn> values = {
      dyn(0),     dyn(1),   dyn(2),   dyn(3),    dyn(10),    dyn(2.5),  dyn(-1),    dyn("0"),
      dyn("1"),   dyn("2"), dyn("9"), dyn("10"), dyn("007"), dyn("7"),  dyn("1e1"), dyn("abc"),
      dyn("abd"), dyn("b"), dyn("a"), dyn(""),   dyn("B"),   dyn(true), dyn(false), dyn("2.5"),
  };
  return values[random() % values.size()];
}

text random_key(std::mt19937& random) {
  return kKeys[random() % kKeys.size()];
}

// A failing ASSERT leaves only this function, so the caller has to test HasFatalFailure to stop.
void expect_same(const array& real, const Model& model) {
  ASSERT_EQ(entries(real), entries(model));
  for (int32_t i = 0; i < real.size(); ++i)
    ASSERT_EQ(real.value_at(i).kind(), model.entries[static_cast<size_t>(i)].value.kind());
  ASSERT_EQ(next_key(real), std::to_string(model.next_auto));
  for (const char* key : kKeys) {
    SCOPED_TRACE(testing::Message() << "key \"" << key << '"');
    const dyn expected = model.get(key);
    ASSERT_EQ(real.get(key).printed().str(), expected.printed().str());
    ASSERT_EQ(real.get(key).kind(), expected.kind());
    ASSERT_EQ(real.has_key(key), model.position(key) >= 0);
  }
  // The range runs one below the first position and beyond the last, so that failed look-ups by
  // integer are compared too.
  for (int32_t i = -1; i <= model.size() + 1; ++i)
    ASSERT_EQ(real.get(i).printed().str(), model.get(text(i)).printed().str())
        << "get(" << i << ")";
}

// A small random array built the same way in both.
void build_random(std::mt19937& random, array& real, Model& model, int32_t count) {
  for (int32_t k = 0; k < count; ++k) {
    const dyn value = random_value(random);
    if (random() % 3 == 0) {
      const tal_pair pair(random_key(random).chars(), value);
      real.push(dyn(pair));
      model.push(dyn(pair));
    } else {
      real.push(value);
      model.push(value);
    }
  }
}

TEST(ArrayModel, RandomOperationsMatchThePlainRules) {
  // The fixed seed repeats the same sequence of operations on each run.
  std::mt19937 random(2024);
  for (int round = 0; round < 400; ++round) {
    array real;
    Model model;
    std::string log;
    for (int step = 0; step < 40; ++step) {
      const int32_t n = model.size();
      // Gives -3 to n + 1, so with four entries -3 to 5: negative positions, valid ones and some
      // beyond the end.
      const auto position = [&] { return static_cast<int32_t>(random() % (n + 5)) - 3; };
      const int op = static_cast<int>(random() % 13);
      log += std::to_string(op) + " ";
      switch (op) {
        case 0:
        case 1:
          build_random(random, real, model, 1);
          break;
        case 2: {
          const int32_t i = position();
          const dyn value = random_value(random);
          real.at(i) = value;
          model.at(i) = value;
          break;
        }
        case 3: {
          const text key = random_key(random);
          dyn& r = real.at(key);
          dyn& m = model.at(key);
          // Only booleans and numbers are counted up; other values stay as they are. Writing
          // through both references checks that at refers to the stored entry.
          if (r.is(kind::boolean) || r.is(kind::number)) {
            r += 1;
            m += 1;
          }
          break;
        }
        case 4: {
          const text key = random_key(random);
          const dyn value = random_value(random);
          real.set(key, value);
          model.set(key, value);
          break;
        }
        case 5:
          real.shift();
          model.shift();
          break;
        case 6: {
          const int32_t start = position(), end = position();
          const bool inclusive = random() % 2;
          real = real.slice(start, end, inclusive);
          model = model.slice(start, end, inclusive);
          break;
        }
        case 7: {
          const dyn value = random_value(random);
          real = real.concat(value);
          // Concat follows the rule of a push and then a renumbering: a lone key 5 joined with a
          // value gives the keys 0 and 1, not 5 and 6.
          model.push(value);
          model.renumber();
          break;
        }
        case 8: {
          array real_replacement;
          Model model_replacement;
          build_random(random, real_replacement, model_replacement,
                       static_cast<int32_t>(random() % 4));
          const int32_t start = position(), end = position();
          const bool inclusive = random() % 2;
          real.replace_range(start, end, real_replacement, inclusive);
          model.replace_range(start, end, model_replacement, inclusive);
          break;
        }
        case 9:
          real.sort();
          model.sort();
          break;
        case 10:
          real.sort_renumbered();
          model.sort();
          model.renumber();
          break;
        case 11: {
          const bool with_keys = random() % 2;
          real = real.reverse(with_keys);
          model = model.reverse(with_keys);
          break;
        }
        default:
          // A copy has to keep the entries, duplicates included, and the next automatic key; the
          // model is left unchanged to check that.
          real = array(real);
          break;
      }
      SCOPED_TRACE(testing::Message() << "round " << round << ", operations " << log);
      expect_same(real, model);
      if (HasFatalFailure()) return;
    }
  }
}

TEST(ArrayModel, SortGivesTheQuicksortOrderOfEqualEntries) {
  // Guards headwriter's KEYWORDS line, which lists words of equal weight in this order.
  // Many duplicates of mixed numbers and texts: the order of equal entries (seen through their
  // keys) and of entries that do not compare at all must be the one the quicksort gives.
  std::mt19937 random(99);
  for (int round = 0; round < 2000; ++round) {
    array real;
    Model model;
    const int32_t count = static_cast<int32_t>(random() % 120);
    for (int32_t k = 0; k < count; ++k) {
      const dyn value = random_value(random);
      real.push(value);
      model.push(value);
    }
    real.sort();
    model.sort();
    SCOPED_TRACE(testing::Message() << "round " << round << ", " << count << " entries");
    ASSERT_EQ(entries(real), entries(model));
  }
}

TEST(ArrayModel, LargeDictionariesKeepTheirLookups) {
  // Values in another order than the keys, so that sorting moves every entry.
  array words;
  // 7919 shares no factor with 1000, so each value from 0 to 999 occurs once: i = 1 gets 919.
  // Value 0 belongs to w0, which must come first after the sort.
  for (int32_t i = 0; i < 1000; ++i) words.at(text("w") + text(i)) = (i * 7919) % 1000;
  words.sort();
  for (int32_t i = 0; i < 1000; ++i)
    ASSERT_EQ(words.get(text("w") + text(i)).to_int(), (i * 7919) % 1000) << i;
  EXPECT_EQ(words.key_at(0).str(), "w0");
  while (words.size() > 10) words.shift();
  ASSERT_EQ(words.size(), 10);
  // The shifts removed the values 0 to 989, so position i holds 990 + i, and names must still be
  // found at their moved positions.
  for (int32_t i = 0; i < words.size(); ++i)
    EXPECT_EQ(words.get(words.key_at(i)).to_int(), 990 + i);

  array queue;
  for (int32_t i = 0; i < 100000; ++i) queue.push(i);
  // Each shift renumbers by the rules; rewriting all the remaining keys each time would come to
  // about five billion writes here.
  for (int32_t i = 0; i < 99990; ++i) queue.shift();
  EXPECT_EQ(entries(queue),
            "0:99990 1:99991 2:99992 3:99993 4:99994 5:99995 6:99996 7:99997 "
            "8:99998 9:99999");
}

}  // namespace
