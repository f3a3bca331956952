// Support for black-box tests: a scratch folder per test, files written into it and read back,
// and a built program run inside it with its standard output, standard error and exit status
// captured. The programs under test are found in the folder of the test executable (build/bin).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace blackbox {

struct Result {
  int status = -1;  // the exit status, or -1 when the program did not end normally
  std::string out;  // standard output
  std::string err;  // standard error
};

// A fresh, empty folder under the system's temporary folder; removed with the object.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // path() / relative, as a string.
  std::string operator/(const std::string& relative) const { return (path_ / relative).string(); }

  // Writes `bytes` to path() / relative, creating its folders.
  void write(const std::string& relative, const std::string& bytes) const;
  // The bytes of path() / relative; empty when it cannot be read.
  std::string read(const std::string& relative) const;
  bool exists(const std::string& relative) const;
  // Copies a built program (and, for each of `data_files`, the file of that name beside it in
  // build/bin) into path() / folder, and returns the program's new path.
  std::string install(const std::string& program, const std::string& folder,
                      const std::vector<std::string>& data_files = {}) const;

 private:
  std::filesystem::path path_;
};

// The folder that holds the built programs (the test executable's own folder).
std::filesystem::path binDir();

// Runs `program` with `args` in the folder `cwd`, HOME set to `home` (when not empty), no
// standard input, and returns what it printed and its exit status.
Result run(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
           const std::string& home = "");

// The bytes of a file outside any scratch folder; empty when it cannot be read.
std::string readFile(const std::filesystem::path& file);

}  // namespace blackbox
