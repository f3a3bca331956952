// linkpager: writes a file of link lines, one per page found in a directory.
#include "linkpager/collector.h"
#include "linkpager/linkpager.h"
#include "runtime/platform.h"
#include "sitehelpers/project.h"
#include "sitehelpers/standard_options.h"

int main(int argc, char** argv) {
  platform::init();  // before any thread starts
  argv = platform::command_line(argc, argv);
  startCollector();
  const ToolInfo tool{"linkpager", kLinkpagerVersion, printLinkpagerUsage};
  return runTool(tool, parseLinkpagerOptions, runLinkpager, argc, argv);
}
