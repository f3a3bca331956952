// linkpager: writes a file of link lines, one per page found in a directory.
#include <gc.h>

#include <vector>

#include "linkpager.h"
#include "text.h"

int main(int argc, char* argv[]) {
  GC_INIT();
  std::vector<text> args(argv + 1, argv + argc);
  return runLinkpager(args);
}
