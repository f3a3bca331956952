// headbench: the windowed front end that runs headwriter and headreader on a web page.
#include "headbench/dialogs.h"
#include "headbench/ini.h"
#include "headbench/project.h"
#include "headbench/toolcommand.h"
#include "headbench/unit1.h"
#include "runtime/platform.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <exception>
#include <string_view>

namespace {

// --help and --version, answered before Qt starts, so that they work where there is no display
// (a server, a CI job). True when one was answered.
bool answerStandardOption(int argc, char* argv[]) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help") {
      std::puts(
          "Headbench 1.7 - http://headwriter.example.org/\n"
          "A desktop window that runs headwriter and headreader on a web page\n"
          "and shows their results.\n"
          "usage:  headbench");
      return true;
    }
    if (argument == "--version") {
      std::puts("Headbench 1.7");
      return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (answerStandardOption(argc, argv)) return 0;
  // Before Qt starts its threads; the files that headbench writes are replaced as the tools
  // replace theirs (see saveBytes).
  platform::init(platform::process_kind::window);
  QApplication app(argc, argv);
  try {
    const ProgramFiles files = ProgramFiles::ofThisProgram();
    // The two program-wide objects live until the program ends.
    Ini inifile(files.settings);
    Project TutorProject("untitled");
    inifile.load();  // a missing or unreadable settings file leaves the settings empty

    StandardDialogs dialogs;
    TForm1 Form1(files, inifile, TutorProject, dialogs);
    Form1.show();
    return app.exec();
  } catch (const std::exception& error) {
    QMessageBox::critical(nullptr, "Headwriter", QString::fromLocal8Bit(error.what()));
    return 0;
  }
}
