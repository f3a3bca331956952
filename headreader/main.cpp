// headreader: prints the meta tags and the links of a page and of every local page it leads to.
#include "report.h"
#include "sitehelpers/project.h"
#include "standard_options.h"

int main(int argc, char** argv) {
  if (answerStandardOption(
          argc, argv, [] { printUsage(); }, kHeadreaderTitle))
    return kExitDone;
  if (findUnknownLongOption(argc, argv)) {
    printUsage(stderr);
    return kExitUsage;
  }
  return runHeadreader(array(argv));
}
