// The targets that the link check leaves out of its findings: shell-style patterns, from
// --ignore and from the `ignore` lines of the site's headwriter.ini. A pattern is matched against
// a reference as the page writes it and against its target as the findings name it.
#pragma once

#include <string_view>
#include <vector>

#include "runtime/text.h"

// Whether `name` matches `pattern` whole, as fnmatch matches a name without its flags: "*" stands
// for any run of characters ("/" among them), "?" for any one, "[...]" for one of a set of
// characters and ranges ("[a-z_]"; "[!...]" or "[^...]" for one that is not in it; a "]" first in
// the set stands for itself), and "\" makes the next character stand for itself. A "[" that no
// "]" closes stands for itself.
bool matchesPattern(std::string_view pattern, std::string_view name);

class IgnoreRules {
 public:
  void add(const text& pattern) { patterns_.push_back(pattern); }
  bool empty() const { return patterns_.empty(); }
  // Whether one of the patterns matches `name`.
  bool matches(std::string_view name) const;

 private:
  std::vector<text> patterns_;
};
