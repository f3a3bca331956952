// Black-box tests that make the disk misbehave: while a FailingIo lives, every program that the
// test runs has the failing_io library preloaded, with its settings in its environment (see
// failing_io.cpp for what each does).
#pragma once

#include <cstddef>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace blackbox {

// A FailingIo setting: a variable name (FAILING_IO_...) and its value.
using FailingIoSetting = std::pair<std::string, std::string>;

// Each way that writing a file whole can fail: the disk full at once or after `part_way` bytes
// of the new copy, the new copy not created, or not renamed over the old file. A test gives as
// `part_way` fewer bytes than its first file needs.
inline std::vector<FailingIoSetting> writeFailures(size_t part_way) {
  return {
      {"FAILING_IO_WRITE_LIMIT", "0"},
      {"FAILING_IO_WRITE_LIMIT", std::to_string(part_way)},
      {"FAILING_IO_FAIL", "create"},
      {"FAILING_IO_FAIL", "rename"},
  };
}

// The reason that a tool gives for each of the write failures above: the system's words for a
// full disk, or for the failed rename.
inline std::string writeFailureReason(const FailingIoSetting& failure) {
  return failure.second == "rename" ? "Input/output error" : "No space left on device";
}

class FailingIo {
 public:
  FailingIo(std::initializer_list<FailingIoSetting> settings)
      : FailingIo(std::vector<FailingIoSetting>(settings)) {}
  explicit FailingIo(std::vector<FailingIoSetting> settings) : settings_(std::move(settings)) {
    ::setenv("LD_PRELOAD", FAILING_IO_LIBRARY, 1);
    // A sanitizer build wants its own library first; the preloaded one stands before it.
    ::setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);
    for (const auto& [name, value] : settings_) ::setenv(name.c_str(), value.c_str(), 1);
  }
  FailingIo(const std::string& name, const std::string& value) : FailingIo{{name, value}} {}
  ~FailingIo() {
    ::unsetenv("LD_PRELOAD");
    ::unsetenv("ASAN_OPTIONS");
    for (const auto& setting : settings_) ::unsetenv(setting.first.c_str());
  }
  FailingIo(const FailingIo&) = delete;
  FailingIo& operator=(const FailingIo&) = delete;

 private:
  std::vector<FailingIoSetting> settings_;
};

}  // namespace blackbox
