// Starting the programs under test on Windows: CreateProcess with a command line (the arguments
// in UTF-8, given to the system in UTF-16) that the program splits back into the arguments as
// given.
#include <windows.h>

#include "runtime/platform.h"
#include "testsupport/blackbox.h"

namespace fs = std::filesystem;

namespace blackbox {

const char* const kProgramSuffix = ".exe";

fs::path executableDir() {
  char buffer[MAX_PATH];
  DWORD length = ::GetModuleFileNameA(nullptr, buffer, sizeof buffer);
  return fs::path(std::string(buffer, length)).parent_path();
}

namespace {

// UTF-8 bytes as the UTF-16 of the system's wide calls.
std::wstring wide(const std::string& utf8) {
  const int length = static_cast<int>(utf8.size());
  std::wstring result(
      static_cast<size_t>(::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0)),
      L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, result.data(),
                        static_cast<int>(result.size()));
  return result;
}

// One argument as the C runtime reads it back: quoted when empty or holding blanks or quotes,
// with the backslashes before a quote (or before the closing quote) doubled.
std::string quoted(const std::string& argument) {
  if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
  std::string result = "\"";
  size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    result.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    result += c;
  }
  result.append(2 * backslashes, '\\');
  return result + "\"";
}

// A temporary file that the child inherits as its standard output or error; it goes away when
// the last handle to it is closed.
HANDLE temporaryOutput() {
  char folder[MAX_PATH];
  char name[MAX_PATH];
  if (::GetTempPathA(sizeof folder, folder) == 0 || ::GetTempFileNameA(folder, "bb", 0, name) == 0)
    return INVALID_HANDLE_VALUE;
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return ::CreateFileA(
      name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      &inherited, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

std::string readBack(HANDLE file) {
  std::string bytes;
  ::SetFilePointer(file, 0, nullptr, FILE_BEGIN);
  char buffer[65536];
  DWORD got = 0;
  while (::ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
    bytes.append(buffer, got);
  return bytes;
}

}  // namespace

// HOME is not passed on: the programs look at no environment variable on Windows.
Result run(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
           const std::string& /*home*/) {
  std::string command = quoted(program);
  for (const std::string& arg : args) command += " " + quoted(arg);
  std::wstring wide_command = wide(command);

  Result result;
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE input = ::CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                               OPEN_EXISTING, 0, nullptr);
  HANDLE out = temporaryOutput();
  HANDLE err = temporaryOutput();
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  if (out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE &&
      ::CreateProcessW(wide(program).c_str(), wide_command.data(), nullptr, nullptr, TRUE, 0,
                       nullptr, wide(cwd).c_str(), &startup, &process)) {
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    if (::GetExitCodeProcess(process.hProcess, &status)) result.status = static_cast<int>(status);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    result.out_bytes = readBack(out);
    result.out = textModeRead(result.out_bytes);
    result.err = textModeRead(readBack(err));
  }
  for (HANDLE handle : {input, out, err})
    if (handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
  return result;
}

std::string textModeRead(std::string bytes) {
  std::string result;
  result.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i)
    if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) result += bytes[i];
  return result;
}

fs::path fixedLogPath(const std::string& program, const fs::path& /*home*/) {
  return fs::path("c:\\" + program + ".log");
}

// A folder opened as a file is refused like a file that may not be written.
std::string systemReason(SystemReason reason) {
  switch (reason) {
    case SystemReason::no_such_folder:
      return platform::error_text(ERROR_PATH_NOT_FOUND);
    case SystemReason::denied:
    case SystemReason::folder_read_as_file:
      return platform::error_text(ERROR_ACCESS_DENIED);
  }
  return "";
}

}  // namespace blackbox
