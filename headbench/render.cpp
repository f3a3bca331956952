// headbench_render: shows the main window of headbench, types a page name, presses the given
// buttons one after the other with the real tools beside this program, waiting for each run to
// end, and saves a picture of the window.
// Usage: headbench_render [--maximised] page picture.png button...
//   (with QT_QPA_PLATFORM=offscreen no display is needed; a button is named as in the window,
//   such as ButtonReport or ButtonGenerate)
#include "headbench/dialogs.h"
#include "headbench/ini.h"
#include "headbench/project.h"
#include "headbench/toolcommand.h"
#include "headbench/unit1.h"

#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTextStream>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QTextStream err(stderr);
  QStringList arguments = app.arguments().mid(1);
  const bool maximised = !arguments.isEmpty() && arguments.first() == "--maximised";
  if (maximised) arguments.removeFirst();
  if (arguments.size() < 3) {
    err << "usage: headbench_render [--maximised] page picture.png button...\n";
    return 1;
  }
  const QString page = arguments.takeFirst();
  const QString picture = arguments.takeFirst();

  const ProgramFiles files = ProgramFiles::ofThisProgram();
  Ini inifile(files.settings);
  inifile.load();
  Project TutorProject("untitled");
  StandardDialogs dialogs;
  TForm1 window(files, inifile, TutorProject, dialogs);
  if (maximised)
    window.showMaximized();
  else
    window.show();

  window.findChild<QLineEdit*>("Edit")->setText(page);
  for (const QString& name : arguments) {
    auto* button = window.findChild<QPushButton*>(name);
    if (!button) {
      err << "no button " << name << '\n';
      return 1;
    }
    QEventLoop loop;
    QObject::connect(&window, &TForm1::toolFinished, &loop, &QEventLoop::quit);
    button->click();
    if (window.isRunning()) loop.exec();
  }
  QApplication::processEvents();

  if (!window.grab().save(picture)) {
    err << "cannot write " << picture << '\n';
    return 1;
  }
  return 0;
}
