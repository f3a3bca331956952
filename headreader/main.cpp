// headreader: prints the meta tags and the links of a page and of every local page it leads to.
#include "platform.h"
#include "report.h"
#include "sitehelpers/project.h"
#include "standard_options.h"

int main(int argc, char** argv) {
  platform::init();  // before any thread starts
  ExitStatus status = kExitDone;
  if (answerLongOptions(argc, argv, printUsage, kHeadreaderTitle, kHeadreaderLongOptions, &status))
    return checkedOutput(status, "headreader");
  return checkedOutput(runHeadreader(array(argv)), "headreader");
}
