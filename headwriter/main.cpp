// headwriter: creates or updates the meta tags of a page and of the pages it links to locally.
#include "array.h"
#include "generator.h"
#include "sitehelpers/project.h"
#include "standard_options.h"

int main(int argc, char** argv) {
  if (answerStandardOption(
          argc, argv, [] { printHeadwriterUsage(); }, kHeadwriterTitle))
    return kExitDone;
  if (findUnknownLongOption(argc, argv)) {
    printHeadwriterUsage(stderr);
    return kExitUsage;
  }
  Generator generator{array(static_cast<const char* const*>(argv))};
  return generator.run();
}
