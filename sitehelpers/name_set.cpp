#include "sitehelpers/name_set.h"

#include <cstdio>
#include <cstdlib>

text NameSet::keyOf(const text& name) {
  // The prefixes keep the two kinds of key apart and make no key a number form itself.
  if (!name.is_number()) return "t" + name;
  // A number form stands for the value that the C library reads from it, as in dyn::equals.
  char key[64];
  std::snprintf(key, sizeof key, "n%a", std::strtod(name.chars(), nullptr));
  return text(key);
}
