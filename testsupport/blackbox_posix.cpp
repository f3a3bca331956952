// Starting the programs under test on Linux and other POSIX systems: fork and exec.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "blackbox.h"

namespace fs = std::filesystem;

namespace blackbox {

const char* const kProgramSuffix = "";

fs::path binDir() {
  return fs::canonical("/proc/self/exe").parent_path();
}

namespace {

std::string drain(int fd) {
  std::string bytes;
  char buffer[65536];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<size_t>(n));
  return bytes;
}

}  // namespace

Result run(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
           const std::string& home) {
  // Output goes to temporary files rather than pipes, so a program that prints a lot never
  // blocks on a full pipe while the test waits for it.
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  Result result;
  pid_t pid = ::fork();
  if (pid == 0) {
    int null = ::open("/dev/null", O_RDONLY);
    ::dup2(null, 0);
    ::dup2(::fileno(out), 1);
    ::dup2(::fileno(err), 2);
    if (::chdir(cwd.c_str()) != 0) ::_exit(127);
    if (!home.empty()) ::setenv("HOME", home.c_str(), 1);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    // A bare name is looked for on PATH, as a shell would start it.
    ::execvp(program.c_str(), argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
  std::rewind(out);
  std::rewind(err);
  result.out = drain(::fileno(out));
  result.err = drain(::fileno(err));
  std::fclose(out);
  std::fclose(err);
  return result;
}

std::string textModeRead(std::string bytes) {
  return bytes;
}

fs::path fixedLogPath(const std::string& program, const fs::path& home) {
  return home / ("." + program + ".log");
}

}  // namespace blackbox
