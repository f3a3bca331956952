// The manual window, opened from the main window's "Help" menu.
#include "headbench/windowtest.h"

#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocument>

namespace {

// Opens the manual from the menu, types `typed` into it and closes it; yields the text shown.
QString showManual(MainWindowRig& rig, const QString& typed = {}) {
  QString shown;
  // The handler is queued before the menu action runs, because trigger() returns only when the
  // modal window has closed. That also keeps the captured locals alive while the handler uses
  // them.
  whenModalShown([&](QWidget* manual) {
    QCOMPARE(manual->windowTitle(), QString("Help"));
    QCOMPARE(manual->size(), QSize(540, 374));
    auto* memo = component<QPlainTextEdit>(manual, "Memo1");
    // Read before typing, so the result is what the file gave and not what the test entered.
    shown = memo->toPlainText();
    QTest::keyClicks(memo, typed);
    QTest::mouseClick(component<QPushButton>(manual, "Button1"), Qt::LeftButton);
  });
  rig.trigger("Manual1");
  return shown;
}

}  // namespace

// Each test builds its own MainWindowRig, so a manual written by one test is not there for the
// next.
class ManualWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void missingManualShowsItsPath();
  void manualIsShownLineByLine();
  void emptyManualGivesAnEmptyWindow();
  void changesAreGoneAtTheNextShowing();
  void manualKeepsItsColumns();
};

void ManualWindowTest::missingManualShowsItsPath() {
  MainWindowRig rig;
  // No manual has been written into the rig's folder here, so the load fails and the full path is
  // shown.
  QCOMPARE(showManual(rig), rig.programDir() + "headwriter.txt not found");
}

void ManualWindowTest::manualIsShownLineByLine() {
  MainWindowRig rig;
  // The literal is split after the two bytes of the c with cedilla, since a hex escape would
  // otherwise take in the "a" that follows. Each line-end byte comes out as one blank: CR LF gives
  // two, LF one, and the unended last line none.
  writeBytes(rig.files.manual,
             "Headwriter\r\n\nUsage:\tsee below\nfran\xc3\xa7"
             "ais");
  QCOMPARE(showManual(rig),
           QString::fromUtf8("Headwriter  \n \nUsage:\tsee below \nfran\u00e7ais"));
}

void ManualWindowTest::emptyManualGivesAnEmptyWindow() {
  MainWindowRig rig;
  writeBytes(rig.files.manual, "");
  QCOMPARE(showManual(rig), QString());
}

void ManualWindowTest::changesAreGoneAtTheNextShowing() {
  MainWindowRig rig;
  writeBytes(rig.files.manual, "text\n");
  QCOMPARE(showManual(rig, "typed"), QString("text "));
  QCOMPARE(showManual(rig), QString("text "));
  // The bytes on disk are compared as well, since a rewritten file could still look the same on
  // screen.
  QCOMPARE(readBytes(rig.files.manual), QByteArray("text\n"));
}

void ManualWindowTest::manualKeepsItsColumns() {
  MainWindowRig rig;
  const QByteArray table =
      "-r<n>   depth of links, followed two levels down with -r2, "
      "and a line much longer than the window is wide\n"
      "-v      view only\n";
  writeBytes(rig.files.manual, table);
  // What the reader sees of a fixed-width font: every character takes the same room, the narrow
  // and the wide ones alike, so that the columns line up (whatever the font calls itself).
  const QString sample = "iWm. -|";
  QList<qreal> widths;
  bool wraps = true;
  whenModalShown([&](QWidget* manual) {
    auto* memo = component<QPlainTextEdit>(manual, "Memo1");
    const QFontMetricsF metrics(memo->font());
    for (QChar c : sample) widths.append(metrics.horizontalAdvance(c));
    wraps = memo->lineWrapMode() != QPlainTextEdit::NoWrap;
    // Each line of the file is one line on screen: the long one scrolls rather than wraps.
    QCOMPARE(memo->blockCount(), 2);
    QCOMPARE(memo->document()->lineCount(), 2);
    QVERIFY(memo->horizontalScrollBar()->maximum() > 0);
  });
  rig.trigger("Manual1");
  QCOMPARE(widths.size(), sample.size());
  // QCOMPARE of two numbers allows for rounding.
  for (qreal width : widths) QCOMPARE(width, widths.front());
  QVERIFY(!wraps);
}

QTEST_MAIN(ManualWindowTest)
#include "unit3_test.moc"
