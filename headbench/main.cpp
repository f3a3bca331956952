// headbench: the windowed front end that runs headwriter and headreader on a web page.
#include "dialogs.h"
#include "headbench/project.h"
#include "ini.h"
#include "toolcommand.h"
#include "unit1.h"

#include <QApplication>
#include <QMessageBox>
#include <exception>

int main(int argc, char* argv[]) {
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
