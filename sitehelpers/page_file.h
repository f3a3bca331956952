// Reading a page that a tool is going to rewrite, and what a tool says of one that a failed write
// damaged.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/files.h"
#include "runtime/text.h"

// What reading a page for its rewrite came to: the page read, no page by that name, or a page
// that is there but that this run may not rewrite.
enum class PageRead { read, missing, unreadable, holds_nul, locked, changed };

// Reads the page file at `path` into `bytes`. Anything but `read` when its lines would not write it
// back as it was, with the reason in `why_not` (but for `missing`): "it cannot be read" and the
// system's reason, or "it holds a NUL byte" (a loaded line ends at a NUL byte). `modified`, when
// given, receives the file's modification time in seconds since 1970 when the file could be read.
// With `lock`, the page is first locked (lock_page) for as long as `lock` lives, so that it is
// read and replaced by this run alone among the suite's, and it is read through its lock; it is
// then rewritten with save_locked_bytes. A page that another run held locked too long is still
// read, for its links, but `locked`, "it is locked by another run"; one that was no regular file
// when it was locked and is one by the time it is read is `changed`, "it changed during the
// run".
PageRead readPageForRewrite(const text& path, std::string& bytes, text* why_not,
                            int64_t* modified = nullptr, page_lock* lock = nullptr);

// What a tool says of a file that it could not write: the name and " not written", with the
// system's reason after a colon when there is one; when the page changed after it was read
// (`failure.changed`), the name and " not rewritten, it changed during the run"; or, when a failed
// write in place left the file neither old nor new (`failure.damaged`, see save_bytes), the name
// and that it is damaged and must be restored.
text notWrittenLine(const text& name, const write_failure& failure);
