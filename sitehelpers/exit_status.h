// The exit statuses of the four console programs: one meaning for each number, whichever program
// ends with it.
#pragma once

enum ExitStatus : int {
  // The run is done, and after --help or --version. updater and linkpager end with it after the
  // usage text for a wrong number of arguments too.
  kExitDone = 0,
  // The usage text was printed, on standard error, for a command line that the program refuses,
  // before anything was read or written: headwriter for no argument or more than six, headreader
  // for no argument or a bad option, any of the four for a mistyped option (one that begins with
  // "--" and is not theirs, or an argument of more than two characters that begins as an option
  // and is none of the spellings it reads), updater and linkpager for any argument that begins as
  // an option.
  kExitUsage = 1,
  // headwriter --check and --diff, updater --check and --diff: some page would change;
  // headreader --check: some local link leads to no page.
  kExitChanges = 1,
  // A page, target, list or log file could not be written (the run went on with the rest), or
  // the run could not do what it was asked: its start page or its folder is not there, updater's
  // source gives no block or its target folder or list is not there, or standard output was lost.
  kExitFailed = 2,
};
