#include "page_file.h"

#include "files.h"

text readPageForRewrite(const text& path, std::string& bytes, int64_t* modified) {
  if (!read_bytes(path.chars(), bytes, modified)) return text("it cannot be read");
  if (bytes.find('\0') != std::string::npos) return text("it holds a NUL byte");
  return text();
}
