// The main window driven as a user would. The tools here are small shell scripts written into
// the temporary program folder: they record the arguments they receive and write a log, so each
// test controls exactly what the tool leaves behind.
#include "headbench/windowtest.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextDocumentFragment>
#include <algorithm>
#include <cmath>

namespace {

// Writes an executable shell script as the tool `name` of the rig's program folder.
void writeTool(const MainWindowRig& rig, const QString& name, const QByteArray& body) {
  // The name is joined on directly, so programDir() has to end with a slash; homeDir() does not,
  // which is why paths below it are written with a leading one.
  const QString path = rig.programDir() + name;
  // An existing tool of that name is replaced, so a test can call this again to change how the
  // tool behaves on its next run.
  writeBytes(path, "#!/bin/sh\n" + body);
  // The execute bit is added to whatever permissions the file already has. Without it the tool
  // would be found but could not be started, the state toolThatCannotStartIsReported sets up by
  // calling writeBytes alone.
  QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
}

// A tool that records its arguments, one per line, in $HOME/args and writes `log` as its log.
QByteArray recordingTool(const QByteArray& logName, const QByteArray& log) {
  // The quoted "$@" keeps an argument with spaces on one line, and the redirection covers the
  // whole loop, so each run replaces the args file. The log becomes a single-quoted printf format:
  // escapes such as \n are expanded by the shell's printf, and the text must hold no single quote
  // and no stray percent sign. An empty log still creates an empty file.
  return "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$HOME/args\"\n"
         "printf '" +
         log + "' > \"$HOME/" + logName + "\"\n";
}

// The contrast ratio of two colours, from 1 (none) to 21 (black on white).
double contrast(const QColor& a, const QColor& b) {
  // The three weights add up to 1, so black gives 0 and white gives 1.
  const auto luminance = [](const QColor& c) {
    const auto channel = [](double v) {
      // Undoes the sRGB gamma, because the weights apply to linear light. The channel value must
      // lie between 0 and 1, as redF() and its siblings return it.
      return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
  };
  const double la = luminance(a), lb = luminance(b);
  // Taking the larger value first makes the result independent of the argument order. The added
  // 0.05 keeps black from dividing by zero: black on white gives 1.05 / 0.05 = 21, and two equal
  // colours give 1.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The controls of the main window, each of which must always be seen whole.
const QList<const char*> kControls = {"Label1",         "Edit",      "Button2",   "ButtonReport",
                                      "ButtonGenerate", "Button3",   "GroupBox1", "ComboBox1",
                                      "Label2",         "Button1",   "CheckBox1", "CheckBox4",
                                      "CheckBox2",      "CheckBox3", "comboLang", "ListBox1"};

// Resizes the window and lets its layout follow.
void resizeWindow(QWidget* window, const QSize& size) {
  window->resize(size);
  // Delivers the resize and layout events still in the queue, so that the geometry read afterwards
  // is the new one.
  QCoreApplication::processEvents();
  // Forces any layout work still pending to happen now instead of at the next turn of the event
  // loop.
  window->layout()->activate();
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot with a twin ending in _data runs once for
// each row of that twin. Every test builds its own MainWindowRig, so settings, tools, logs and
// window state do not pass from one to the next. The usual course is to write a tool, type a page,
// press a button, wait for toolFinished and compare the lines of the result list: the command line
// first, then the outcome, then the log.
class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void showsItsComponents();
  void emptyPageAsksForOneAndStillStoresTheLanguage();
  void missingToolIsReported();
  void reportRunShowsCommandDoneAndLog();
  void optionsFollowTheBoxes_data();
  void optionsFollowTheBoxes();
  void logMissingOrEmpty();
  void toolThatCannotStartIsReported();
  void runCanBeCancelledAndDisablesTheWindow();
  void saveResultsWritesTheList();
  void pageOnlyAndClearAndBrowse();
  void aboutBoxOpensAndCloses();
  void createListShowsTheSameEditorEachTime();
  void longLinesAreShownWhole();
  void ctrlCCopiesTheSelectedLines();
  void layoutKeepsTheDesignAt640x460();
  void layoutGrowsWithTheWindow();
  void smallestWindowShowsEveryControl();
  void mnemonicsReachButtonsBoxesAndMenus_data();
  void mnemonicsReachButtonsBoxesAndMenus();
  void enterInThePageBoxGenerates();
  void dialogsOpenInThePageFolder_data();
  void dialogsOpenInThePageFolder();
  void languageBoxStartsWithTheStoredLanguage_data();
  void languageBoxStartsWithTheStoredLanguage();
  void settingsEditedMeanwhileAreKept();
  void failedRunIsToldRightAfterDone_data();
  void failedRunIsToldRightAfterDone();
  void cancelTellsWhetherPagesWereRewritten_data();
  void cancelTellsWhetherPagesWereRewritten();
  void cancelAsksTheToolToEndThenEndsIt();
  void closingTheWindowStopsTheTool();
};

void MainWindowTest::showsItsComponents() {
  MainWindowRig rig;
  TForm1* w = rig.window.get();
  QCOMPARE(w->windowTitle(), QString("Headwriter v 1.7"));
  QCOMPARE(w->size(), QSize(640, 460));

  // Captions carry their mnemonic: "&Report" shows as Report, with Alt+R as its key.
  const struct {
    const char* name;
    const char* caption;
    const char* hint;
  } buttons[] = {
      {"Button2", "&Browse", "Select a page"},
      {"ButtonReport", "&Report", "Report current meta-tags and links"},
      {"ButtonGenerate", "&Generate", "Create or update meta-tags"},
      {"Button3", "&Clear", "Clear results"},
      {"Button1", "&Page only", "Parse the page, ignore links"},
  };
  for (const auto& b : buttons) {
    auto* button = component<QPushButton>(w, b.name);
    QCOMPARE(button->text(), QString(b.caption));
    QCOMPARE(button->toolTip(), QString(b.hint));
  }
  QCOMPARE(component<QLabel>(w, "Label1")->text(), QString("&Web page :"));
  QCOMPARE(component<QLabel>(w, "Label2")->text(), QString("&Depth for links"));
  QCOMPARE(component<QGroupBox>(w, "GroupBox1")->title(), QString("Options"));
  QVERIFY(component<QLineEdit>(w, "Edit")->text().isEmpty());

  auto* depth = component<QComboBox>(w, "ComboBox1");
  QVERIFY(depth->isEditable());
  QCOMPARE(depth->currentText(), QString("0"));
  QStringList depths;
  // The entries are gathered into one list so that a single comparison covers their number, order
  // and text.
  for (int i = 0; i < depth->count(); ++i) depths << depth->itemText(i);
  QCOMPARE(depths, (QStringList{"0", "1", "2", "3", "4", "5"}));

  auto* language = component<QComboBox>(w, "comboLang");
  QVERIFY(language->isEditable());
  QCOMPARE(language->currentText(), QString("english"));
  // Other tests pick French by this position, with setCurrentIndex(1), so moving the entry would
  // break them as well.
  QCOMPARE(language->itemText(1), QString::fromUtf8("fran\u00e7ais"));
  QCOMPARE(language->toolTip(), QString("Define the \"language\" meta-tag"));

  const struct {
    const char* name;
    const char* caption;
    bool ticked;
  } boxes[] = {
      {"CheckBox1", "Display &metas", true},
      {"CheckBox4", "Display &links", true},
      {"CheckBox2", "Force &update", false},
      {"CheckBox3", "&View only, no change", false},
  };
  for (const auto& b : boxes) {
    auto* box = component<QCheckBox>(w, b.name);
    QCOMPARE(box->text(), QString(b.caption));
    QCOMPARE(box->isChecked(), b.ticked);
  }

  auto* list = component<QListWidget>(w, "ListBox1");
  QCOMPARE(list->count(), 0);
  QCOMPARE(list->toolTip(), QString("Dipslay of meta-tags and links"));
  QCOMPARE(list->selectionMode(), QAbstractItemView::ExtendedSelection);  // to copy lines

  // The menu bar is flattened into one list, with the entries of a menu indented by two spaces
  // below its title. Every top-level action must own a menu here, and a separator would show up as
  // a line of two spaces.
  QStringList menus;
  for (QAction* menu : w->menuBar()->actions()) {
    menus << menu->text();
    for (QAction* item : menu->menu()->actions()) menus << "  " + item->text();
  }
  QCOMPARE(menus, (QStringList{"&File", "  &Browse web pages", "  &Create list", "  &Save results",
                               "  E&xit", "&Help", "  &Manual", "  &About"}));
  QVERIFY(!component<QProgressBar>(w, "busyIndicator")->isVisible());
}

void MainWindowTest::emptyPageAsksForOneAndStillStoresTheLanguage() {
  MainWindowRig rig;
  writeBytes(rig.files.settings, "author = Ann\n");
  // The settings are read again because the file was written after the rig had been built.
  rig.inifile.load();
  auto* language = component<QComboBox>(rig.window.get(), "comboLang");
  language->setCurrentIndex(1);

  rig.click("ButtonGenerate");
  QCOMPARE(rig.results(), QStringList{"Type a filename, please..."});
  // The literal is split after \xa7 because a hex escape takes every hex digit that follows and
  // would swallow the "a" of "ais". The expected text also shows that "author = Ann" is written
  // back without the spaces round its equals sign.
  QCOMPARE(readBytes(rig.files.settings), QByteArray("author=Ann\nlanguage=fran\xc3\xa7"
                                                     "ais\n"));

  // This text is a marker: any storing of the language would add a line to it, so finding it
  // unchanged proves that nothing was saved.
  writeBytes(rig.files.settings, "untouched\n");
  rig.click("ButtonReport");  // the report stores no language
  QCOMPARE(rig.results(), QStringList{"Type a filename, please..."});
  QCOMPARE(readBytes(rig.files.settings), QByteArray("untouched\n"));
}

void MainWindowTest::missingToolIsReported() {
  MainWindowRig rig;
  // A page has to be typed first, since an empty page box is reported before the tool is looked
  // for. The page itself does not exist, and the run does not depend on that.
  rig.typePage("/site/index.html");
  // A plain click is enough here: no process starts, so the message is in the list as soon as the
  // click returns.
  rig.click("ButtonGenerate");
  QCOMPARE(rig.results(), QStringList{"Error, \"" + rig.programDir() + "headwriter\" not found"});
  rig.click("ButtonReport");
  QCOMPARE(rig.results(), QStringList{"Error, \"" + rig.programDir() + "headreader\" not found"});
}

void MainWindowTest::reportRunShowsCommandDoneAndLog() {
  MainWindowRig rig;
  // The doubled backslashes leave \n, \r and \t for the shell's printf to expand. In the list each
  // line gains one space at its end and a carriage return becomes another, so "two\r\n" is shown
  // as "two" and two spaces, while the leading tab stays.
  writeTool(rig, "headreader", recordingTool(".headreader.log", "one\\ntwo\\r\\n\\tthree\\n"));
  // Spaces and double quotes would split or change this name if the command went through a shell.
  // The shown command line merely puts quotes round it, without escaping those inside.
  const QString page = rig.homeDir() + "/my \"odd\" page.html";
  rig.typePage(page);
  rig.runAndWait("ButtonReport");
  QCOMPARE(rig.results(),
           (QStringList{"\"" + rig.programDir() + "headreader\" -g  \"" + page + "\"", "Done",
                        "one ", "two  ", "\tthree "}));
  // The page reaches the tool as one argument, whatever it holds.
  QCOMPARE(readBytes(rig.homeDir() + "/args"), "-g\n" + page.toUtf8() + "\n");
}

// The last two columns hold only the options that vary, each with a leading space, so that the
// test can put them between the program name and " -g". An empty depth is expected to give -r0.
void MainWindowTest::optionsFollowTheBoxes_data() {
  QTest::addColumn<QString>("depth");
  QTest::addColumn<QStringList>("clicked");
  QTest::addColumn<QString>("generator");
  QTest::addColumn<QString>("report");
  QTest::newRow("as started") << "" << QStringList{} << " -r0"
                              << "";
  // Both display boxes start ticked, so clicking them unticks them. With both off the generator
  // gets -q, but the report gets no option, just as when both are on.
  QTest::newRow("both displays off") << "2" << QStringList{"CheckBox1", "CheckBox4"} << " -r2 -q"
                                     << "";
  // The depth of 12 is not among the listed entries 0 to 5, so this row also covers a value typed
  // by hand. Clicking CheckBox4 switches the links off, which leaves -m for the report.
  QTest::newRow("metas alone") << "12" << QStringList{"CheckBox4"} << " -r12"
                               << " -m";
  QTest::newRow("links alone") << "1" << QStringList{"CheckBox1"} << " -r1"
                               << " -l";
  // The options come in the fixed order -q -f -v after the depth.
  QTest::newRow("every generator option")
      << "3" << QStringList{"CheckBox1", "CheckBox4", "CheckBox2", "CheckBox3"} << " -r3 -q -f -v"
      << "";
  QTest::newRow("ticked twice is off again")
      << "4" << QStringList{"CheckBox2", "CheckBox2", "CheckBox3"} << " -r4 -v"
      << "";
}

void MainWindowTest::optionsFollowTheBoxes() {
  QFETCH(QString, depth);
  QFETCH(QStringList, clicked);
  QFETCH(QString, generator);
  QFETCH(QString, report);

  MainWindowRig rig;
  writeTool(rig, "headwriter", recordingTool(".headwriter.log", ""));
  writeTool(rig, "headreader", recordingTool(".headreader.log", ""));
  rig.typePage("/site/index.html");
  auto* depthBox = component<QComboBox>(rig.window.get(), "ComboBox1");
  // The box starts with "0", which has to go before the keys are typed so that the text is exactly
  // the depth of the row.
  depthBox->clearEditText();
  QTest::keyClicks(depthBox, depth);
  // A click toggles, so each name in the list flips the box from its present state; a name listed
  // twice ends where it began.
  for (const QString& box : clicked)
    QTest::mouseClick(component<QCheckBox>(rig.window.get(), qPrintable(box)), Qt::LeftButton);

  rig.runAndWait("ButtonGenerate");
  // value(0) gives an empty string when the list is empty, so a run that printed nothing fails the
  // comparison instead of stopping the program.
  QCOMPARE(rig.results().value(0),
           "\"" + rig.programDir() + "headwriter\"" + generator + " -g  \"/site/index.html\"");
  // Builds the expected arguments from the expected options: " -r3 -q -f -v" is split at the
  // spaces, the empty piece before the first space is dropped, and the rest is joined one per
  // line, followed by -g and the page.
  QCOMPARE(
      readBytes(rig.homeDir() + "/args"),
      (generator.split(' ', Qt::SkipEmptyParts).join('\n') + "\n-g\n/site/index.html\n").toUtf8());

  rig.runAndWait("ButtonReport");
  QCOMPARE(rig.results().value(0),
           "\"" + rig.programDir() + "headreader\"" + report + " -g  \"/site/index.html\"");
}

void MainWindowTest::logMissingOrEmpty() {
  MainWindowRig rig;
  const QString log = rig.homeDir() + "/.headreader.log";
  // The tool removes the log itself, so the file is surely absent when the window looks for it.
  // With -f a log that was not there to begin with is no error.
  writeTool(rig, "headreader", "rm -f \"$HOME/.headreader.log\"\n");
  rig.typePage("/site/index.html");
  rig.runAndWait("ButtonReport");
  // mid(1) leaves out the command line, which other tests check.
  QCOMPARE(rig.results().mid(1), (QStringList{"Done", log + " not found"}));

  // The colon does nothing, but its redirection creates a log of zero length, which is told apart
  // from a log that is not there.
  writeTool(rig, "headreader", ": > \"$HOME/.headreader.log\"\n");
  rig.runAndWait("ButtonReport");
  QCOMPARE(rig.results().mid(1), (QStringList{"Done", "Log file empty"}));
}

void MainWindowTest::toolThatCannotStartIsReported() {
  MainWindowRig rig;
  // Written with writeBytes instead of writeTool, so the execute bit is not set: the file passes
  // the check for a missing tool and fails only when it is started.
  writeBytes(rig.programDir() + "headwriter", "not a program");  // readable, not executable
  // A log left by an earlier run is not removed when the start fails; its lines are shown below
  // the error.
  writeBytes(rig.homeDir() + "/.headwriter.log", "old log\n");
  rig.typePage("/site/index.html");
  rig.runAndWait("ButtonGenerate");
  QCOMPARE(rig.results().mid(1), (QStringList{"Error, not executed", "old log "}));
}

void MainWindowTest::runCanBeCancelledAndDisablesTheWindow() {
  MainWindowRig rig;
  // With exec the shell is replaced by sleep, so the process the window ends is the sleep itself
  // and no child is left behind. Ten minutes is far longer than the test waits, so the run cannot
  // end by itself first.
  writeTool(rig, "headwriter", "exec sleep 600\n");
  rig.typePage("/site/index.html");
  // The spy has to exist before the run starts, or a quick end could be missed.
  QSignalSpy finished(rig.window.get(), &TForm1::toolFinished);
  // A plain click instead of runAndWait, because the window has to be examined while the tool is
  // still running.
  rig.click("ButtonGenerate");
  QVERIFY(rig.window->isRunning());
  QVERIFY(!component<QPushButton>(rig.window.get(), "ButtonReport")->isEnabled());
  QVERIFY(!component<QPushButton>(rig.window.get(), "ButtonGenerate")->isEnabled());
  QVERIFY(!rig.window->menuBar()->isEnabled());
  QVERIFY(component<QProgressBar>(rig.window.get(), "busyIndicator")->isVisible());

  // The language box stays readable while it is disabled: dark text on its grey.
  auto* language = component<QComboBox>(rig.window.get(), "comboLang");
  QVERIFY(!language->isEnabled());
  const QPalette shown = language->lineEdit()->palette();
  // The colours are taken from the Disabled group explicitly, as those are the ones drawn during a
  // run. A ratio of 4.5 is the usual minimum for text of normal size.
  QVERIFY2(contrast(shown.color(QPalette::Disabled, QPalette::Text),
                    shown.color(QPalette::Disabled, QPalette::Base)) >= 4.5,
           qPrintable(shown.color(QPalette::Disabled, QPalette::Text).name()));

  rig.click("cancelButton");
  // Cancelling only starts the end of the process; the signal tells when it is over. The minute is
  // an upper limit, not a delay.
  QVERIFY(finished.wait(60000));
  // The note about rewritten pages appears because the generator ran without "View only". The log
  // is still looked for after a cancel, and this tool wrote none.
  QCOMPARE(rig.results().mid(1), (QStringList{"Cancelled", kCancelledRewriteNote,
                                              rig.homeDir() + "/.headwriter.log not found"}));
  QVERIFY(component<QPushButton>(rig.window.get(), "ButtonReport")->isEnabled());
  QVERIFY(rig.window->menuBar()->isEnabled());
  QVERIFY(!component<QProgressBar>(rig.window.get(), "busyIndicator")->isVisible());
}

void MainWindowTest::saveResultsWritesTheList() {
  MainWindowRig rig;
  writeTool(rig, "headreader", recordingTool(".headreader.log", "a\\nb\\nc\\n"));
  rig.typePage("/site/index.html");
  rig.runAndWait("ButtonReport");

  const QString saved = rig.homeDir() + "/results.txt";
  writeBytes(saved, "older content that is replaced");
  // Each save dialog takes one answer from this queue, and an empty queue counts as a cancelled
  // dialog.
  rig.dialogs.saveAnswers << saved;
  rig.trigger("Save1");
  // The file holds the list exactly as shown, one line each, including the space that ends every
  // log line.
  QCOMPARE(readBytes(saved), "\"" + rig.programDir().toUtf8() +
                                 "headreader\" -g  \"/site/index.html\"\nDone\na \nb \nc \n");
  // Five lines are the command, "Done" and the three log lines: a successful save adds nothing to
  // the list.
  QCOMPARE(rig.results().size(), 5);

  rig.trigger("Save1");  // cancelled: nothing happens
  QCOMPARE(rig.results().size(), 5);

  // The folder does not exist, so the file cannot be opened for writing. That failure is told by a
  // sixth line added below the results, which stay in place.
  const QString unwritable = rig.homeDir() + "/no-such-folder/results.txt";
  rig.dialogs.saveAnswers << unwritable;
  rig.trigger("Save1");
  QCOMPARE(rig.results().size(), 6);
  QCOMPARE(rig.results().last(), "Enable to write into " + unwritable);

  rig.click("Button3");
  QCOMPARE(rig.results(), QStringList{});
  // Saving an empty list still writes the file: the earlier content is gone afterwards and its
  // length is zero.
  rig.dialogs.saveAnswers << saved;
  rig.trigger("Save1");
  QCOMPARE(readBytes(saved), QByteArray());
}

void MainWindowTest::pageOnlyAndClearAndBrowse() {
  MainWindowRig rig;
  auto* depth = component<QComboBox>(rig.window.get(), "ComboBox1");
  // Any depth other than 0 will do; it makes the reset by "Page only" visible.
  depth->setCurrentIndex(4);
  rig.click("Button1");
  QCOMPARE(depth->currentText(), QString("0"));
  // "Page only" changes the depth and nothing else: no run starts, although no page is typed there
  // is no message either.
  QCOMPARE(rig.results(), QStringList{});

  auto* edit = component<QLineEdit>(rig.window.get(), "Edit");
  rig.dialogs.pageAnswers << "/site/chosen page.html";
  rig.click("Button2");
  QCOMPARE(edit->text(), QString("/site/chosen page.html"));
  rig.click("Button2");  // cancelled
  QCOMPARE(edit->text(), QString("/site/chosen page.html"));
  // The menu entry and the button take their answers from the same queue and both fill the page
  // box.
  rig.dialogs.pageAnswers << "/site/from menu.html";
  rig.trigger("New1");
  QCOMPARE(edit->text(), QString("/site/from menu.html"));

  rig.trigger("Exit1");
  QVERIFY(!rig.window->isVisible());
}

void MainWindowTest::aboutBoxOpensAndCloses() {
  MainWindowRig rig;
  QString title;
  // The handler has to be in place before the menu entry is triggered, because a modal box holds
  // up the trigger until it is closed, and the handler is what closes it. The title is copied out
  // for a check after the box has gone; an empty title would mean that the handler did not run.
  whenModalShown([&](QWidget* about) {
    title = about->windowTitle();
    QCOMPARE(about->size(), QSize(364, 284));
    QTest::mouseClick(component<QPushButton>(about, "Button1"), Qt::LeftButton);
  });
  rig.trigger("About1");
  QCOMPARE(title, QString("About Headwriter"));
}

void MainWindowTest::createListShowsTheSameEditorEachTime() {
  MainWindowRig rig;
  QList<QWidget*> shown;
  const auto addAPageAndReturn = [&](QWidget* editor) {
    // The pointer is kept past the closing of the editor. It is used again below because the
    // window shows one and the same editor both times.
    shown.append(editor);
    QTest::mouseClick(component<QPushButton>(editor, "addPageButton"), Qt::LeftButton);
    QTest::mouseClick(component<QPushButton>(editor, "listClose"), Qt::LeftButton);
  };
  // Two separate answers, one for each press of addPageButton, so the two openings add one page
  // each.
  rig.dialogs.pagesAnswers << QStringList{"/site/a.html"} << QStringList{"/site/b.html"};
  whenModalShown(addAPageAndReturn);
  rig.trigger("Createlist1");
  whenModalShown(addAPageAndReturn);
  rig.trigger("Createlist1");

  QCOMPARE(shown.size(), 2);
  QCOMPARE(shown[0], shown[1]);
  QCOMPARE(shown[0]->windowTitle(), QString("Building list of pages"));
  // Both pages are there after the second opening, so the editor keeps its content while closed.
  // The links hold the bare file names, without the /site folder.
  QCOMPARE(shownLines(component<QListWidget>(shown[0], "PagesBox")),
           (QStringList{"<a href=\"a.html\">a.html</a>", "<a href=\"b.html\">b.html</a>"}));
}

void MainWindowTest::longLinesAreShownWhole() {
  MainWindowRig rig;
  // Four hundred of the letter w are far wider than the window of 640 pixels, so the line cannot
  // fit without scrolling.
  const QByteArray description = "DESCRIPTION : " + QByteArray(400, 'w') + " end of line";
  writeTool(rig, "headreader", recordingTool(".headreader.log", description + "\\nshort\\n"));
  rig.typePage("/site/index.html");
  rig.runAndWait("ButtonReport");
  auto* list = component<QListWidget>(rig.window.get(), "ListBox1");
  // Rows 0 and 1 are the command line and "Done", so row 2 is the first line of the log.
  QCOMPARE(list->item(2)->text(), QString(description + ' '));

  // The whole line is laid out (nothing cut off or left out) and the list scrolls to its end.
  const QRect line = list->visualItemRect(list->item(2));
  QVERIFY(line.width() >= list->fontMetrics().horizontalAdvance(list->item(2)->text()));
  QVERIFY(list->horizontalScrollBar()->isVisible());
  // The scroll range must cover what does not fit: a line of 3000 pixels in a viewport of 600
  // needs a maximum of at least 2400.
  QVERIFY(list->horizontalScrollBar()->maximum() >= line.width() - list->viewport()->width());

  // The hint of a line is the whole line; away from the lines it is the list's own.
  const QString hint = hintAt(list->viewport(), line.center());
  // The hint is rich text, so it is turned back into plain text before it is compared with the
  // line.
  QCOMPARE(QTextDocumentFragment::fromHtml(hint).toPlainText(), list->item(2)->text());
  // The point lies 5 pixels above the lower edge, well below the four rows of this list.
  QCOMPARE(hintAt(list->viewport(), {5, list->viewport()->height() - 5}),
           QString("Dipslay of meta-tags and links"));
}

void MainWindowTest::ctrlCCopiesTheSelectedLines() {
  MainWindowRig rig;
  writeTool(rig, "headreader", recordingTool(".headreader.log", "one\\ntwo\\nthree\\n"));
  rig.typePage("/site/index.html");
  rig.runAndWait("ButtonReport");
  auto* list = component<QListWidget>(rig.window.get(), "ListBox1");
  list->setFocus();
  // Clicks go to the viewport and not to the list, because visualItemRect gives its places in
  // viewport coordinates.
  const auto clickRow = [&](int row, Qt::KeyboardModifiers keys) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, keys,
                      list->visualItemRect(list->item(row)).center());
  };
  // The rows are command, "Done", one, two, three. Row 4 is selected first and row 2 is added with
  // Ctrl, so copying in the order of selection would give "three" before "one".
  clickRow(4, Qt::NoModifier);
  clickRow(2, Qt::ControlModifier);
  QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(QGuiApplication::clipboard()->text(), QString("one \nthree \n"));  // in list order
}

void MainWindowTest::layoutKeepsTheDesignAt640x460() {
  MainWindowRig rig;
  QWidget* panel = component<QWidget>(rig.window.get(), "MainPanel");
  // The designed places, measured from the top left corner below the menu. Controls whose text
  // the platform's fonts make wider than designed may move, by at most `slack` pixels.
  const struct {
    const char* name;
    QRect designed;  // a width or height of 0 is not designed
    int slack;
  } controls[] = {
      {"Label1", {16, 16, 0, 0}, 0},
      {"Edit", {16, 40, 249, 24}, 20},
      {"Button2", {272, 40, 65, 25}, 20},
      {"ButtonReport", {24, 80, 89, 33}, 0},
      {"ButtonGenerate", {160, 80, 89, 33}, 0},
      {"Button3", {32, 128, 75, 25}, 0},
      {"GroupBox1", {352, 8, 273, 153}, 20},
      {"ComboBox1", {376, 24, 41, 24}, 20},
      {"Label2", {424, 24, 0, 0}, 20},
      {"Button1", {520, 24, 89, 25}, 20},
      {"CheckBox1", {376, 56, 0, 0}, 20},
      {"CheckBox4", {376, 80, 0, 0}, 20},
      {"CheckBox2", {376, 104, 0, 0}, 20},
      {"CheckBox3", {376, 128, 0, 0}, 20},
      {"comboLang", {520, 88, 89, 24}, 20},
      {"ListBox1", {0, 168, 640, 0}, 0},
  };
  for (const auto& c : controls) {
    const QRect shown = rectIn(component<QWidget>(panel, c.name), panel);
    // The message carries the real geometry, so a failure under other fonts shows how far the
    // control moved.
    const QString where = QString("%1 at %2,%3 %4 x %5")
                              .arg(c.name)
                              .arg(shown.x())
                              .arg(shown.y())
                              .arg(shown.width())
                              .arg(shown.height());
    // A slack of 20 accepts 20 pixels either way: Edit, designed 249 wide, may be 229 to 269. A
    // slack of 0 demands the exact place.
    QVERIFY2(std::abs(shown.x() - c.designed.x()) <= c.slack, qPrintable(where));
    QVERIFY2(std::abs(shown.y() - c.designed.y()) <= c.slack, qPrintable(where));
    // A width of 0 in the table skips this check, as for the labels and check boxes, whose size
    // follows their text.
    if (c.designed.width() > 0)
      QVERIFY2(std::abs(shown.width() - c.designed.width()) <= c.slack, qPrintable(where));
    if (c.designed.height() > 0)
      QVERIFY2(std::abs(shown.height() - c.designed.height()) <= c.slack, qPrintable(where));
  }
  verifyShownWhole(rig.window.get(), kControls);

  // The label that once ran into "Page only" keeps clear of it.
  auto* label = component<QLabel>(panel, "Label2");
  // The end of the text is reckoned from the label's size hint, since the widget itself may be
  // wider than its text. With the designed places, Label2 at 424 and Button1 at 520, the text may
  // be up to 92 pixels wide.
  const int textEnd = rectIn(label, panel).x() + label->sizeHint().width();
  QVERIFY2(textEnd + 4 <= rectIn(component<QWidget>(panel, "Button1"), panel).x(),
           qPrintable(QString::number(textEnd)));
}

void MainWindowTest::layoutGrowsWithTheWindow() {
  MainWindowRig rig;
  TForm1* w = rig.window.get();
  QWidget* panel = component<QWidget>(w, "MainPanel");
  // Measures at the moment of the call, so the same name gives the old place before the window
  // grows and the new one after.
  const auto shown = [&](const char* name) { return rectIn(component<QWidget>(w, name), panel); };
  const QRect edit = shown("Edit");
  const QRect options = shown("GroupBox1");
  const QRect top = shown("Panel1");
  // QRect::right() is x + width - 1, so this value is one more than the true gap: for x 352 and
  // width 273 in a panel of 640 it is 16, not 15. The later check uses the same formula, so the
  // extra pixel cancels out.
  const int rightMargin = panel->width() - options.right();

  w->showMaximized();
  // The window system applies the maximizing later, so the new size has to be waited for. The test
  // needs a screen larger than 640 x 460.
  QTRY_VERIFY(w->width() > 640 && w->height() > 460);
  w->layout()->activate();
  // The panel starts 640 wide, so this is the width to be shared out. A panel of 1024 gains 384,
  // and a page box of 249 must then be 633 wide.
  const int gained = panel->width() - 640;
  QCOMPARE(shown("Edit").width(), edit.width() + gained);  // the page box takes the new width
  QCOMPARE(shown("Edit").topLeft(), edit.topLeft());
  // Again right() is the last pixel inside: a box at 16 with width 249 ends at 264, and 264 + 8 =
  // 272 is the designed place of Browse.
  QCOMPARE(shown("Button2").x(), shown("Edit").right() + 8);
  QCOMPARE(panel->width() - shown("GroupBox1").right(), rightMargin);  // the options keep right
  QCOMPARE(shown("GroupBox1").size(), options.size());
  QCOMPARE(shown("Panel1").height(), top.height());
  // The list has no margin: it starts right below the top panel and takes all the height and width
  // that remain.
  QCOMPARE(shown("ListBox1"),
           QRect(0, top.height(), panel->width(), panel->height() - top.height()));
  verifyShownWhole(w, kControls);
}

void MainWindowTest::smallestWindowShowsEveryControl() {
  MainWindowRig rig;
  TForm1* w = rig.window.get();
  // A size of 1 x 1 is below what the window allows, so the window stops at its minimum, which the
  // next line confirms.
  resizeWindow(w, {1, 1});
  QCOMPARE(w->size(), w->minimumSize());
  QVERIFY(w->width() <= 640 && w->height() <= 460);  // the designed size is allowed
  verifyShownWhole(w, kControls);
}

// The targets are of three kinds: buttons and boxes that get clicked, menus that open, and the two
// fields, Edit and ComboBox1, that get the focus through the mnemonic of their label.
void MainWindowTest::mnemonicsReachButtonsBoxesAndMenus_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<QString>("target");
  QTest::newRow("Alt+B Browse") << int(Qt::Key_B) << "Button2";
  QTest::newRow("Alt+R Report") << int(Qt::Key_R) << "ButtonReport";
  QTest::newRow("Alt+G Generate") << int(Qt::Key_G) << "ButtonGenerate";
  QTest::newRow("Alt+C Clear") << int(Qt::Key_C) << "Button3";
  QTest::newRow("Alt+P Page only") << int(Qt::Key_P) << "Button1";
  QTest::newRow("Alt+M Display metas") << int(Qt::Key_M) << "CheckBox1";
  QTest::newRow("Alt+L Display links") << int(Qt::Key_L) << "CheckBox4";
  QTest::newRow("Alt+U Force update") << int(Qt::Key_U) << "CheckBox2";
  QTest::newRow("Alt+V View only") << int(Qt::Key_V) << "CheckBox3";
  QTest::newRow("Alt+W Web page") << int(Qt::Key_W) << "Edit";
  QTest::newRow("Alt+D Depth for links") << int(Qt::Key_D) << "ComboBox1";
  QTest::newRow("Alt+F File") << int(Qt::Key_F) << "File1";
  QTest::newRow("Alt+H Help") << int(Qt::Key_H) << "Help1";
}

void MainWindowTest::mnemonicsReachButtonsBoxesAndMenus() {
  QFETCH(int, key);
  QFETCH(QString, target);
  MainWindowRig rig;
  TForm1* w = rig.window.get();
  QApplication::setActiveWindow(w);
  // Mnemonics work only in the active window, and activation comes from the window system with
  // some delay.
  QVERIFY(QTest::qWaitForWindowActive(w));
  // The focus starts on the list, so finding it in the page or depth box later proves that the key
  // moved it there.
  component<QListWidget>(w, "ListBox1")->setFocus();

  QWidget* reached = component<QWidget>(w, qPrintable(target));
  auto* button = qobject_cast<QAbstractButton*>(reached);
  std::unique_ptr<QSignalSpy> clicked;
  // The spy exists only for buttons and check boxes; for the other targets the pointer stays null
  // and is not used.
  if (button) clicked = std::make_unique<QSignalSpy>(button, &QAbstractButton::clicked);
  QTest::keyClick(w, Qt::Key(key), Qt::AltModifier);

  // The kind of target decides what counts as reached. For a field the focus may sit on a child:
  // the editable depth box hands it to its inner line edit, hence the test for an ancestor.
  if (button)
    QTRY_COMPARE(clicked->count(), 1);  // a mnemonic shows the press before the click
  else if (auto* menu = qobject_cast<QMenu*>(reached)) {
    QTRY_VERIFY(menu->isVisible());
    // An open menu is a popup that takes the input, so it is closed before the rig is torn down.
    menu->close();
  } else
    QVERIFY(reached->hasFocus() || reached->isAncestorOf(QApplication::focusWidget()));
}

void MainWindowTest::enterInThePageBoxGenerates() {
  MainWindowRig rig;
  writeTool(rig, "headwriter", recordingTool(".headwriter.log", "written\\n"));
  rig.typePage("/site/index.html");
  QSignalSpy finished(rig.window.get(), &TForm1::toolFinished);
  QTest::keyClick(component<QLineEdit>(rig.window.get(), "Edit"), Qt::Key_Return);
  // The short tool may already have finished when the key press returns. Waiting then would run
  // into the time limit, because the signal has already been sent.
  if (rig.window->isRunning()) QVERIFY(finished.wait(60000));
  QCOMPARE(rig.results(),
           (QStringList{"\"" + rig.programDir() + "headwriter\" -r0 -g  \"/site/index.html\"",
                        "Done", "written "}));
  // Enter stores the language just as the Generate button does, here the default in a file that
  // did not exist before.
  QCOMPARE(readBytes(rig.files.settings), QByteArray("language=english\n"));
}

void MainWindowTest::dialogsOpenInThePageFolder_data() {
  QTest::addColumn<QString>("page");  // "HOME" stands for the rig's home folder
  QTest::addColumn<QString>("folder");
  QTest::newRow("a page in a folder") << "HOME/site/index.html"
                                      << "HOME/site";
  QTest::newRow("a page not there yet") << "HOME/site/new.html"
                                        << "HOME/site";
  // A page without a folder is taken relative to the current folder of the test program.
  QTest::newRow("a page in the current folder") << "index.html" << QDir::currentPath();
  // When the folder is not there the dialog is given an empty string and not the missing path.
  QTest::newRow("a folder that does not exist") << "HOME/gone/index.html"
                                                << "";
  QTest::newRow("no page") << ""
                           << "";
}

void MainWindowTest::dialogsOpenInThePageFolder() {
  QFETCH(QString, page);
  QFETCH(QString, folder);
  MainWindowRig rig;
  // Only the folder is created, none of the pages, so the result depends on the folder alone.
  QVERIFY(QDir(rig.homeDir()).mkdir("site"));
  // The home folder belongs to the rig and is not known when the data rows are made, so the
  // placeholder is filled in here.
  page.replace("HOME", rig.homeDir());
  folder.replace("HOME", rig.homeDir());
  rig.typePage(page);
  // No answers are queued, so all three dialogs count as cancelled and the page box keeps its text
  // from one to the next. Each dialog adds the folder it was opened with to the rig's list.
  rig.click("Button2");
  rig.trigger("New1");
  rig.trigger("Save1");
  QCOMPARE(rig.dialogs.folders, (QStringList{folder, folder, folder}));
}

void MainWindowTest::languageBoxStartsWithTheStoredLanguage_data() {
  QTest::addColumn<QByteArray>("settings");
  QTest::addColumn<QString>("shown");
  QTest::addColumn<QByteArray>("afterGenerate");
  // An empty byte array stands for having no settings file; the window then starts with english
  // and Generate creates the file.
  QTest::newRow("no settings file")
      << QByteArray() << "english" << QByteArray("language=english\n");
  QTest::newRow("french") << QByteArray(
                                 "author=Ann\nlanguage=fran\xc3\xa7"
                                 "ais\n")
                          << QString::fromUtf8("fran\u00e7ais")
                          << QByteArray(
                                 "author=Ann\nlanguage=fran\xc3\xa7"
                                 "ais\n");
  // The single byte \xe7 is not valid UTF-8 here and is read as Latin-1. Storing the same language
  // leaves that byte as it was instead of turning it into the two bytes of UTF-8.
  QTest::newRow("french in Latin-1 keeps its bytes") << QByteArray(
                                                            "language=fran\xe7"
                                                            "ais\n")
                                                     << QString::fromUtf8("fran\u00e7ais")
                                                     << QByteArray(
                                                            "language=fran\xe7"
                                                            "ais\n");
  // A language outside the list is accepted, without the spaces round it, and the line is written
  // back in the short form.
  QTest::newRow("a language of the user's own")
      << QByteArray("language = deutsch \n") << "deutsch" << QByteArray("language=deutsch\n");
  // A key that is present but empty differs from a missing file: the box stays empty and does not
  // fall back to english.
  QTest::newRow("an empty language")
      << QByteArray("language=\n") << "" << QByteArray("language=\n");
}

void MainWindowTest::languageBoxStartsWithTheStoredLanguage() {
  QFETCH(QByteArray, settings);
  QFETCH(QString, shown);
  QFETCH(QByteArray, afterGenerate);
  // The settings are handed to the rig's constructor so that they are there when the window first
  // fills its language box.
  MainWindowRig rig(settings);
  QCOMPARE(component<QComboBox>(rig.window.get(), "comboLang")->currentText(), shown);
  rig.click("ButtonGenerate");  // no page: the language is stored all the same
  QCOMPARE(readBytes(rig.files.settings), afterGenerate);
}

void MainWindowTest::settingsEditedMeanwhileAreKept() {
  MainWindowRig rig("author=Ann\nlanguage=english\n");
  // Edited by hand while the window is open: a key added, one removed, a comment.
  writeBytes(rig.files.settings, "# mine\nlanguage=english\nlogfile=/tmp/run.log\n");
  component<QComboBox>(rig.window.get(), "comboLang")->setCurrentIndex(1);
  rig.click("ButtonGenerate");
  // Storing replaces only the language line of the file as it is now. The comment and the new key
  // survive, and the author line known from the start is not brought back.
  QCOMPARE(readBytes(rig.files.settings), QByteArray("# mine\nlanguage=fran\xc3\xa7"
                                                     "ais\nlogfile=/tmp/run.log\n"));
}

void MainWindowTest::failedRunIsToldRightAfterDone_data() {
  QTest::addColumn<QByteArray>("tool");
  QTest::addColumn<QStringList>("shown");  // after the command line
  // Every log here holds a "Take note" line, so the rows for status 0 and 2 differ in the exit
  // status alone.
  const QByteArray log =
      "printf 'Headwriter\\nTake note: a.html not written\\n1 page\\n' > "
      "\"$HOME/.headwriter.log\"\n";
  // With status 0 nothing is added after "Done", even though the log has a "Take note" line.
  QTest::newRow("status 0") << log + "exit 0\n"
                            << QStringList{"Done", "Headwriter ", "Take note: a.html not written ",
                                           "1 page "};
  QTest::newRow("status 2")
      << log + "exit 2\n"
      << QStringList{"Done",
                     "headwriter ended with status 2: see the line below that begins with "
                     "\"Take note\"",
                     "Headwriter ", "Take note: a.html not written ", "1 page "};
  // Without a log there is no line to point to, so the message says so, and the usual line about
  // the missing log still follows.
  QTest::newRow("status 1, no log")
      << QByteArray("rm -f \"$HOME/.headwriter.log\"; exit 1\n")
      << QStringList{"Done", "headwriter ended with status 1 and left no log",
                     "HOME/.headwriter.log not found"};
}

void MainWindowTest::failedRunIsToldRightAfterDone() {
  QFETCH(QByteArray, tool);
  QFETCH(QStringList, shown);
  MainWindowRig rig;
  // Only the expected lines are filled in. The $HOME inside the tool is left for the shell to
  // expand.
  shown.replaceInStrings("HOME", rig.homeDir());
  writeTool(rig, "headwriter", tool);
  rig.typePage("/site/index.html");
  rig.runAndWait("ButtonGenerate");
  QCOMPARE(rig.results().mid(1), shown);
}

void MainWindowTest::cancelTellsWhetherPagesWereRewritten_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<QStringList>("clicked");
  QTest::addColumn<bool>("rewritten");
  // The note is expected only when the generator runs without "View only": viewing changes no
  // page, and the report does not write any.
  QTest::newRow("generate") << "ButtonGenerate" << QStringList{} << true;
  QTest::newRow("generate, view only") << "ButtonGenerate" << QStringList{"CheckBox3"} << false;
  QTest::newRow("report") << "ButtonReport" << QStringList{} << false;
}

void MainWindowTest::cancelTellsWhetherPagesWereRewritten() {
  QFETCH(QString, button);
  QFETCH(QStringList, clicked);
  QFETCH(bool, rewritten);
  MainWindowRig rig;
  // Both tools are written for every row, so the same body serves whichever button the row names.
  writeTool(rig, "headwriter", "exec sleep 600\n");
  writeTool(rig, "headreader", "exec sleep 600\n");
  rig.typePage("/site/index.html");
  for (const QString& box : clicked)
    QTest::mouseClick(component<QCheckBox>(rig.window.get(), qPrintable(box)), Qt::LeftButton);
  QSignalSpy finished(rig.window.get(), &TForm1::toolFinished);
  rig.click(qPrintable(button));
  rig.click("cancelButton");
  QVERIFY(finished.wait(60000));
  QCOMPARE(rig.results().value(1), QString("Cancelled"));
  // Compares two truth values, so the note must be present in the first row and absent in the
  // others, where this place holds the line about the missing log.
  QCOMPARE(rig.results().value(2) == kCancelledRewriteNote, rewritten);
}

void MainWindowTest::cancelAsksTheToolToEndThenEndsIt() {
  MainWindowRig rig;
  const QString ready = rig.homeDir() + "/ready";
  // A tool that tidies up when asked to end; it says when it is ready to be asked.
  writeTool(rig, "headwriter",
            "sleep 600 & child=$!\n"
            "trap 'kill $child; echo tidied > \"$HOME/tidied\"; exit 143' TERM\n"
            ": > \"$HOME/ready\"\n"
            "wait $child\n");
  rig.typePage("/site/index.html");
  QSignalSpy finished(rig.window.get(), &TForm1::toolFinished);
  rig.click("ButtonGenerate");
  // The tool creates this file after its trap is set. Cancelling earlier could end the shell
  // before it is able to tidy up.
  QTRY_VERIFY(QFile::exists(ready));
  rig.click("cancelButton");
  QVERIFY(finished.wait(60000));
  // The file is written by the trap, so it proves that the first press asks the tool to end and
  // does not kill it outright.
  QCOMPARE(readBytes(rig.homeDir() + "/tidied"), QByteArray("tidied\n"));

  // A tool that does not end when asked is ended by a second press.
  QFile::remove(ready);
  // An empty trap makes the shell ignore the request, and the processes it starts inherit that, so
  // the loop goes on until it is killed.
  writeTool(rig, "headwriter", "trap '' TERM\n: > \"$HOME/ready\"\nwhile :; do sleep 1; done\n");
  rig.click("ButtonGenerate");
  QTRY_VERIFY(QFile::exists(ready));
  rig.click("cancelButton");
  QCoreApplication::processEvents();
  // One press is not enough for this tool: the window still counts it as running.
  QVERIFY(rig.window->isRunning());
  rig.click("cancelButton");
  QVERIFY(finished.wait(60000));
  QVERIFY(!rig.window->isRunning());
}

void MainWindowTest::closingTheWindowStopsTheTool() {
  MainWindowRig rig;
  // The sleep runs in the background because a shell handles a trap only after its foreground
  // command has ended, whereas wait is interrupted at once. The trap also ends the sleep, which
  // would otherwise outlive the shell. Status 143 is 128 + 15, the customary value for a process
  // ended by TERM.
  writeTool(rig, "headwriter",
            "sleep 600 & child=$!\n"
            "trap 'kill $child; echo tidied > \"$HOME/tidied\"; exit 143' TERM\n"
            ": > \"$HOME/ready\"\n"
            "wait $child\n");
  rig.typePage("/site/index.html");
  rig.click("ButtonGenerate");
  QTRY_VERIFY(QFile::exists(rig.homeDir() + "/ready"));
  rig.trigger("Exit1");
  // Checked without waiting for a signal: the tool must have ended by the time the exit entry
  // returns.
  QVERIFY(!rig.window->isRunning());
  // Closing gives the tool the same chance to tidy up as the first press of Cancel.
  QCOMPARE(readBytes(rig.homeDir() + "/tidied"), QByteArray("tidied\n"));
}

// Supplies main() with a QApplication, which widgets need. The moc file is included after it
// because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(MainWindowTest)
#include "unit1_test.moc"
