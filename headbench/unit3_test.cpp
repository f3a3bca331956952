// The manual window, opened from the main window's "Help" menu.
#include "windowtest.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Opens the manual from the menu, types `typed` into it and closes it; yields the text shown.
QString showManual(MainWindowRig& rig, const QString& typed = {}) {
  QString shown;
  whenModalShown([&](QWidget* manual) {
    QCOMPARE(manual->windowTitle(), QString("Help"));
    QCOMPARE(manual->size(), QSize(540, 374));
    auto* memo = component<QPlainTextEdit>(manual, "Memo1");
    shown = memo->toPlainText();
    QTest::keyClicks(memo, typed);
    QTest::mouseClick(component<QPushButton>(manual, "Button1"), Qt::LeftButton);
  });
  rig.trigger("Manual1");
  return shown;
}

}  // namespace

class ManualWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void missingManualShowsItsPath();
  void manualIsShownLineByLine();
  void emptyManualGivesAnEmptyWindow();
  void changesAreGoneAtTheNextShowing();
};

void ManualWindowTest::missingManualShowsItsPath() {
  MainWindowRig rig;
  QCOMPARE(showManual(rig), rig.programDir() + "headwriter.txt not found");
}

void ManualWindowTest::manualIsShownLineByLine() {
  MainWindowRig rig;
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
  QCOMPARE(readBytes(rig.files.manual), QByteArray("text\n"));
}

QTEST_MAIN(ManualWindowTest)
#include "unit3_test.moc"
