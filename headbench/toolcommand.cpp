#include "headbench/toolcommand.h"

#include "runtime/files.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cassert>

namespace {

// The tools' own rule for their fixed log, so that headbench reads the file that they wrote.
QString fixedLog(const char* program) {
  return QFile::decodeName(QByteArray::fromStdString(log_file_path(program).str()));
}

}  // namespace

ProgramFiles ProgramFiles::at(const QString& programDirectory) {
  assert(programDirectory.endsWith('/'));
  return {
      .generator = programDirectory + "headwriter",
      .report = programDirectory + "headreader",
      .manual = programDirectory + "headwriter.txt",
      .settings = programDirectory + "headwriter.ini",
      .generatorLog = fixedLog("headwriter"),
      .reportLog = fixedLog("headreader"),
  };
}

ProgramFiles ProgramFiles::ofThisProgram() {
  assert(QCoreApplication::instance() != nullptr);
  // canonicalPath resolves symbolic links in the directory part as well as the program's own.
  return at(QFileInfo(QCoreApplication::applicationFilePath()).canonicalPath() + '/');
}

QString generatorOptions(const QString& depth, bool showMetas, bool showLinks, bool forceUpdate,
                         bool viewOnly) {
  // An empty depth counts as 0. Depth "2" with all four flags set gives " -r2 -f -v".
  QString options = " -r" + (depth.isEmpty() ? QStringLiteral("0") : depth);
  // Added only when neither kind is to be shown; choosing just one of them changes nothing here.
  if (!showMetas && !showLinks) options += " -q";
  if (forceUpdate) options += " -f";
  if (viewOnly) options += " -v";
  return options;
}

// Choosing both gives no option, and so does choosing neither.
QString reportOptions(bool showMetas, bool showLinks) {
  if (showMetas && !showLinks) return " -m";
  if (showLinks && !showMetas) return " -l";
  return {};
}

QString quotedProgram(const QString& program) {
  return '"' + program + '"';
}

ToolCommand buildToolCommand(const QString& program, const QString& options, const QString& page) {
  // Skipping empty parts keeps the leading blank from becoming an empty argument: " -r0 -q" gives
  // "-r0" and "-q". The page is added after the split, so blanks in it do not break it up.
  QStringList arguments = options.split(' ', Qt::SkipEmptyParts);
  arguments << "-g" << page;
  // The quotes belong to the text form only; the argument list holds the page without them.
  return {program, arguments, quotedProgram(program) + options + " -g " + " \"" + page + '"'};
}

QString failedRunNote(const QString& program, int status, const std::optional<QStringList>& log) {
  const QString ended =
      QFileInfo(program).fileName() + " ended with status " + QString::number(status);
  if (!log) return ended + " and left no log";
  // Only lines that start with the phrase count, and the number picks the wording: none, one, or
  // several with the count given.
  const auto notes = std::count_if(
      log->begin(), log->end(), [](const QString& line) { return line.startsWith("Take note"); });
  if (notes == 0) return ended + ": see the log below";
  if (notes == 1) return ended + ": see the line below that begins with \"Take note\"";
  return ended + ": see the " + QString::number(notes) +
         " lines below that begin with \"Take note\"";
}
