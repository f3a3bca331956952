// Built only with the collector: linkpager's objects come from its heap.
#include <gc.h>
#include <gc/gc_inline.h>
#include <gc/gc_mark.h>
#include <gtest/gtest.h>

#include "dirlist.h"

namespace {

TEST(DirList, AllocatedFromTheCollector) {
  // A DirList comes from the collector's heap, collectable; the runtime's values come from it as
  // well, but uncollectable and freed explicitly.
  DirList* dir = new DirList;
  EXPECT_EQ(GC_get_kind_and_size(GC_base(dir), nullptr), GC_I_NORMAL);
  delete dir;
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's operator new stands in front of the collector's";
#endif
  text* value = new text("x");
  EXPECT_NE(GC_base(value), nullptr);
  EXPECT_NE(GC_get_kind_and_size(GC_base(value), nullptr), GC_I_NORMAL);
  delete value;
}

}  // namespace
