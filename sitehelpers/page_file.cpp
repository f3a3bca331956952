#include "page_file.h"

#include "platform.h"

text readPageForRewrite(const text& path, std::string& bytes, int64_t* modified) {
  if (!platform::read_file(path.view(), bytes, modified)) return text("it cannot be read");
  if (bytes.find('\0') != std::string::npos) return text("it holds a NUL byte");
  return text();
}
