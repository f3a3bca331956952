// Block replacement: the lines from the start-tag line to the end-tag line of the model page are
// put in place of the same lines of every target, and each target is written back whole.
//
// Whole lines are copied byte for byte, each with its own line end (LF or CR LF). Every problem
// is one printed line; a target is written only when its block was really replaced.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/array.h"
#include "runtime/text.h"
#include "sitehelpers/output.h"
#include "sitehelpers/page_rewrite.h"
#include "updater/targets.h"

// The lines of a page as the updater takes them are the pieces that lines_from_bytes cuts: each
// with its line end, a line longer than 65,535 bytes in several pieces, a NUL byte ending its
// piece. They are views into the page's bytes, so that a page of millions of lines costs no more
// than its bytes.
//
// The first line of `bytes` holding `tag` anywhere (case-sensitive), as a view into `bytes`;
// nothing when no line holds it.
std::optional<std::string_view> tagLine(std::string_view bytes, const text& tag);

// Puts `block` in place of the lines of `page` from its start-tag line to its end-tag line. When
// the block's last line has no line end, it takes the one that the end-tag line had, so the line
// after the block is never glued onto it. False, with `page` unchanged, when a tag is missing or
// the end-tag line comes before the start-tag line. REQUIRES: `block` is not empty, and `page`
// holds no NUL byte (the page step refuses such a page).
bool replaceBlock(std::string& page, const BlockTags& tags, std::string_view block);

// The block of the model page `source`: its lines from the start-tag line to the end-tag line,
// both included. False, after printing why, when the source is missing, empty, lacks a tag or has
// its end-tag line before its start-tag line.
bool readSourceBlock(const text& source, const BlockTags& tags, Output& output, std::string& block);

// How the update of all targets went.
struct UpdateResult {
  int32_t updated = 0;        // targets written with the new block (or, checking, that would be)
  bool write_failed = false;  // some target could not be read or written
};

// How updateTargets goes about the targets.
struct UpdateOptions {
  // The targets are the pages of a folder, where a sub-folder may just have a page's name: one
  // is reported "target empty" but is no failure (a named one is).
  bool listed_from_directory = false;
  RunMode mode = RunMode::write;  // --check and --diff tell on standard output, writing nothing
};

// Puts `block` into every target, printing one line per target (an empty name is skipped
// silently) and then the count of updated files. Each target is read once and written once.
// Checking (--check, --diff), the lines "updated" and "files updated" are left out, and each
// target that a run would change is named on standard output, or its diff printed there.
// REQUIRES: `block` is not empty.
UpdateResult updateTargets(const array& targets, const BlockTags& tags, std::string_view block,
                           Output& output, const UpdateOptions& options = {});
