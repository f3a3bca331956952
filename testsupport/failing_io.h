// Black-box tests that make the disk misbehave: while a FailingIo lives, every program that the
// test runs has the failing_io library preloaded, with its settings in its environment (see
// failing_io.cpp for what each does).
#pragma once

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace blackbox {

class FailingIo {
 public:
  // Settings: each a variable name (FAILING_IO_...) and its value.
  FailingIo(std::initializer_list<std::pair<std::string, std::string>> settings)
      : settings_(settings) {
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
  std::vector<std::pair<std::string, std::string>> settings_;
};

}  // namespace blackbox
