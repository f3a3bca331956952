/*
 * Drives the main window and its dialogs from a test through synthetic events, then reads back
 * what is on show. Controls are found by object name, and an unknown name aborts the run.
 * MainWindowRig builds the window over temporary folders and puts HOME back at the end. Its
 * methods act on that window, while the free functions work on whatever widget they are given.
 */
#include "headbench/windowtest.h"

#include "headbench/formkit.h"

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

// Call this before the step that opens the modal window, since that step blocks in its own event
// loop, where the zero timer still fires. Each turn without a modal window schedules another try;
// one call serves one window.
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

QRect rectIn(const QWidget* widget, const QWidget* frame) {
  return QRect(widget->mapTo(frame, QPoint(0, 0)), widget->size());
}

void verifyShownWhole(const QWidget* window, const QList<const char*>& names) {
  QList<const QWidget*> controls;
  for (const char* name : names) controls.append(component<QWidget>(window, name));
  for (const QWidget* control : controls) {
    const QString name = control->objectName();
    QVERIFY2(control->isVisible(), qPrintable(name));
    QVERIFY2(window->rect().contains(rectIn(control, window)), qPrintable(name));
    // Being inside the window is not enough: a control at x 80 and 40 wide ends at 120, so a
    // parent 100 wide cuts it off even in a window 400 wide.
    QVERIFY2(control->parentWidget()->rect().contains(control->geometry()), qPrintable(name));
    const QSize needed = contentSize(control);
    QVERIFY2(control->width() >= needed.width() && control->height() >= needed.height(),
             qPrintable(QString("%1 is %2 x %3, needs %4 x %5")
                            .arg(name)
                            .arg(control->width())
                            .arg(control->height())
                            .arg(needed.width())
                            .arg(needed.height())));
    for (const QWidget* other : controls) {
      if (other == control || other->isAncestorOf(control) || control->isAncestorOf(other))
        continue;
      // Touching edges pass: 50 wide at x 0 covers 0 to 49, so a neighbour may start at 50.
      QVERIFY2(!rectIn(control, window).intersects(rectIn(other, window)),
               qPrintable(name + " overlaps " + other->objectName()));
    }
  }
}

QString hintAt(QWidget* widget, const QPoint& position) {
  QToolTip::hideText();
  QHelpEvent event(QEvent::ToolTip, position, widget->mapToGlobal(position));
  // Delivered synchronously, so the widget has handled the event before the tooltip is read, with
  // no hover delay.
  QApplication::sendEvent(widget, &event);
  return QToolTip::isVisible() ? QToolTip::text() : QString();
}

MainWindowRig::MainWindowRig(const QByteArray& settings)
    : savedHome(swapHome(home.path())),
      files(ProgramFiles::at(program.path() + '/')),
      inifile(files.settings) {
  if (!settings.isEmpty()) {
    // The settings object already exists by now, hence the explicit load after writing.
    writeBytes(files.settings, settings);
    inifile.load();
  }
  window = std::make_unique<TForm1>(files, inifile, TutorProject, dialogs);
  window->show();
}

MainWindowRig::~MainWindowRig() {
  // Destroyed here rather than with the members, so that the window is gone before HOME changes
  // back.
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
  // Listens before the click, so that an end signalled early is not lost.
  QSignalSpy finished(window.get(), &TForm1::toolFinished);
  click(button);
  // A tool no longer running would send no further signal, and the wait would use up its 60
  // seconds and fail.
  if (window->isRunning()) QVERIFY(finished.wait(60000));
}

void MainWindowRig::trigger(const char* action) {
  component<QAction>(window.get(), action)->trigger();
}

QStringList MainWindowRig::results() const {
  return shownLines(component<QListWidget>(window.get(), "ListBox1"));
}
