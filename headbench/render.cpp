// headbench_render: shows the main window of headbench, runs "Report" on a page with the real
// headreader beside this program, and saves a picture of the window.
// Usage: headbench_render page picture.png   (with QT_QPA_PLATFORM=offscreen, no display needed)
#include "dialogs.h"
#include "ini.h"
#include "project.h"
#include "toolcommand.h"
#include "unit1.h"

#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTextStream>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QTextStream err(stderr);
  const QStringList arguments = app.arguments();
  if (arguments.size() != 3) {
    err << "usage: headbench_render page picture.png\n";
    return 1;
  }
  const ProgramFiles files = ProgramFiles::ofThisProgram();
  Ini inifile(files.settings);
  Project TutorProject("untitled");
  StandardDialogs dialogs;
  TForm1 window(files, inifile, TutorProject, dialogs);
  window.show();

  window.findChild<QLineEdit*>("Edit")->setText(arguments[1]);
  QEventLoop loop;
  QObject::connect(&window, &TForm1::toolFinished, &loop, &QEventLoop::quit);
  window.findChild<QPushButton*>("ButtonReport")->click();
  if (window.isRunning()) loop.exec();

  if (!window.grab().save(arguments[2])) {
    err << "cannot write " << arguments[2] << '\n';
    return 1;
  }
  return 0;
}
