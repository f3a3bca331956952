// The command lines with which headbench starts headwriter and headreader, the files that it
// uses, and what the result list says of a run that did not end well. Option texts are built as
// each option preceded by one blank.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The files that headbench uses, all fixed at start-up.
struct ProgramFiles {
  QString generator;     // headwriter beside headbench
  QString report;        // headreader beside headbench
  QString manual;        // "headwriter.txt" beside headbench
  QString settings;      // "headwriter.ini" beside headbench
  QString generatorLog;  // the fixed log of headwriter, where the tool itself puts it
  QString reportLog;     // the fixed log of headreader, where the tool itself puts it

  // The files beside the programs in `programDirectory`; the logs follow HOME as it is now.
  // REQUIRES: programDirectory ends with "/".
  static ProgramFiles at(const QString& programDirectory);

  // The files beside the running executable (its real path, symbolic links resolved).
  // REQUIRES: a QCoreApplication exists.
  static ProgramFiles ofThisProgram();
};

// The options of a headwriter run: the depth as typed (empty gives "0"), then -q when neither
// metas nor links are shown, -f and -v.
QString generatorOptions(const QString& depth, bool showMetas, bool showLinks, bool forceUpdate,
                         bool viewOnly);

// The options of a headreader run: -m for metas alone, -l for links alone, else none.
QString reportOptions(bool showMetas, bool showLinks);

// The program in double quotes, as it is shown in the result list.
QString quotedProgram(const QString& program);

// One run of a tool: what is started and what the result list shows of it.
struct ToolCommand {
  QString program;
  QStringList arguments;  // the words of the options, "-g", then the page as one argument
  QString text;           // the quoted program, the options, " -g ", then the page in quotes
};

ToolCommand buildToolCommand(const QString& program, const QString& options, const QString& page);

// The line that follows "Done" when the tool ended with a status other than 0: the tool's name,
// the status, and which lines of its log (as shown below the line; nothing when there was no log
// to show) to look at: the tools name each page that they could not write on a line of its own
// that begins with "Take note".
QString failedRunNote(const QString& program, int status, const std::optional<QStringList>& log);

// The line that follows "Cancelled" after a run of the generator that could change pages.
inline const QString kCancelledRewriteNote =
    QStringLiteral("Pages already processed were rewritten; the others were not");
