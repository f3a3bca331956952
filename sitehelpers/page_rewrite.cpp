#include "sitehelpers/page_rewrite.h"

#include <cassert>
#include <cstdio>
#include <utility>

#include "runtime/files.h"
#include "runtime/platform.h"
#include "sitehelpers/output.h"
#include "sitehelpers/paths.h"
#include "sitehelpers/unified_diff.h"

namespace {

// A line of ours, and the system's reason after a colon when there is one.
text withReason(const char* line, const std::string& reason) {
  return text(reason.empty() ? std::string(line) : line + (": " + reason));
}

// Reads the page file at `path` into `bytes`: anything but `read` when its lines would not write
// it back as it was, with the reason in `why_not` (but for `missing`). With `lock`, the page is
// first locked (lock_page) for as long as `lock` lives, so that it is read and replaced by this
// run alone among the suite's, and it is read through its lock. A page that another run held
// locked too long is still read, but `locked`; one that was no regular file when it was locked
// and is one by the time it is read is `changed`.
PageRead readPage(const text& path, std::string& bytes, text& why_not, int64_t& modified,
                  page_lock* lock) {
  const bool locked_by_another = lock && !lock_page(path.chars(), *lock);
  // The page is read through its lock's own opening of it, when a lock is held.
  std::string reason;
  const bool through_lock = lock && lock->held();
  const read_result read = through_lock ? read_locked_bytes(*lock, bytes, &modified, &reason)
                                        : read_bytes(path.chars(), bytes, &modified, &reason);
  if (read == read_result::missing) return PageRead::missing;
  if (read == read_result::unreadable) {
    why_not = withReason("it cannot be read", reason);
    return PageRead::unreadable;
  }
  if (locked_by_another) {
    why_not = "it is locked by another run";
    return PageRead::locked;
  }
  if (lock && !through_lock) {
    why_not = text(platform::changed_during_the_run().reason);
    return PageRead::changed;
  }
  if (bytes.find('\0') != std::string::npos) {
    why_not = "it holds a NUL byte";
    return PageRead::holds_nul;
  }
  return PageRead::read;
}

// The page's line when it is not rewritten for `reason`.
text notRewrittenLine(const text& shown, const text& reason) {
  return shown + " not rewritten, " + reason;
}

}  // namespace

PageRewrite rewritePage(const text& path, const text& shown, const RewriteOptions& options,
                        const PageTransform& transform) {
  PageRewrite result;
  const bool writes = options.mode == RunMode::write && !options.view_only;
  // A page found without regard to letter case is rewritten under the name it has.
  const text disk_path = existing_name(path.chars());
  // The lock is held until the page is replaced, when this function returns.
  page_lock lock;
  PageText page;
  page.read =
      readPage(disk_path, result.bytes, page.why_not, page.modified, writes ? &lock : nullptr);
  if (page.read == PageRead::missing) return result;
  page.bytes = result.bytes;
  PageEdit edit = transform(page);
  result.outcome = PageOutcome::left;
  if (edit.kind == PageEdit::Kind::leave || (options.mode == RunMode::write && !writes))
    return result;
  // The read's reason comes first: the bytes are not the page's as it was.
  if (page.read != PageRead::read || edit.kind == PageEdit::Kind::refuse) {
    result.outcome = PageOutcome::refused;
    result.problem =
        notRewrittenLine(shown, page.read != PageRead::read ? page.why_not : edit.reason);
    return result;
  }
  result.new_bytes = std::move(edit.bytes);
  result.change.changed = result.new_bytes != result.bytes;
  if (writes) {
    // A page read for writing was read through its lock (readPage), and is replaced through it.
    assert(lock.held());
    write_failure failure;
    const bool written = save_locked_bytes(lock, result.new_bytes, &failure);
    result.outcome = written ? PageOutcome::written : PageOutcome::not_written;
    if (!written) result.problem = notWrittenLine(shown, failure);
    return result;
  }
  result.outcome = PageOutcome::checked;
  if (result.change.changed) {
    result.change.patch_name = patchName(disk_path, options.patch_directory);
    if (options.mode == RunMode::diff)
      result.change.diff =
          unifiedDiff(result.change.patch_name.view(), result.bytes, result.new_bytes);
  }
  return result;
}

void printPageChange(const PageChange& change, RunMode mode) {
  if (!change.changed) return;
  if (mode == RunMode::diff) {
    writeShown(stdout, change.diff, true);
    return;
  }
  writeShown(stdout, quotedName(change.patch_name.view()) + "\n");
  for (const std::string& line : change.details) writeShown(stdout, "  " + line + "\n");
}

text notWrittenLine(const text& name, const write_failure& failure) {
  if (failure.damaged) return name + " damaged by a failed write, restore it from a copy";
  if (failure.changed) return notRewrittenLine(name, text(failure.reason));
  return name + withReason(" not written", failure.reason);
}
