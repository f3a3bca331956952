// updater: copies the tagged block of a model page into the same block of other pages.
#include <vector>

#include "runtime/platform.h"
#include "runtime/text.h"
#include "sitehelpers/project.h"
#include "sitehelpers/standard_options.h"
#include "updater/updater.h"

int main(int argc, char* argv[]) {
  platform::init();  // before any thread starts
  argv = platform::command_line(argc, argv);
  if (answerStandardOption(argc, argv, printUpdaterUsage, kUpdaterTitle))
    return checkedOutput(kExitDone, "updater");
  std::vector<text> args(argv + 1, argv + argc);
  const ExitStatus status = runUpdater(args);
  platform::end_if_stopped();  // an interrupted run ends as the signal ends it
  return checkedOutput(status, "updater");
}
