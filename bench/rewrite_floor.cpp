// The floor of any tool that rewrites every page of a site safely: each page under a folder is
// read and written back whole by the runtime's atomic replacement, with no work in between but a
// line feed added at its end (a page written back as it was would be left alone).
// bench/tools times it beside headwriter, so that the part of headwriter's time that is its own
// work can be told from the part that the safe rewrite of the files costs.
//
//   rewrite_floor DIR      (prints the number of pages rewritten)
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "runtime/platform.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: rewrite_floor DIR\n");
    return 1;
  }
  std::error_code error;
  std::filesystem::recursive_directory_iterator pages(argv[1], error);
  if (error) {
    std::fprintf(stderr, "rewrite_floor: cannot list %s\n", argv[1]);
    return 1;
  }
  // The names are taken first: the folder changes while its pages are replaced.
  std::vector<std::string> paths;
  for (const std::filesystem::directory_entry& entry : pages)
    if (entry.is_regular_file() && entry.path().extension() == ".html")
      paths.push_back(entry.path().string());
  int rewritten = 0;
  std::string bytes;
  for (const std::string& path : paths)
    if (platform::read_file(path, bytes) == platform::read_result::read &&
        platform::write_file(path, bytes + "\n"))
      ++rewritten;
  std::printf("%d pages rewritten\n", rewritten);
  return 0;
}
