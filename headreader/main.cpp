// headreader: prints the meta tags and the links of a page and of every local page it leads to.
#include "report.h"

int main(int /*argc*/, char** argv) {
  return runHeadreader(array(argv));
}
