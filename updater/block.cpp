#include "updater/block.h"

#include <cassert>
#include <string>
#include <string_view>

#include "runtime/files.h"
#include "runtime/platform.h"
#include "sitehelpers/page_file.h"
#include "sitehelpers/paths.h"
#include "sitehelpers/standard_options.h"
#include "sitehelpers/unified_diff.h"

namespace {

bool endsWith(const text& line, std::string_view end) {
  return line.view().ends_with(end);
}

// The block as it goes in place of `old_end_line`: a last line without a line end gets the one
// the replaced end-tag line had ("\n", or "\r\n" unless the last line already ends with "\r").
array fittedBlock(const array& block, const text& old_end_line) {
  const int32_t last = block.size() - 1;
  const text& tail = block.value_at(last).as_text();
  if (endsWith(tail, "\n") || !endsWith(old_end_line, "\n")) return block;
  const bool crlf = endsWith(old_end_line, "\r\n") && !endsWith(tail, "\r");
  array fitted(block);
  fitted.value_at(last) = tail + (crlf ? "\r\n" : "\n");
  return fitted;
}

void printNothingToUpdate(const text& source, const BlockTags& tags, Output& output) {
  output.print("Nothing to update in " + shown_path(source));
  output.print("these tags are required both in source and targets:");
  output.print(tags.start + " (start of code to copy)");
  output.print(tags.end + " (end of code to copy)");
}

}  // namespace

int32_t tagLine(const array& lines, const text& tag) {
  for (int32_t i = 0; i < lines.size(); ++i)
    if (lines.value_at(i).to_text().find(tag) != -1) return i;
  return -1;
}

bool replaceBlock(array& lines, const BlockTags& tags, const array& block) {
  assert(block.size() > 0);
  const int32_t ts = tagLine(lines, tags.start);
  const int32_t te = tagLine(lines, tags.end);
  if (ts == -1 || te == -1 || te < ts) return false;
  const text old_end_line = lines.value_at(te).to_text();
  lines.replace_range(ts, te, fittedBlock(block, old_end_line), true);
  return true;
}

bool readSourceBlock(const text& source, const BlockTags& tags, Output& output, array& block) {
  if (!file_exists(source.chars())) {
    output.print(shown_path(source) + " not found");
    return false;
  }
  const array lines = load_lines(source.chars());
  if (lines.size() == 0) {
    output.print(shown_path(source) + " source empty");
    return false;
  }
  const int32_t s = tagLine(lines, tags.start);
  const int32_t e = tagLine(lines, tags.end);
  // An end tag above the start tag would give an empty block, which would only delete lines.
  if (s == -1 || e == -1 || e < s) {
    printNothingToUpdate(source, tags, output);
    return false;
  }
  block = lines.slice(s, e, true);
  return true;
}

namespace {

// What --check or --diff prints of a target whose block was replaced in memory: its name, or
// the diff from `before` to `after`, when they differ. Whether they do.
bool reportChange(const text& name, std::string_view before, const std::string& after,
                  UpdateMode mode) {
  if (before == after) return false;
  const text patch_name = patchName(name, current_dir());
  if (mode == UpdateMode::check) {
    platform::write_standard(platform::console_stream::output, patch_name.str() + "\n");
  } else {
    platform::write_standard(platform::console_stream::output,
                             unifiedDiff(patch_name.view(), before, after), true);
  }
  return true;
}

}  // namespace

UpdateResult updateTargets(const array& targets, const BlockTags& tags, const array& block,
                           Output& output, const UpdateOptions& options) {
  assert(block.size() > 0);
  UpdateResult result;
  // After an interrupt, or once standard output is lost, no target is begun (the one under way has
  // ended).
  for (int32_t i = 0; i < targets.size() && !runMustStop(); ++i) {
    const text name = targets.value_at(i).to_text().trim();
    if (name.is_empty()) continue;
    const text shown = shown_path(name);
    // A target found without regard to letter case is rewritten under the name it has.
    const text disk_name = existing_name(name.chars());
    std::string bytes;
    text refusal;
    // The target's lock is held until it is replaced, at the end of this turn of the loop.
    page_lock lock;
    const PageRead read = readPageForRewrite(disk_name, bytes, &refusal, nullptr,
                                             options.mode == UpdateMode::write ? &lock : nullptr);
    if (read == PageRead::missing) {
      output.print(shown + " no found");
      continue;
    }
    const bool rewritable = read == PageRead::read;
    array lines = lines_from_bytes(bytes);
    if (lines.size() == 0) {
      output.print(shown + " target empty");
      // A target that is there and could not be read is a failure, not an empty page, but for a
      // folder named like a page met while listing a folder.
      if (!rewritable &&
          !(options.listed_from_folder && file_kind(disk_name.chars()).str() == "dir"))
        result.write_failed = true;
      continue;
    }
    if (!rewritable) {
      output.print(shown + " not rewritten, " + refusal);
      result.write_failed = true;
      continue;
    }
    if (!replaceBlock(lines, tags, block)) {
      output.print("nothing to replace in " + shown + ", skipped");
      continue;
    }
    if (options.mode != UpdateMode::write) {
      if (reportChange(disk_name, bytes, lines.join("").str(), options.mode)) result.updated += 1;
      continue;
    }
    write_failure failure;
    if (!lines.save(disk_name.chars(), &failure)) {
      output.print(notWrittenLine(shown, failure));
      result.write_failed = true;
      continue;
    }
    output.print(shown + " updated");
    result.updated += 1;
  }
  if (options.mode == UpdateMode::write) output.print(text(result.updated) + " files updated");
  return result;
}
