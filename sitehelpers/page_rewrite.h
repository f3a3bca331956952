// The step that a tool takes to rewrite one page: the page is locked (by a run that writes), read,
// transformed by a function that the tool gives, and then written back, or only checked or
// diffed, as the run asks; the step returns what happened, and the tool words it. Both rewriting
// tools, headwriter and updater, take it, so that the lock, the read, the refusals, the write and
// what --check and --diff report are written once.
//
// A page is replaced only while it is still the file that was read and locked: another run of the
// suite waits for the lock, and another program's save in between is kept (the page is then
// "not rewritten, it changed during the run").
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/files.h"
#include "runtime/text.h"

// What a run does with the pages it works out: rewrite them, or only tell which it would change
// (--check) or how (--diff), writing nothing.
enum class RunMode { write, check, diff };

// What reading a page for its rewrite came to: the page read, no page by that name, or a page
// that is there but that this run may not rewrite.
enum class PageRead { read, missing, unreadable, holds_nul, locked, changed };

// A page as the step read it, handed to the tool's transform.
struct PageText {
  // The page's bytes; empty when it could not be read. A page that another run holds locked is
  // read all the same, so that a crawl still follows its links.
  std::string_view bytes;
  int64_t modified = 0;  // its modification time in seconds since 1970; 0 when it was not read
  PageRead read = PageRead::read;  // never `missing`: a missing page is not transformed
  // Unless `read` is `read`, why the page may not be rewritten: "it cannot be read" and the
  // system's reason, "it holds a NUL byte", "it is locked by another run", "it changed during the
  // run".
  text why_not;
};

// What the tool's transform makes of a page.
struct PageEdit {
  enum class Kind { rewrite, leave, refuse };
  // The page is to hold `bytes` (which may be its own).
  static PageEdit rewrite(std::string bytes) { return {Kind::rewrite, std::move(bytes), text()}; }
  // The page is left as it is, with nothing to say of it (the tool says what it means).
  static PageEdit leave() { return {Kind::leave, std::string(), text()}; }
  // The page must not be rewritten, for `reason` ("a meta tag in its head runs past </head>").
  static PageEdit refuse(const text& reason) { return {Kind::refuse, std::string(), reason}; }

  Kind kind;
  std::string bytes;
  text reason;
};

using PageTransform = std::function<PageEdit(const PageText& page)>;

// How the step goes about a page.
struct RewriteOptions {
  RunMode mode = RunMode::write;
  // In a run that writes: the page is read without its lock, transformed, and nothing more
  // (headwriter -v, which shows what it would write).
  bool view_only = false;
  // --check and --diff: the folder that a patch's names are relative to (the current one).
  text patch_directory;
};

// What happened to a page.
enum class PageOutcome {
  missing,      // no file by that name: it was not transformed
  left,         // left as it is: the transform said so, or the run only views it
  refused,      // not rewritten: it may not be (see PageText::why_not) or the transform refused it
  written,      // replaced by the transform's bytes
  not_written,  // the write failed and the page was not replaced (or, `damaged`, only partly)
  checked,      // --check or --diff: worked out in memory, nothing written
};

// What --check and --diff tell of a page that a run would change.
struct PageChange {
  bool changed = false;  // the transform's bytes differ from the page's
  text patch_name;       // when changed: the page's name in a patch (see patchName)
  std::string diff;      // --diff, when changed: the unified diff from the page to its new bytes
  std::vector<std::string> details;  // --check: lines under the name (headwriter --verbose)
};

struct PageRewrite {
  PageOutcome outcome = PageOutcome::missing;
  // refused, not_written: the line that says so, which the tool prints (headwriter after
  // "Take note: "): "NAME not rewritten, REASON", or notWrittenLine's.
  text problem;
  // Whether the transform's bytes differ from the page's: the page changed (written), or a run
  // would change it (checked), with what --check and --diff report of it.
  PageChange change;
  std::string bytes;      // the page as read (empty when it was not)
  std::string new_bytes;  // written or checked: the page as the transform made it

  bool failed() const {
    return outcome == PageOutcome::refused || outcome == PageOutcome::not_written;
  }
  // What the page file now holds, as far as this run knows.
  std::string& onDisk() { return outcome == PageOutcome::written ? new_bytes : bytes; }
};

// The step for the page at `path`, found without regard to letter case where it is not there as
// written (and then rewritten under the name it has), named `shown` in the problem's line.
// A run that writes (and not view_only) locks the page before reading it, holds the lock until it
// is replaced, and replaces it only while it is the file that was read; a page that the read
// refuses is never written, whatever the transform says.
PageRewrite rewritePage(const text& path, const text& shown, const RewriteOptions& options,
                        const PageTransform& transform);

// What --check (the page's name as a patch quotes it, then each detail line after two blanks) or
// --diff (the diff, byte for byte) prints of a changed page, on standard output; nothing for a
// page that a run would not change.
void printPageChange(const PageChange& change, RunMode mode);

// What a tool says of a file that it could not write: the name and " not written", with the
// system's reason after a colon when there is one; when the page changed after it was read
// (`failure.changed`), the name and " not rewritten, it changed during the run"; or, when a failed
// write in place left the file neither old nor new (`failure.damaged`, see save_bytes), the name
// and that it is damaged and must be restored.
text notWrittenLine(const text& name, const write_failure& failure);
