// headwriter: creates or updates the meta tags of a page and of the pages it links to locally.
#include "headwriter/generator.h"
#include "runtime/array.h"
#include "runtime/platform.h"
#include "sitehelpers/project.h"
#include "sitehelpers/standard_options.h"

int main(int argc, char** argv) {
  platform::init();  // before any thread starts
  argv = platform::command_line(argc, argv);
  ExitStatus answered = kExitDone;
  if (answerLongOptions(argc, argv, printHeadwriterUsage, kHeadwriterTitle, kHeadwriterLongOptions,
                        &answered))
    return checkedOutput(answered, "headwriter");
  Generator generator{array(static_cast<const char* const*>(argv))};
  const ExitStatus status = generator.run();
  platform::end_if_stopped();  // an interrupted run ends as the signal ends it
  return checkedOutput(status, "headwriter");
}
