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

// The block as it goes in place of `old_end_line`: a last line without a line end gets the one
// the replaced end-tag line had ("\n", or "\r\n" unless the last line already ends with "\r").
std::string fittedBlock(std::string_view block, std::string_view old_end_line) {
  std::string fitted(block);
  if (block.ends_with('\n') || !old_end_line.ends_with('\n')) return fitted;
  fitted += old_end_line.ends_with("\r\n") && !block.ends_with('\r') ? "\r\n" : "\n";
  return fitted;
}

void printNothingToUpdate(const text& source, const BlockTags& tags, Output& output) {
  output.print("Nothing to update in " + shown_path(source));
  output.print("these tags are required both in source and targets:");
  output.print(tags.start + " (start of code to copy)");
  output.print(tags.end + " (end of code to copy)");
}

}  // namespace

std::optional<std::string_view> tagLine(std::string_view bytes, const text& tag) {
  line_reader lines(bytes);
  for (std::string_view line; lines.next(line);)
    if (line.find(tag.view()) != std::string_view::npos) return line;
  return std::nullopt;
}

bool replaceBlock(std::string& page, const BlockTags& tags, std::string_view block) {
  assert(!block.empty());
  assert(page.find('\0') == std::string::npos);
  const std::optional<std::string_view> ts = tagLine(page, tags.start);
  const std::optional<std::string_view> te = tagLine(page, tags.end);
  if (!ts || !te || te->data() < ts->data()) return false;
  const size_t from = static_cast<size_t>(ts->data() - page.data());
  const size_t to = static_cast<size_t>(te->data() + te->size() - page.data());
  page.replace(from, to - from, fittedBlock(block, *te));
  return true;
}

bool readSourceBlock(const text& source, const BlockTags& tags, Output& output,
                     std::string& block) {
  if (!file_exists(source.chars())) {
    output.print(shown_path(source) + " not found");
    return false;
  }
  const std::string bytes = load_bytes(source.chars());
  if (bytes.empty()) {
    output.print(shown_path(source) + " source empty");
    return false;
  }
  const std::optional<std::string_view> s = tagLine(bytes, tags.start);
  const std::optional<std::string_view> e = tagLine(bytes, tags.end);
  // An end tag above the start tag would give an empty block, which would only delete lines.
  if (!s || !e || e->data() < s->data()) {
    printNothingToUpdate(source, tags, output);
    return false;
  }
  // The lines from s to e, each as a line is taken (a NUL byte ends its piece).
  block.clear();
  line_reader lines(std::string_view(bytes).substr(static_cast<size_t>(s->data() - bytes.data())));
  for (std::string_view line; lines.next(line) && line.data() <= e->data();) block += line;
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
    writeShown(stdout, quotedName(patch_name.view()) + "\n");
  } else {
    const std::string diff = unifiedDiff(patch_name.view(), before, after);
    writeShown(stdout, diff, true);
  }
  return true;
}

}  // namespace

UpdateResult updateTargets(const array& targets, const BlockTags& tags, std::string_view block,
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
    if (bytes.empty()) {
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
    std::string page = bytes;
    if (!replaceBlock(page, tags, block)) {
      output.print("nothing to replace in " + shown + ", skipped");
      continue;
    }
    if (options.mode != UpdateMode::write) {
      if (reportChange(disk_name, bytes, page, options.mode)) result.updated += 1;
      continue;
    }
    write_failure failure;
    if (!save_locked_bytes(lock, page, &failure)) {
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
