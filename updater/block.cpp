#include "updater/block.h"

#include <cassert>
#include <string>
#include <string_view>

#include "runtime/files.h"
#include "runtime/platform.h"
#include "sitehelpers/page_rewrite.h"
#include "sitehelpers/standard_options.h"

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

// Why a target was left as it is: no tags to replace between, no bytes, or no bytes and a read
// that may not rewrite it.
enum class Left { no_tags, empty, empty_refused };

// A target with `block` in place of its own.
PageEdit withBlock(const PageText& page, const BlockTags& tags, std::string_view block,
                   Left& left) {
  if (page.bytes.empty()) {
    left = page.read == PageRead::read ? Left::empty : Left::empty_refused;
    return PageEdit::leave();
  }
  if (page.read != PageRead::read) return PageEdit::refuse(page.why_not);
  std::string edited(page.bytes);
  if (!replaceBlock(edited, tags, block)) {
    left = Left::no_tags;
    return PageEdit::leave();
  }
  return PageEdit::rewrite(std::move(edited));
}

// Prints what became of the target `name`, shown as `shown`, and counts it in `result`.
void reportTarget(const PageRewrite& target, Left left, const text& name, const text& shown,
                  const UpdateOptions& options, Output& output, UpdateResult& result) {
  switch (target.outcome) {
    case PageOutcome::missing:
      output.print(shown + " no found");
      return;
    case PageOutcome::left:
      if (left == Left::no_tags) {
        output.print("nothing to replace in " + shown + ", skipped");
        return;
      }
      output.print(shown + " target empty");
      // A target that is there and could not be read is a failure, not an empty page, but for a
      // folder named like a page met while listing a folder.
      if (left == Left::empty_refused &&
          !(options.listed_from_directory &&
            file_kind(existing_name(name.chars()).chars()).str() == "dir"))
        result.write_failed = true;
      return;
    case PageOutcome::refused:
    case PageOutcome::not_written:
      output.print(target.problem);
      result.write_failed = true;
      return;
    case PageOutcome::written:
      output.print(shown + " updated");
      result.updated += 1;
      return;
    case PageOutcome::checked:
      printPageChange(target.change, options.mode);
      result.updated += target.change.changed;
      return;
  }
}

}  // namespace

UpdateResult updateTargets(const array& targets, const BlockTags& tags, std::string_view block,
                           Output& output, const UpdateOptions& options) {
  assert(block.size() > 0);
  UpdateResult result;
  RewriteOptions step;
  step.mode = options.mode;
  // A patch names the targets from the current folder.
  if (options.mode != RunMode::write) step.patch_directory = current_dir();
  // After an interrupt, or once standard output is lost, no target is begun (the one under way has
  // ended).
  for (int32_t i = 0; i < targets.size() && !runMustStop(); ++i) {
    const text name = targets.value_at(i).to_text().trim();
    if (name.is_empty()) continue;
    const text shown = shown_path(name);
    Left left = Left::no_tags;
    const PageRewrite target = rewritePage(name, shown, step, [&](const PageText& page) {
      return withBlock(page, tags, block, left);
    });
    reportTarget(target, left, name, shown, options, output, result);
  }
  if (options.mode == RunMode::write) output.print(text(result.updated) + " files updated");
  return result;
}
