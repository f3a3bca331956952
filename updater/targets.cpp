/*
 * Turns the arguments into an UpdaterCommand, and from that command derives the tags and the list
 * of target names. readCommand has to run first, as the other steps use the letter, source and
 * target place it stores. missingTargetPlace belongs before gatherTargets, whose empty array does
 * not tell a missing folder from one without pages. Nothing is kept between calls.
 */
#include "updater/targets.h"

#include "runtime/files.h"
#include "sitehelpers/paths.h"
#include "sitehelpers/settings.h"

namespace {

// The character after the "#" of a letter option; empty for "#" alone.
text letterOf(const text& option) {
  // Further characters are ignored: "#bc" gives "b".
  return option.char_at(1);
}

bool beginsWith(const text& argument, char c) {
  return !argument.is_empty() && argument.view().front() == c;
}

// A target argument: "@" and a list name, or a directory.
void readTargetArgument(const text& argument, UpdaterCommand& command) {
  // A list leaves target_directory at the "." that readCommand set, so from_list decides which of
  // the two fields counts.
  if (beginsWith(argument, '@')) {
    command.from_list = true;
    command.list_name = text(argument.view().substr(1));
  } else {
    command.target_directory = argument;
  }
}

}  // namespace

bool readCommand(const std::vector<text>& args, UpdaterCommand& command) {
  if (args.empty() || args.size() > 3) return false;
  // Clears what an earlier call left. A refusal for the argument count leaves the command
  // untouched, one for the second of three arguments leaves it partly filled.
  command = UpdaterCommand();
  command.source = args[0];
  command.target_directory = ".";
  if (args.size() == 3) {
    if (!beginsWith(args[1], '#')) return false;
    command.letter = letterOf(args[1]);
    readTargetArgument(args[2], command);
  } else if (args.size() == 2) {
    if (beginsWith(args[1], '#'))
      command.letter = letterOf(args[1]);
    else
      readTargetArgument(args[1], command);
  }
  return true;
}

text withLetter(const text& start_tag, const text& letter) {
  text tag = start_tag;
  // Index 10 is the second "#" of "<!--#START#-->", so "b" gives "<!--#STARTb-->".
  tag.set_char(10, letter);
  return tag;
}

BlockTags readTags(const text& letter, Output& output) {
  BlockTags tags;
  const array settings =
      readSettings("updater.ini", output, SettingsSeparator::equalsOnly, {{"start", "end"}});
  if (settings.has_key("start")) tags.start = settings.get("start").to_text();
  if (settings.has_key("end")) tags.end = settings.get("end").to_text();
  // Written after the settings are applied, so the letter also goes into a start tag from the
  // file; the end tag is the same for every letter.
  tags.start = withLetter(tags.start, letter);
  return tags;
}

bool samePath(const text& a, const text& b) {
  if (a.length() != b.length()) return false;
  for (int32_t i = 0; i < a.length(); ++i) {
    const char x = a.view()[static_cast<size_t>(i)];
    const char y = b.view()[static_cast<size_t>(i)];
    if (x != y && !(isSeparator(x) && isSeparator(y))) return false;
  }
  return true;
}

array directoryTargets(const text& directory, const text& source) {
  array targets;
  if (!file_exists(directory.chars()) || file_kind(directory.chars()).str() != "dir")
    return targets;
  const dyn listing = dir_open(directory.chars());
  dir_rewind(listing);
  for (text entry = dir_next(listing); !entry.is_empty(); entry = dir_next(listing)) {
    if (entry.str() == "." || entry.str() == "..") continue;
    if (!isPageType(entry, updaterPageTypes(), false)) continue;
    // Bare names for "." let a source given as "menu.html" match its own entry; for "site" the
    // entry becomes "site/menu.html".
    const text name = directory.str() == "." ? entry : joinPath(directory, entry);
    if (samePath(name, source)) continue;
    targets.push(name);
  }
  dir_close(listing);
  return targets;
}

text missingTargetPlace(const UpdaterCommand& command) {
  if (command.from_list)
    return file_exists(command.list_name.chars()) ? text()
                                                  : "target list " + shown_path(command.list_name);
  const text& directory = command.target_directory;
  const bool there = file_exists(directory.chars()) && file_kind(directory.chars()).str() == "dir";
  return there ? text() : "target folder " + shown_path(directory);
}

array gatherTargets(const UpdaterCommand& command) {
  if (command.from_list) return load_lines(command.list_name.chars());
  return directoryTargets(command.target_directory, command.source);
}
