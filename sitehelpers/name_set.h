// A set of names (page names, link values) that answers as a linear array::contains over the same
// texts would, in constant time: two names are the same when they are byte-equal, or when both are
// number forms of one value ("007" and "7", "1e3" and "1000"), as the runtime's values compare.
#pragma once

#include "runtime/array.h"
#include "runtime/text.h"

class NameSet {
 public:
  bool contains(const text& name) const { return index_.has_key(keyOf(name)); }
  void add(const text& name) { index_.set(keyOf(name), true); }

 private:
  static text keyOf(const text& name);
  array index_;  // keyed by keyOf
};
