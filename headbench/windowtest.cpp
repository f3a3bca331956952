#include "windowtest.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolTip>

QStringList shownLines(const QListWidget* list) {
  QStringList lines;
  for (int row = 0; row < list->count(); ++row) lines.append(list->item(row)->text());
  return lines;
}

void whenModalShown(std::function<void(QWidget*)> handle) {
  QTimer::singleShot(0, [handle = std::move(handle)] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      handle(modal);
      modal->close();  // a handler that failed half-way must not leave the test waiting
    } else
      whenModalShown(handle);
  });
}

namespace {

// Sets HOME to `home` and yields what it was.
QByteArray swapHome(const QString& home) {
  QByteArray saved = qgetenv("HOME");
  qputenv("HOME", QFile::encodeName(home));
  return saved;
}

}  // namespace

QString hintAt(QWidget* widget, const QPoint& position) {
  QToolTip::hideText();
  QHelpEvent event(QEvent::ToolTip, position, widget->mapToGlobal(position));
  QApplication::sendEvent(widget, &event);
  return QToolTip::isVisible() ? QToolTip::text() : QString();
}

MainWindowRig::MainWindowRig()
    : savedHome(swapHome(home.path())),
      files(ProgramFiles::at(program.path() + '/')),
      inifile(files.settings) {
  window = std::make_unique<TForm1>(files, inifile, TutorProject, dialogs);
  window->show();
}

MainWindowRig::~MainWindowRig() {
  window.reset();
  qputenv("HOME", savedHome);
}

void MainWindowRig::typePage(const QString& page) {
  auto* edit = component<QLineEdit>(window.get(), "Edit");
  edit->clear();
  QTest::keyClicks(edit, page);
}

void MainWindowRig::click(const char* button) {
  QTest::mouseClick(component<QPushButton>(window.get(), button), Qt::LeftButton);
}

void MainWindowRig::runAndWait(const char* button) {
  QSignalSpy finished(window.get(), &TForm1::toolFinished);
  click(button);
  if (window->isRunning()) QVERIFY(finished.wait(60000));
}

void MainWindowRig::trigger(const char* action) {
  component<QAction>(window.get(), action)->trigger();
}

QStringList MainWindowRig::results() const {
  return shownLines(component<QListWidget>(window.get(), "ListBox1"));
}
