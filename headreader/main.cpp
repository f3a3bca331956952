// headreader: prints the meta tags and the links of a page and of every local page it leads to.
#include "report.h"
#include "sitehelpers/project.h"
#include "standard_options.h"

int main(int argc, char** argv) {
  ExitStatus status = kExitDone;
  if (answerLongOptions(argc, argv, printUsage, kHeadreaderTitle, kHeadreaderLongOptions, &status))
    return checkedOutput(status, "headreader");
  return checkedOutput(runHeadreader(array(argv)), "headreader");
}
