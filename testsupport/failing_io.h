// Black-box tests that make the disk misbehave: while a FailingIo lives, every program that the
// test runs has the failing_io library preloaded, with one of its settings in its environment (see
// failing_io.cpp for what each does).
#pragma once

#include <cstdlib>
#include <string>

namespace blackbox {

class FailingIo {
 public:
  // One setting: a variable name (FAILING_IO_...) and its value.
  FailingIo(const std::string& name, const std::string& value) : name_(name) {
    ::setenv("LD_PRELOAD", FAILING_IO_LIBRARY, 1);
    // A sanitizer build wants its own library first; the preloaded one stands before it.
    ::setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);
    ::setenv(name.c_str(), value.c_str(), 1);
  }
  ~FailingIo() {
    ::unsetenv("LD_PRELOAD");
    ::unsetenv("ASAN_OPTIONS");
    ::unsetenv(name_.c_str());
  }
  FailingIo(const FailingIo&) = delete;
  FailingIo& operator=(const FailingIo&) = delete;

 private:
  std::string name_;
};

}  // namespace blackbox
