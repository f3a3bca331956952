#include "sitehelpers/page_file.h"

#include "runtime/files.h"

namespace {

// A line of ours, and the system's reason after a colon when there is one.
text withReason(const char* line, const std::string& reason) {
  return text(reason.empty() ? std::string(line) : line + (": " + reason));
}

}  // namespace

PageRead readPageForRewrite(const text& path, std::string& bytes, text* why_not, int64_t* modified,
                            page_lock* lock) {
  // A page that another run holds is left alone, but read all the same, so that the run still
  // follows its links.
  const bool locked_by_another = lock && !lock_page(path.chars(), *lock);
  // The page is read through its lock's own opening of it, when a lock is held.
  std::string reason;
  const bool through_lock = lock && lock->held();
  const read_result read = through_lock ? read_locked_bytes(*lock, bytes, modified, &reason)
                                        : read_bytes(path.chars(), bytes, modified, &reason);
  if (read == read_result::missing) return PageRead::missing;
  if (read == read_result::unreadable) {
    if (why_not) *why_not = withReason("it cannot be read", reason);
    return PageRead::unreadable;
  }
  if (locked_by_another) {
    if (why_not) *why_not = "it is locked by another run";
    return PageRead::locked;
  }
  if (lock && !through_lock) {
    if (why_not) *why_not = text(platform::changed_during_the_run().reason);
    return PageRead::changed;
  }
  if (bytes.find('\0') != std::string::npos) {
    if (why_not) *why_not = "it holds a NUL byte";
    return PageRead::holds_nul;
  }
  return PageRead::read;
}

text notWrittenLine(const text& name, const write_failure& failure) {
  if (failure.damaged) return name + " damaged by a failed write, restore it from a copy";
  if (failure.changed) return name + " not rewritten, " + failure.reason;
  return name + withReason(" not written", failure.reason);
}
