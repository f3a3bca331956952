// headwriter: creates or updates the meta tags of a page and of the pages it links to locally.
#include "headwriter/generator.h"
#include "runtime/platform.h"
#include "sitehelpers/project.h"
#include "sitehelpers/standard_options.h"

int main(int argc, char** argv) {
  platform::init();  // before any thread starts
  argv = platform::command_line(argc, argv);
  const ToolInfo tool{"headwriter", kHeadwriterTitle, printHeadwriterUsage};
  return runTool(tool, parseHeadwriterOptions, runHeadwriter, argc, argv);
}
