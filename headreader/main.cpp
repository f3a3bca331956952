// headreader: prints the meta tags and the links of a page and of every local page it leads to.
#include "headreader/report.h"
#include "runtime/platform.h"
#include "sitehelpers/project.h"
#include "sitehelpers/standard_options.h"

int main(int argc, char** argv) {
  platform::init();  // before any thread starts
  argv = platform::command_line(argc, argv);
  ExitStatus answered = kExitDone;
  if (answerLongOptions(argc, argv, printHeadreaderUsage, kHeadreaderTitle, kHeadreaderLongOptions,
                        &answered))
    return checkedOutput(answered, "headreader");
  const ExitStatus status = runHeadreader(array(argv));
  platform::end_if_stopped();  // an interrupted run ends as the signal ends it
  return checkedOutput(status, "headreader");
}
