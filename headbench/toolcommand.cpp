#include "toolcommand.h"

ProgramFiles ProgramFiles::at(const QString& programDirectory, const QString& homeDirectory) {
  return {
      .generator = programDirectory + "headwriter",
      .report = programDirectory + "headreader",
      .manual = programDirectory + "headwriter.txt",
      .settings = programDirectory + "headwriter.ini",
      .generatorLog = homeDirectory + "/.headwriter.log",
      .reportLog = homeDirectory + "/.headreader.log",
  };
}

QString generatorOptions(const QString& depth, bool showMetas, bool showLinks, bool forceUpdate,
                         bool viewOnly) {
  QString options = " -r" + (depth.isEmpty() ? QStringLiteral("0") : depth);
  if (!showMetas && !showLinks) options += " -q";
  if (forceUpdate) options += " -f";
  if (viewOnly) options += " -v";
  return options;
}

QString reportOptions(bool showMetas, bool showLinks) {
  if (showMetas && !showLinks) return " -m";
  if (showLinks && !showMetas) return " -l";
  return {};
}

QString quotedProgram(const QString& program) {
  return '"' + program + '"';
}

ToolCommand buildToolCommand(const QString& program, const QString& options, const QString& page) {
  QStringList arguments = options.split(' ', Qt::SkipEmptyParts);
  arguments << "-g" << page;
  return {program, arguments, quotedProgram(program) + options + " -g " + " \"" + page + '"'};
}
