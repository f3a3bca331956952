// updater: copies the tagged block of a model page into the same block of other pages.
#include "runtime/platform.h"
#include "sitehelpers/project.h"
#include "sitehelpers/standard_options.h"
#include "updater/updater.h"

int main(int argc, char** argv) {
  platform::init();  // before any thread starts
  argv = platform::command_line(argc, argv);
  const ToolInfo tool{"updater", kUpdaterTitle, printUpdaterUsage};
  return runTool(tool, parseUpdaterOptions, runUpdater, argc, argv);
}
