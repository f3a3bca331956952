// Starting the programs under test on Linux and other POSIX systems: fork and exec.
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <utility>

#include <gtest/gtest.h>

#include "runtime/platform.h"
#include "testsupport/blackbox.h"

namespace fs = std::filesystem;

namespace blackbox {

const char* const kProgramSuffix = "";

fs::path executableDir() {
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

// Starts `program` with the given standard output and error, no standard input, in `cwd`, with
// HOME set to `home` when it is not empty and each of `environment` set.
pid_t start(const std::string& program, const std::vector<std::string>& args,
            const std::string& cwd, const std::string& home, int out, int err,
            const std::vector<std::pair<std::string, std::string>>& environment = {}) {
  pid_t pid = ::fork();
  if (pid != 0) return pid;
  int null = ::open("/dev/null", O_RDONLY);
  ::dup2(null, 0);
  ::dup2(out, 1);
  ::dup2(err, 2);
  if (::chdir(cwd.c_str()) != 0) ::_exit(127);
  if (!home.empty()) ::setenv("HOME", home.c_str(), 1);
  for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  // A bare name is looked for on PATH, as a shell would start it.
  ::execvp(program.c_str(), argv.data());
  ::_exit(127);
}

int exitStatus(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

Result run(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
           const std::string& home) {
  // Output goes to temporary files rather than pipes, so a program that prints a lot never
  // blocks on a full pipe while the test waits for it.
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  Result result;
  result.status = exitStatus(start(program, args, cwd, home, ::fileno(out), ::fileno(err)));
  std::rewind(out);
  std::rewind(err);
  result.out = drain(::fileno(out));
  result.out_bytes = result.out;
  result.err = drain(::fileno(err));
  std::fclose(out);
  std::fclose(err);
  return result;
}

TerminalResult runOnTerminal(const std::string& program, const std::vector<std::string>& args,
                             const std::string& cwd, const std::string& home,
                             const TerminalRun& how) {
  TerminalResult result;
  const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  const int program_side = terminal >= 0 && ::grantpt(terminal) == 0 && ::unlockpt(terminal) == 0
                               ? ::open(::ptsname(terminal), O_RDWR | O_NOCTTY | O_CLOEXEC)
                               : -1;
  int out[2];
  int err[2];
  if (program_side < 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "no pseudo-terminal or pipe for " << program;
    return result;
  }
  // The bytes pass as written: no line feed becomes CR LF on the way.
  termios modes;
  ::tcgetattr(program_side, &modes);
  modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  ::tcsetattr(program_side, TCSANOW, &modes);
  winsize size{};
  size.ws_row = 24;
  size.ws_col = static_cast<unsigned short>(how.columns);
  ::ioctl(terminal, TIOCSWINSZ, &size);

  std::vector<std::pair<std::string, std::string>> environment;
  if (how.clock_step > 0) {
    environment = {{"LD_PRELOAD", STEPPING_CLOCK_LIBRARY},
                   {"STEPPING_CLOCK_MS", std::to_string(how.clock_step)}};
    // A sanitizer build wants its own library first; the preloaded one stands before it.
    const char* asan = std::getenv("ASAN_OPTIONS");
    environment.emplace_back(
        "ASAN_OPTIONS",
        std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "verify_asan_link_order=0");
  }
  const pid_t pid = start(program, args, cwd, home, how.output_on_terminal ? program_side : out[1],
                          how.error_on_terminal ? program_side : err[1], environment);
  ::close(program_side);
  ::close(out[1]);
  ::close(err[1]);

  // All three are read as the program writes, so that none of them fills up and stops it. The
  // terminal ends with an error once the program's side of it is closed.
  pollfd sources[] = {{terminal, POLLIN, 0}, {out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[] = {&result.screen, &result.out, &result.err};
  for (size_t open = std::size(sources); open > 0;) {
    if (::poll(sources, std::size(sources), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (size_t i = 0; i < std::size(sources); ++i) {
      if (sources[i].fd < 0 || sources[i].revents == 0) continue;
      char buffer[65536];
      const ssize_t n = ::read(sources[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        ::close(sources[i].fd);
        sources[i].fd = -1;
        --open;
      }
    }
  }
  result.status = exitStatus(pid);
  return result;
}

std::string textModeRead(std::string bytes) {
  return bytes;
}

fs::path fixedLogPath(const std::string& program, const fs::path& home) {
  return home / ("." + program + ".log");
}

std::string systemReason(SystemReason reason) {
  switch (reason) {
    case SystemReason::no_such_folder:
      return platform::error_text(ENOENT);
    case SystemReason::denied:
      return platform::error_text(EACCES);
    case SystemReason::folder_read_as_file:
      return platform::error_text(EISDIR);
  }
  return "";
}

}  // namespace blackbox
