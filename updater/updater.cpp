#include "updater/updater.h"

#include <string>

#include "sitehelpers/output.h"
#include "sitehelpers/project.h"
#include "updater/block.h"

void printUpdaterUsage(std::FILE* to) {
  const text title = text(kUpdaterTitle) + " - " + kWebAddress;
  printUsageLines(to, {"", title.view(), "Replaces a part of code inside a list of files,",
                       "mainly intended to update a menu in all pages of a site.",
                       "Usage:", "   updater sourcefile", "   updater sourcefile #n",
                       "or updater sourcefile targetdir  (all htm/html/php files in dir updated)",
                       "or updater sourcefile @targetlist",
                       "--check or --diff: list or show what would change, change nothing", "",
                       "The code to replace is recognized according to tagstart and tagend.",
                       "A letter may be given as parameter (following #) to select a tagstart.",
                       "You have to put the tags into the model and each target document.",
                       "Alternate tags may be specified into updater.ini."});
}

bool parseUpdaterOptions(const std::vector<text>& args, UpdaterOptions* options, std::string* err) {
  array long_options;
  std::vector<text> rest;
  if (!splitLongOptions(args, kUpdaterLongOptions, long_options, rest, err) ||
      !refuseOptionArguments(rest, kUpdaterLongOptions, err))
    return false;
  *options = UpdaterOptions();
  if (long_options.has_key("--check")) options->mode = RunMode::check;
  if (long_options.has_key("--diff")) options->mode = RunMode::diff;
  options->usage = !readCommand(std::vector<text>(rest.begin() + 1, rest.end()), options->command);
  return true;
}

ExitStatus runUpdater(const UpdaterOptions& options) {
  if (options.usage) {
    printUpdaterUsage();
    return kExitDone;
  }
  const UpdaterCommand& command = options.command;
  Output output{text()};
  // Checking, standard output holds the names or the diff; the report's lines are messages.
  output.setToStandardError(options.mode != RunMode::write);
  const BlockTags tags = readTags(command.letter, output);
  // A folder or a list that is not there is named, before the source is looked at.
  const text missing = missingTargetPlace(command);
  if (!missing.is_empty()) {
    output.print(missing + " not found");
    return kExitFailed;
  }
  const array targets = gatherTargets(command);
  // Without a target there is nothing to do, whatever the source holds.
  if (targets.size() == 0) {
    printUpdaterUsage();
    return kExitDone;
  }
  std::string block;
  // Without a usable source a run changes nothing, and has failed to do what it was asked.
  if (!readSourceBlock(command.source, tags, output, block)) return kExitFailed;
  UpdateOptions update;
  update.mode = options.mode;
  update.listed_from_directory = !command.from_list;
  const UpdateResult result = updateTargets(targets, tags, block, output, update);
  if (result.write_failed) return kExitFailed;
  return options.mode != RunMode::write && result.updated > 0 ? kExitChanges : kExitDone;
}
