// The quicksort of the runtime's arrays, over positions lo..hi of any sequence, so that every
// table sorted with it orders equal entries the same way (the keywords a page gets depend on
// that order). The caller gives the value at a position, the order of two values, and the swap
// of two positions (which moves whatever travels with a value, such as its key).
#pragma once

#include <cstdint>

// REQUIRES: `value_at(p)` is valid for lo <= p <= hi; `less` is a strict order on those values.
template <class ValueAt, class Less, class Swap>
void quicksort(int32_t lo, int32_t hi, const ValueAt& value_at, const Less& less,
               const Swap& swap) {
  // The classic partition with the middle entry as pivot (a copy: the swaps may move it). The
  // smaller part is sorted by recursion and the larger one by the loop, which keeps the stack
  // shallow; the parts are disjoint, so the order in which they are sorted does not change the
  // result.
  while (lo < hi) {
    int32_t i = lo;
    int32_t j = hi;
    const auto pivot = value_at(lo + (hi - lo) / 2);
    do {
      while (i < hi && less(value_at(i), pivot)) ++i;
      while (j > lo && less(pivot, value_at(j))) --j;
      if (i <= j) {
        swap(i, j);
        ++i;
        --j;
      }
    } while (i <= j);
    if (j - lo < hi - i) {
      if (lo < j) quicksort(lo, j, value_at, less, swap);
      lo = i;
    } else {
      if (i < hi) quicksort(i, hi, value_at, less, swap);
      hi = j;
    }
  }
}
