#include "blackbox.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace blackbox {

ScratchDir::ScratchDir() {
  std::random_device random;
  for (;;) {
    path_ = fs::temp_directory_path() / ("blackbox-" + std::to_string(random()));
    if (fs::create_directory(path_)) break;
  }
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  // Tests may take write or read permission away; give it back so the folder can go.
  for (auto it = fs::recursive_directory_iterator(path_, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored))
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

void ScratchDir::write(const std::string& relative, const std::string& bytes) const {
  fs::path file = path_ / relative;
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

std::string ScratchDir::read(const std::string& relative) const {
  return readFile(path_ / relative);
}

bool ScratchDir::exists(const std::string& relative) const {
  std::error_code ignored;
  return fs::exists(fs::symlink_status(path_ / relative, ignored));
}

std::string ScratchDir::install(const std::string& program, const std::string& folder,
                                const std::vector<std::string>& data_files) const {
  fs::path target = path_ / folder;
  fs::create_directories(target);
  fs::copy_file(binDir() / program, target / program, fs::copy_options::overwrite_existing);
  for (const std::string& name : data_files)
    fs::copy_file(binDir() / name, target / name, fs::copy_options::overwrite_existing);
  return (target / program).string();
}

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
    ::execv(program.c_str(), argv.data());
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

std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace blackbox
