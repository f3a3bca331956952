#include "page_file.h"

#include "files.h"

bool readPageForRewrite(const text& path, std::string& bytes, text* why_not, int64_t* modified,
                        page_lock* lock) {
  if (lock && !lock_page(path.chars(), *lock)) {
    if (why_not) *why_not = "it is locked by another run";
    return false;
  }
  // The page is read through its lock's own opening of it, when a lock is held.
  const bool read = lock && lock->held() ? platform::read_locked_file(*lock, bytes, modified)
                                         : read_bytes(path.chars(), bytes, modified);
  if (!read) {
    if (why_not) *why_not = "it cannot be read";
    return false;
  }
  if (bytes.find('\0') != std::string::npos) {
    if (why_not) *why_not = "it holds a NUL byte";
    return false;
  }
  return true;
}

text notWrittenLine(const text& name, bool damaged) {
  return name + (damaged ? " damaged by a failed write, restore it from a copy" : " not written");
}
