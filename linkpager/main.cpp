// linkpager: writes a file of link lines, one per page found in a directory.
#include <vector>

#include "linkpager/collector.h"
#include "linkpager/linkpager.h"
#include "runtime/platform.h"
#include "runtime/text.h"
#include "sitehelpers/project.h"
#include "sitehelpers/standard_options.h"

int main(int argc, char* argv[]) {
  platform::init();  // before any thread starts
  argv = platform::command_line(argc, argv);
  startCollector();
  if (answerStandardOption(argc, argv, printLinkpagerUsage, kLinkpagerVersion))
    return checkedOutput(kExitDone, "linkpager");
  std::vector<text> args(argv + 1, argv + argc);
  const ExitStatus status = runLinkpager(args);
  platform::end_if_stopped();  // an interrupted run ends as the signal ends it
  return checkedOutput(status, "linkpager");
}
