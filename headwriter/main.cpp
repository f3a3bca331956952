// headwriter: creates or updates the meta tags of a page and of the pages it links to locally.
#include "array.h"
#include "generator.h"
#include "platform.h"
#include "sitehelpers/project.h"
#include "standard_options.h"

int main(int argc, char** argv) {
  platform::init();  // before any thread starts
  ExitStatus status = kExitDone;
  if (answerLongOptions(argc, argv, printHeadwriterUsage, kHeadwriterTitle, kHeadwriterLongOptions,
                        &status))
    return checkedOutput(status, "headwriter");
  Generator generator{array(static_cast<const char* const*>(argv))};
  return checkedOutput(generator.run(), "headwriter");
}
