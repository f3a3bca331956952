// updater: copies the tagged block of a model page into the same block of other pages.
#include <vector>

#include "text.h"
#include "updater.h"

int main(int argc, char* argv[]) {
  std::vector<text> args(argv + 1, argv + argc);
  return runUpdater(args);
}
