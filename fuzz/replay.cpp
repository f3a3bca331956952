// Runs a fuzz target's entry point over stored inputs, without libFuzzer, so that the seeds and
// the inputs that once broke a target are checked by every test run:
//
//     <target>_replay FILE_OR_FOLDER...
//
// Every file named, and every file under a folder named (in name order), is one input. An input
// that breaks an invariant aborts the program with its message, after the line naming the input.
// The scratch files of the targets that work on files go to a folder of this run, removed at the
// end.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

// The files that `argument` names: the file itself, or every file under the folder.
void collectInputs(const fs::path& argument, std::vector<fs::path>& inputs) {
  if (!fs::is_directory(argument)) {
    inputs.push_back(argument);
    return;
  }
  std::vector<fs::path> found;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(argument))
    if (entry.is_regular_file()) found.push_back(entry.path());
  std::sort(found.begin(), found.end());
  inputs.insert(inputs.end(), found.begin(), found.end());
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<fs::path> inputs;
  for (int i = 1; i < argc; ++i) collectInputs(argv[i], inputs);
  if (inputs.empty()) {
    std::fprintf(stderr, "usage: %s FILE_OR_FOLDER...: no input found\n", argv[0]);
    return 2;
  }

  const fs::path scratch =
      fs::temp_directory_path() / ("fuzz-replay-" + std::to_string(::getpid()));
  std::error_code error;
  fs::create_directory(scratch, error);
  if (error || ::setenv("TMPDIR", scratch.c_str(), 1) != 0) {
    std::fprintf(stderr, "cannot make the scratch folder %s\n", scratch.c_str());
    return 2;
  }

  int failures = 0;
  for (const fs::path& input : inputs) {
    std::ifstream in(input, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "cannot read %s\n", input.c_str());
      ++failures;
      continue;
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::printf("%s\n", input.c_str());
    std::fflush(stdout);
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
  fs::remove_all(scratch, error);
  std::printf("%zu inputs replayed\n", inputs.size() - static_cast<size_t>(failures));
  return failures == 0 ? 0 : 1;
}
