// The updater's command line, tags and targets: which page is the model, which tags mark the
// block in every page, and which pages receive the block.
//
// Nothing here writes a page. The settings file "updater.ini" is read from the current
// directory; the only message is the one for an empty settings file.
#pragma once

#include <vector>

#include "runtime/array.h"
#include "runtime/text.h"
#include "sitehelpers/output.h"

// What the command line asks for.
struct UpdaterCommand {
  text source;             // the model page
  text letter = "#";       // written into the start tag; empty leaves the tag as it is
  bool from_list = false;  // the targets come from the file list_name, not from a directory
  text list_name;          // file naming the targets, one per line
  text target_directory;   // directory whose pages are the targets; "." is the current one
};

// Reads the arguments that follow the program name into `command`. False when they fit none of
// the six forms: no argument, more than three, or three whose second does not begin with "#".
bool readCommand(const std::vector<text>& args, UpdaterCommand& command);

// The texts that mark the first and the last line of the block.
struct BlockTags {
  text start = "<!--#START#-->";
  text end = "<!--#END#-->";
};

// The start tag with `letter` at its eleventh character (appended when the tag is shorter); an
// empty letter leaves it unchanged.
text withLetter(const text& start_tag, const text& letter);

// The tags of this run: the defaults, or the keys "start" and "end" of "updater.ini" in the
// current directory (an empty settings file is reported through `output`), with the selection
// letter written into the start tag.
BlockTags readTags(const text& letter, Output& output);

// Whether two names are the same path as written: same length and, position by position, the
// same byte or a "/" against a "\". Case counts; "." and ".." parts are not resolved.
bool samePath(const text& a, const text& b);

// The pages of `directory` whose extension is one of the updater's eight page types (compared as
// written), in the order of the directory listing, without "." and ".." and without the one named
// like `source`. Subdirectories are not entered. A missing directory or a file gives none.
array directoryTargets(const text& directory, const text& source);

// What the command names as the place of its targets and is not there: "target list NAME" when
// the list file does not exist, "target folder NAME" when the folder does not exist or is no
// folder; empty when it is there.
text missingTargetPlace(const UpdaterCommand& command);

// The target names of the run: the lines of the list file (none when it cannot be read), or the
// pages of the target directory.
array gatherTargets(const UpdaterCommand& command);
