#include "headbench/toolcommand.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QFileInfo>

namespace {

struct GeneratorCase {
  const char* depth;
  bool metas, links, force, view;
  const char* options;
};

TEST(ToolCommand, GeneratorOptionsInTheirOrder) {
  const GeneratorCase cases[] = {
      {"0", true, true, false, false, " -r0"},
      {"", true, true, false, false, " -r0"},  // an empty depth box
      {"12", true, false, false, false, " -r12"},
      {"2", false, false, false, false, " -r2 -q"},
      {"1", false, true, false, false, " -r1"},
      {"3", false, false, true, true, " -r3 -q -f -v"},
      {"x", true, true, false, true, " -rx -v"},  // the depth is taken as typed
  };
  // The -q option needs both displays off: with links alone, depth 1 gives just " -r1". The
  // options text doubles as the label of a failing row.
  for (const auto& c : cases) {
    EXPECT_EQ(generatorOptions(c.depth, c.metas, c.links, c.force, c.view), c.options) << c.options;
  }
}

TEST(ToolCommand, ReportOptions) {
  EXPECT_EQ(reportOptions(true, true), "");
  EXPECT_EQ(reportOptions(false, false), "");
  EXPECT_EQ(reportOptions(true, false), " -m");
  EXPECT_EQ(reportOptions(false, true), " -l");
}

TEST(ToolCommand, TextAndArgumentsOfARun) {
  const ToolCommand command =
      buildToolCommand("/opt/tools/headwriter", " -r2 -q -f -v", "/site/my page.html");
  // The shown text has two blanks between -g and the quoted page; the argument list has none.
  EXPECT_EQ(command.text, "\"/opt/tools/headwriter\" -r2 -q -f -v -g  \"/site/my page.html\"");
  EXPECT_EQ(command.program, "/opt/tools/headwriter");
  // Six arguments after the program; the page stays whole.
  EXPECT_EQ(command.arguments, (QStringList{"-r2", "-q", "-f", "-v", "-g", "/site/my page.html"}));
}

TEST(ToolCommand, PageIsPassedUnchanged) {
  const ToolCommand command = buildToolCommand("/t/headreader", "", "a \"quoted\" -m.html");
  // Quotes inside the page are not escaped in the text, so it serves for display; the tool gets
  // the arguments.
  EXPECT_EQ(command.text, "\"/t/headreader\" -g  \"a \"quoted\" -m.html\"");
  EXPECT_EQ(command.arguments, (QStringList{"-g", "a \"quoted\" -m.html"}));
}

TEST(ToolCommand, ProgramFilesLieBesideTheProgramAndLogsAtHome) {
  const QByteArray savedHome = qgetenv("HOME");
  qputenv("HOME", "/home/ann");
  const ProgramFiles files = ProgramFiles::at("/opt/suite/");
  // HOME is read while at() runs, so it can be put back before the checks.
  qputenv("HOME", savedHome);
  EXPECT_EQ(files.generator, "/opt/suite/headwriter");
  EXPECT_EQ(files.report, "/opt/suite/headreader");
  EXPECT_EQ(files.manual, "/opt/suite/headwriter.txt");
  EXPECT_EQ(files.settings, "/opt/suite/headwriter.ini");
  EXPECT_EQ(files.generatorLog, "/home/ann/.headwriter.log");
  EXPECT_EQ(files.reportLog, "/home/ann/.headreader.log");
}

TEST(ToolCommand, ThisProgramsFilesLieInTheRealFolderOfTheExecutable) {
  // QCoreApplication keeps references to argc and argv, so both must outlive it.
  int argc = 1;
  char name[] = "toolcommand_test";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  // The section up to -2 drops the file name: "/opt/suite/test" gives "/opt/suite".
  const QString folder = QFileInfo("/proc/self/exe").canonicalFilePath().section('/', 0, -2);
  EXPECT_EQ(ProgramFiles::ofThisProgram().generator, folder + "/headwriter");
}

struct NoteCase {
  const char* name;
  int status;
  // No value means that there was no log; an empty list is a log without lines. The notes differ.
  std::optional<QStringList> log;
  const char* note;
};

TEST(ToolCommand, FailedRunNoteSaysWhereToLook) {
  const NoteCase cases[] = {
      {"no note in the log", 1, QStringList{"usage: headwriter [options] page "},
       "headwriter ended with status 1: see the log below"},
      {"one note", 2, QStringList{"a ", "Take note: a.html not written ", "b "},
       "headwriter ended with status 2: see the line below that begins with \"Take note\""},
      {"several notes", 2,
       QStringList{"Take note: a.html not written ", "x ", "Take note: b.html not found "},
       "headwriter ended with status 2: see the 2 lines below that begin with \"Take note\""},
      {"a note inside a line does not count", 2, QStringList{"DESCRIPTION : Take note: no "},
       "headwriter ended with status 2: see the log below"},
      {"no log", 2, std::nullopt, "headwriter ended with status 2 and left no log"},
      {"an empty log", 2, QStringList{}, "headwriter ended with status 2: see the log below"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(failedRunNote("/opt/suite/headwriter", c.status, c.log), c.note) << c.name;
}

}  // namespace
