// headwriter: creates or updates the meta tags of a page and of the pages it links to locally.
#include "array.h"
#include "generator.h"

int main(int argc, char** argv) {
  (void)argc;
  Generator generator{array(static_cast<const char* const*>(argv))};
  return generator.run();
}
