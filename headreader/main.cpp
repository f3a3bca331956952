// headreader: prints the meta tags and the links of a page and of every local page it leads to.
#include "headreader/report.h"
#include "runtime/platform.h"
#include "sitehelpers/project.h"
#include "sitehelpers/standard_options.h"

int main(int argc, char** argv) {
  platform::init();  // before any thread starts
  argv = platform::command_line(argc, argv);
  const ToolInfo tool{"headreader", kHeadreaderTitle, printHeadreaderUsage};
  return runTool(tool, parseHeadreaderOptions, runHeadreader, argc, argv);
}
