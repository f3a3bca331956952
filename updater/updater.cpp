#include "updater/updater.h"

#include <string>

#include "sitehelpers/project.h"
#include "sitehelpers/standard_options.h"
#include "updater/block.h"
#include "updater/targets.h"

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

ExitStatus runUpdater(const std::vector<text>& given) {
  // --check and --diff may stand anywhere; every other argument that begins with "-" is refused.
  UpdateOptions options;
  std::vector<text> args;
  for (const text& argument : given) {
    if (argument.str() == "--check")
      options.mode = UpdateMode::check;
    else if (argument.str() == "--diff")
      options.mode = UpdateMode::diff;
    else
      args.push_back(argument);
  }
  if (holdsDashArgument(args)) {
    printUpdaterUsage();
    return kExitUsage;
  }
  UpdaterCommand command;
  if (!readCommand(args, command)) {
    printUpdaterUsage();
    return kExitDone;
  }
  Output output{text()};
  // Checking, standard output holds the names or the diff; the report's lines are messages.
  output.setToStandardError(options.mode != UpdateMode::write);
  const BlockTags tags = readTags(command.letter, output);
  const array targets = gatherTargets(command);
  // Without a target there is nothing to do, whatever the source holds.
  if (targets.size() == 0) {
    printUpdaterUsage();
    return kExitDone;
  }
  std::string block;
  // Without a usable source a run changes nothing; a check has failed to tell what it would do.
  if (!readSourceBlock(command.source, tags, output, block))
    return options.mode == UpdateMode::write ? kExitDone : kExitFailed;
  options.listed_from_folder = !command.from_list;
  const UpdateResult result = updateTargets(targets, tags, block, output, options);
  if (result.write_failed) return kExitFailed;
  return options.mode != UpdateMode::write && result.updated > 0 ? kExitChanges : kExitDone;
}
