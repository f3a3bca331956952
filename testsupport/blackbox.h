// Support for black-box tests: a scratch folder per test, files written into it and read back,
// and a built program run inside it with its standard output, standard error and exit status
// captured. The programs under test are found in build/bin, beside the tests' folder build/tests.
// One source file per system starts the programs: blackbox_posix.cpp or blackbox_windows.cpp.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace blackbox {

// What the system adds to a program's name to make its file name: ".exe" on Windows.
extern const char* const kProgramSuffix;

struct Result {
  int status = -1;        // the exit status, or -1 when the program did not end normally
  std::string out;        // standard output, read in text mode (see textModeRead)
  std::string out_bytes;  // standard output exactly as the program wrote it
  std::string err;        // standard error
};

// The path that UTF-8 bytes name, as the tools take a name: on POSIX the bytes themselves, on
// Windows the characters they spell.
inline std::filesystem::path utf8Path(const std::string& name) {
  return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

// A fresh, empty folder under the system's temporary folder; removed with the object. Names
// relative to it are UTF-8 (see utf8Path).
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // path() / relative, as a string in UTF-8.
  std::string operator/(const std::string& relative) const {
    const std::u8string path = (path_ / utf8Path(relative)).u8string();
    return std::string(path.begin(), path.end());
  }

  // Writes `bytes` to path() / relative, creating its folders.
  void write(const std::string& relative, const std::string& bytes) const;
  // What path() / relative holds, read in text mode (see readFile).
  std::string read(const std::string& relative) const;
  bool exists(const std::string& relative) const;
  // Copies a built program, named without kProgramSuffix (and, for each of `data_files`, the
  // file of that name beside it in build/bin), into path() / folder, and returns the program's
  // new path.
  std::string install(const std::string& program, const std::string& folder,
                      const std::vector<std::string>& data_files = {}) const;

 private:
  std::filesystem::path path_;
};

// The path of a program (as install() returns it) with `extension` in place of kProgramSuffix:
// the settings file that the program reads beside itself.
std::string besideProgram(const std::string& program, const std::string& extension);

// A path as the tools' messages show it: on Windows with "\" between all of its parts (see
// platform::shown_path), elsewhere as it is.
std::string shownPath(const std::string& path);

// The folder of the running test executable (build/tests).
std::filesystem::path executableDir();
// The folder that holds the built programs and their data files: bin, beside executableDir().
std::filesystem::path binDir();

// Runs `program` (a path, or a bare name looked for on PATH) with `args` in the folder `cwd`, no
// standard input, and HOME set to `home` (when
// not empty; POSIX only, where the fixed log file follows it), and returns what it printed and
// its exit status (read in text mode, see textModeRead). On Windows each argument is quoted for the
// program's C runtime, so that it arrives as given.
Result run(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
           const std::string& home = "");

// What the system says, in the words that the tools print after "not written: " or "cannot be
// read: ", of a path whose folder does not exist, of a file that this user may not write, and of a
// folder read as a file. One source file per system knows the system's code for each.
enum class SystemReason { no_such_folder, denied, folder_read_as_file };
std::string systemReason(SystemReason reason);

// The name under which the tools look for an absolute path that a link names: under the start
// folder, with "/" between its parts ("/tmp/a.html" is "tmp/a.html", "c:\a.html" "c:/a.html").
inline std::string underStart(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  return path.empty() || path[0] != '/' ? path : path.substr(1);
}

#ifndef _WIN32
// How runOnTerminal connects a program: each of its standard output and standard error goes to
// one pseudo-terminal or to a pipe of its own.
struct TerminalRun {
  bool output_on_terminal = false;
  bool error_on_terminal = true;
  int columns = 0;     // the width that the terminal reports; 0 reports none
  int clock_step = 0;  // when > 0, each reading of the program's steady clock is this many
                       // milliseconds after the one before, the first being 0
};

struct TerminalResult : Result {
  std::string screen;  // every byte that reached the terminal, as the program wrote it
};

// Runs `program` as run() does, connected as `how` says (POSIX only); Result::out and Result::err
// hold what went to the pipes.
TerminalResult runOnTerminal(const std::string& program, const std::vector<std::string>& args,
                             const std::string& cwd, const std::string& home,
                             const TerminalRun& how);
#endif

// Where a program run with HOME set to `home` writes its fixed log file ("headwriter" gives
// home/.headwriter.log on POSIX; c:\headwriter.log on Windows, which has no per-user place).
std::filesystem::path fixedLogPath(const std::string& program, const std::filesystem::path& home);

// What a text file holds with its lines ending in LF: read in text mode, where Windows turns each
// CR LF into LF (bytes unchanged on POSIX), as for the files that the tools make of their own
// lines (logs, lists), which end them with CR LF on Windows. Empty when it cannot be read. Pages
// keep their own line ends on every system: readBytes gives them exactly.
std::string readFile(const std::filesystem::path& file);
// The exact bytes of a file; empty when it cannot be read.
std::string readBytes(const std::filesystem::path& file);
// `bytes` as a text-mode reader sees them: CR LF becomes LF on Windows; unchanged on POSIX.
std::string textModeRead(std::string bytes);
// Writes `bytes` to a file whose folder exists, creating or truncating it.
void writeFile(const std::filesystem::path& file, const std::string& bytes);

// The names in a folder (not "." or ".."), sorted.
std::vector<std::string> entryNames(const std::filesystem::path& folder);

// The lines of `bytes`, sorted: for output whose order is a directory listing's.
std::vector<std::string> sortedLines(const std::string& bytes);

}  // namespace blackbox
