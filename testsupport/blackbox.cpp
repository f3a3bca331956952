/*
 * Gives tests a throwaway folder, copies of built programs to put in it, and helpers to write and
 * read files. ScratchDir resolves relative names below its folder and leaves the bytes to the free
 * functions: readBytes returns them exactly, and readFile passes them through textModeRead.
 */
#include "testsupport/blackbox.h"

#include "runtime/platform.h"

#include <algorithm>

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
    // False means that the folder exists already, so another name is drawn; other errors throw and
    // end the loop.
    if (fs::create_directory(path_)) break;
  }
}

ScratchDir::~ScratchDir() {
  // The error_code overloads keep the destructor from throwing. The iterator enters a folder only
  // on increment, after its permissions were given back.
  std::error_code ignored;
  // Tests may take write or read permission away; give it back so the folder can go.
  for (auto it = fs::recursive_directory_iterator(path_, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored))
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

void ScratchDir::write(const std::string& relative, const std::string& bytes) const {
  fs::path file = path_ / utf8Path(relative);
  fs::create_directories(file.parent_path());
  writeFile(file, bytes);
}

std::string ScratchDir::read(const std::string& relative) const {
  return readFile(path_ / utf8Path(relative));
}

bool ScratchDir::exists(const std::string& relative) const {
  std::error_code ignored;
  // symlink_status looks at the link itself, so a link whose target is missing counts as existing.
  return fs::exists(fs::symlink_status(path_ / utf8Path(relative), ignored));
}

std::string ScratchDir::install(const std::string& program, const std::string& folder,
                                const std::vector<std::string>& data_files) const {
  fs::path target = path_ / folder;
  fs::create_directories(target);
  const std::string file = program + kProgramSuffix;
  fs::copy_file(binDir() / file, target / file, fs::copy_options::overwrite_existing);
  for (const std::string& name : data_files)
    fs::copy_file(binDir() / name, target / name, fs::copy_options::overwrite_existing);
  return (target / file).string();
}

fs::path binDir() {
  return executableDir().parent_path() / "bin";
}

std::string besideProgram(const std::string& program, const std::string& extension) {
  // Cuts by length without comparing, so `program` must end with the suffix: with ".exe", "t.exe"
  // and ".ini" give "t.ini".
  return program.substr(0, program.size() - std::string(kProgramSuffix).size()) + extension;
}

std::string shownPath(const std::string& path) {
  return platform::shown_path(path);
}

std::string readFile(const fs::path& file) {
  return textModeRead(readBytes(file));
}

std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  // A file that did not open yields no characters, hence the empty string.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& file, const std::string& bytes) {
  // The temporary stream closes at the end of this statement, so the bytes are written out before
  // the caller goes on.
  std::ofstream(file, std::ios::binary) << bytes;
}

std::vector<std::string> entryNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  // A directory listing comes in no specified order.
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> sortedLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::istringstream in(bytes);
  // getline drops the line feed and also returns a last line that has none.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  return lines;
}

}  // namespace blackbox
