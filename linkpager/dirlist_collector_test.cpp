// Built only with the collector: a DirList that nothing refers to any more is collected, and its
// listing is closed then.
#include <gc.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include "linkpager/dirlist.h"
#include "testsupport/blackbox.h"

namespace {

// The file descriptors that this process holds open.
long openDescriptors() {
  return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                       std::filesystem::directory_iterator());
}

// Makes a DirList, starts its listing (which holds a descriptor open) and drops it, neither closed
// nor deleted.
void dropAnOpenListing(const std::string& folder) {
  DirList* dir = new DirList;
  dir->open(folder);
  dir->next();
}

TEST(DirList, ListingsDroppedOpenAreClosedByTheCollector) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's operator new stands in front of the collector's";
#endif
  blackbox::ScratchDir scratch;
  scratch.write("a.html", "x");
  const long before = openDescriptors();
  // Listings dropped one after the other: without the collector closing them, each would keep
  // its descriptor open to the end of the program, and a common limit is 1024.
  for (int i = 0; i < 5000; ++i) {
    dropAnOpenListing(scratch.path().string());
    if (i % 100 == 99) {
      GC_gcollect();
      GC_invoke_finalizers();
    }
  }
  GC_gcollect();
  GC_invoke_finalizers();
  // The collector scans conservatively: a few listings may still look referenced.
  EXPECT_LT(openDescriptors() - before, 50);
}

}  // namespace
