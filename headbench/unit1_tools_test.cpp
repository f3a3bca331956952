// The main window running the real headwriter and headreader. The tools, their stop-word files
// and the manual are copied from the build's program folder (bin, beside the test's own folder)
// into the rig's program folder, so that the settings file the window writes is the one the
// copied generator reads, and the shared build folder stays untouched.
#include "headbench/windowtest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>

namespace {

void copyToolsInto(const MainWindowRig& rig) {
  const QDir bin(QCoreApplication::applicationDirPath() + "/../bin");
  for (const QString& name : bin.entryList({"headwriter", "headreader", "small.*"}, QDir::Files))
    QVERIFY(QFile::copy(bin.filePath(name), rig.programDir() + name));
}

// A site of two pages: the start page with two meta tags, a local and an external link, and a
// linked page with neither meta tags nor links.
QString writeSite(const QTemporaryDir& site) {
  writeBytes(site.filePath("index.html"),
             "<html><head>\n"
             "<meta charset=\"utf-8\">\n"
             "<meta name=\"description\" content=\"My page\">\n"
             "<meta name=\"keywords\" content=\"alpha, beta\">\n"
             "</head><body>\n"
             "<p>Pages about gardens and their flowers.</p>\n"
             "<a href=\"other.html\">Other</a> <a href=\"http://example.com/\">Out</a>\n"
             "</body></html>\n");
  writeBytes(site.filePath("other.html"), "<html><head></head><body>Nothing</body></html>\n");
  return site.filePath("index.html");
}

QString rule(const QString& line) {
  return QString(line.size(), '-') + ' ';
}

}  // namespace

class ToolRunTest : public QObject {
  Q_OBJECT

 private slots:
  void reportListsMetasAndLinks_data();
  void reportListsMetasAndLinks();
  void generateStoresTheLanguageAndWritesThePage();
  void aFailedRunIsToldRightAfterDone();
  void aRefusedCommandLineShowsNoEarlierLog();
};

void ToolRunTest::reportListsMetasAndLinks_data() {
  QTest::addColumn<QStringList>("unticked");
  QTest::addColumn<QString>("option");
  QTest::addColumn<bool>("metas");
  QTest::addColumn<bool>("links");
  QTest::newRow("metas and links") << QStringList{} << "" << true << true;
  QTest::newRow("metas only") << QStringList{"CheckBox4"} << " -m" << true << false;
  QTest::newRow("links only") << QStringList{"CheckBox1"} << " -l" << false << true;
}

void ToolRunTest::reportListsMetasAndLinks() {
  QFETCH(QStringList, unticked);
  QFETCH(QString, option);
  QFETCH(bool, metas);
  QFETCH(bool, links);

  MainWindowRig rig;
  copyToolsInto(rig);
  QTemporaryDir site;
  const QString page = writeSite(site);
  const QString other = site.path() + "/other.html";

  rig.typePage(page);
  for (const QString& box : unticked)
    QTest::mouseClick(component<QCheckBox>(rig.window.get(), qPrintable(box)), Qt::LeftButton);
  rig.runAndWait("ButtonReport");

  QStringList expected = {
      "\"" + rig.programDir() + "headreader\"" + option + " -g  \"" + page + "\"",
      "Done",
      "Headreader. A Talvane program. ",
      " ",
      page + ' ',
      rule(page)};
  if (metas)
    expected << "DESCRIPTION : My page "
             << "KEYWORDS : alpha, beta ";
  if (links)
    expected << "Link:other.html "
             << "External link:http://example.com/ ";
  expected << " " << other + ' ' << rule(other);
  if (metas) expected << "*** No any meta tag *** ";
  expected << " "
           << "List of parsed files: "
           << "index.html "
           << "other.html "
           << "2 pages ";
  QCOMPARE(rig.results(), expected);
}

void ToolRunTest::generateStoresTheLanguageAndWritesThePage() {
  MainWindowRig rig;
  copyToolsInto(rig);
  QTemporaryDir site;
  const QString page = writeSite(site);
  const QByteArray before = readBytes(page);

  rig.typePage(page);
  rig.click("Button1");  // "Page only"
  auto* language = component<QComboBox>(rig.window.get(), "comboLang");
  language->setCurrentIndex(1);
  auto* viewOnly = component<QCheckBox>(rig.window.get(), "CheckBox3");
  QTest::mouseClick(viewOnly, Qt::LeftButton);
  rig.runAndWait("ButtonGenerate");

  const QStringList viewed = rig.results();
  QCOMPARE(viewed.value(0), "\"" + rig.programDir() + "headwriter\" -r0 -v -g  \"" + page + "\"");
  QCOMPARE(viewed.value(1), QString("Done"));
  QVERIFY2(viewed.value(2).startsWith("Headwriter 1.4 - "), qPrintable(viewed.value(2)));
  QVERIFY(viewed.contains("---------- processing index.html "));
  QCOMPARE(viewed.last(), QString("1 page "));
  QCOMPARE(readBytes(page), before);  // view only: the page stays as it was
  QCOMPARE(readBytes(rig.files.settings), QByteArray("language=fran\xc3\xa7"
                                                     "ais\n"));

  QTest::mouseClick(viewOnly, Qt::LeftButton);
  rig.runAndWait("ButtonGenerate");
  QCOMPARE(rig.results().value(0),
           "\"" + rig.programDir() + "headwriter\" -r0 -g  \"" + page + "\"");
  QCOMPARE(rig.results().last(), QString("1 page "));
  const QByteArray after = readBytes(page);
  QVERIFY2(after.contains("fran\xc3\xa7"
                          "ais"),
           after.constData());  // the stored language
  QVERIFY(after.contains("My page"));
}

void ToolRunTest::aFailedRunIsToldRightAfterDone() {
  MainWindowRig rig;
  copyToolsInto(rig);
  QTemporaryDir site;
  const QString page = writeSite(site);
  // A folder where the log should go: the run ends with status 2, its log unwritten.
  const QString log = rig.homeDir() + "/.headwriter.log";
  QVERIFY(QDir().mkdir(log));
  rig.typePage(page);
  rig.runAndWait("ButtonGenerate");
  QCOMPARE(
      rig.results().mid(1),
      (QStringList{"Done", "headwriter ended with status 2 and left no log", log + " not found"}));
}

void ToolRunTest::aRefusedCommandLineShowsNoEarlierLog() {
  MainWindowRig rig;
  copyToolsInto(rig);
  QTemporaryDir site;
  const QString page = writeSite(site);
  // The log of an earlier run; the generator refuses the typed depth before it removes that log.
  writeBytes(rig.homeDir() + "/.headwriter.log", "an earlier run\n");
  rig.typePage(page);
  component<QComboBox>(rig.window.get(), "ComboBox1")->setEditText("abc");
  rig.runAndWait("ButtonGenerate");
  QCOMPARE(rig.results().mid(1),
           (QStringList{"Done", "headwriter ended with status 1 and left no log"}));
}

QTEST_MAIN(ToolRunTest)
#include "unit1_tools_test.moc"
