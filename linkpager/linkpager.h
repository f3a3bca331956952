// The link-list maker: lists the pages of one directory (not its subdirectories) and writes a
// file with one opening link tag per page, for the user to finish by hand.
//
// A page is a file whose extension, in lower case, is one of the ten page types of the report
// tool; the pages' contents are never read. The list file is written under its name as given,
// but never through a symbolic link that leads out of the site's root (the nearest folder at or
// above the directory that holds ".git"). Exit status (see exit_status.h) kExitDone, also after
// the usage text for a wrong number of arguments; kExitUsage after the usage text for an argument
// that begins with "-", when no directory is read and no file written; kExitFailed when the
// list file cannot be written.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "runtime/array.h"
#include "runtime/text.h"
#include "sitehelpers/exit_status.h"
#include "sitehelpers/output.h"

// The link lines of a scan and the number of pages found.
struct LinkList {
  array lines;
  double count = 0;
};

// The lines of the usage text, on `to`.
void printLinkpagerUsage(std::FILE* to = stdout);

// Adds to `list` one line `<a href="path">` for every page of `directory`, in the order of the
// directory listing, printing each page's path. A double quote or a line break in the path is
// written in the line as a character reference (&quot;, &#10;, &#13;). Subdirectories are skipped,
// whatever their names. False, with nothing added, when `directory` is no folder or cannot be
// listed.
bool scanDirectory(const text& directory, LinkList& list, Output& output);

// What linkpager's command line asks for.
struct LinkpagerOptions {
  text directory;      // the folder to list: the one given, or the current one
  text list_name;      // the file to write
  bool usage = false;  // no argument or more than two: the usage text, status 0
};

// Reads the command line (the program first): a directory and a list name, or a list name alone.
// False, with the message in *err, when an argument begins as an option.
bool parseLinkpagerOptions(const std::vector<text>& args, LinkpagerOptions* options,
                           std::string* err);

// One run; returns the exit status.
ExitStatus runLinkpager(const LinkpagerOptions& options);
