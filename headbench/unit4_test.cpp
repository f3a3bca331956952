// The page-list editor driven through its buttons.
#include "headbench/unit4.h"

#include "headbench/windowtest.h"

#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QPushButton>

namespace {

// Holds all that one test needs: a temporary folder, a real Project, scripted answers in place of
// file dialogs, and the editor itself. Tests queue answers first and click afterwards.
class EditorRig {
 public:
  // Showing the window lets its layouts place the child widgets, which the clicks and the geometry
  // checks rely on.
  EditorRig() { editor.show(); }

  void click(const char* button) {
    QTest::mouseClick(component<QPushButton>(&editor, button), Qt::LeftButton);
  }
  QListWidget* pages() { return component<QListWidget>(&editor, "PagesBox"); }
  QStringList lines() { return shownLines(pages()); }
  QString listName() { return component<QLabel>(&editor, "listField")->text(); }
  void select(int row) { pages()->setCurrentRow(row); }
  // Queues one answer for the page dialog and clicks at once, so this click uses it up and a later
  // bare click finds no answer.
  void add(const QStringList& files) {
    dialogs.pagesAnswers << files;
    click("addPageButton");
  }

  QTemporaryDir dir;
  // The editor keeps references to the project and the dialogs. Both must stay declared before it,
  // so that they are built earlier and destroyed later.
  Project TutorProject{"untitled"};
  ScriptedDialogs dialogs;
  TFileList editor{TutorProject, dialogs};
};

// Gives the expected line for names that need no escaping; a name with a quote, an opening angle
// bracket or a line break must be spelled out in the test instead.
QString link(const QString& name) {
  return "<a href=\"" + name + "\">" + name + "</a>";
}

}  // namespace

// Qt Test runs each private slot as a test of its own. Every one builds a new EditorRig, so no
// list, name or queued answer passes from one to the next.
class PageListEditorTest : public QObject {
  Q_OBJECT

 private slots:
  void startsEmptyAndUntitled();
  void addAppendsOneLinkPerFileInDialogOrder();
  void addWritesNamesThatCannotBreakTheLink();
  void suppressUpAndDownMoveTheSelectedLine();
  void buttonsDoNothingWithoutSelectionOrOnEmptyList();
  void saveLoadAndNew();
  void loadOrSaveProblemsAreReported();
  void layoutKeepsTheDesignAndGrows();
  void longNameIsShownWithItsEnds();
  void dialogsOpenInTheListFolder();
};

void PageListEditorTest::startsEmptyAndUntitled() {
  EditorRig rig;
  QCOMPARE(rig.editor.windowTitle(), QString("Building list of pages"));
  QCOMPARE(rig.editor.size(), QSize(557, 372));
  QCOMPARE(rig.lines(), QStringList{});
  QCOMPARE(rig.listName(), QString("untitled"));
  const struct {
    const char* name;
    const char* caption;
  } buttons[] = {{"addPageButton", "&Add"},   {"delPageButton", "&Suppress"},
                 {"upPageButton", "&Up"},     {"downPageButton", "&Down"},
                 {"newListButton", "&New"},   {"loadListButton", "&Load"},
                 {"saveListButton", "Sa&ve"}, {"listClose", "&Return"}};
  for (const auto& b : buttons)
    QCOMPARE(component<QPushButton>(&rig.editor, b.name)->text(), QString(b.caption));
}

void PageListEditorTest::addAppendsOneLinkPerFileInDialogOrder() {
  EditorRig rig;
  // Only the last part of each path reaches the line, so "/site/sub/deep/news.htm" gives
  // "news.htm". The files need not exist, since adding a page never opens it.
  rig.add({"/site/index.html", "/site/sub/deep/news.htm", "/site/a b.html"});
  rig.add({"/site/index.html"});  // the same file may come again
  rig.click("addPageButton");     // cancelled
  QCOMPARE(rig.lines(), (QStringList{link("index.html"), link("news.htm"), link("a b.html"),
                                     link("index.html")}));
}

// A name can neither end the href nor open a tag nor split the line: it is written as linkpager
// writes names.
void PageListEditorTest::addWritesNamesThatCannotBreakTheLink() {
  EditorRig rig;
  rig.add({"/site/x\" onmouseover=\"alert(1).html", "/site/<img src=x onerror=alert(1)>.html",
           "/site/two\nlines.html"});
  // Both places escape the quote and the line break, but "<" becomes "&lt;" only in the link text:
  // inside the quoted href it cannot open a tag.
  QCOMPARE(rig.lines(), (QStringList{"<a href=\"x&quot; onmouseover=&quot;alert(1).html\">"
                                     "x&quot; onmouseover=&quot;alert(1).html</a>",
                                     "<a href=\"<img src=x onerror=alert(1)>.html\">"
                                     "&lt;img src=x onerror=alert(1)>.html</a>",
                                     "<a href=\"two&#10;lines.html\">two&#10;lines.html</a>"}));
}

void PageListEditorTest::suppressUpAndDownMoveTheSelectedLine() {
  EditorRig rig;
  rig.add({"/s/a.html", "/s/b.html", "/s/c.html", "/s/d.html"});

  // Rows count from 0, so this picks c.html. Moving up takes it out of row 2 and puts it back at
  // row 1, and the selection goes with it; that is why the next click moves the same line again
  // without another select().
  rig.select(2);
  rig.click("upPageButton");
  QCOMPARE(rig.lines(),
           (QStringList{link("a.html"), link("c.html"), link("b.html"), link("d.html")}));
  QCOMPARE(rig.pages()->currentRow(), 1);
  rig.click("upPageButton");
  // The target row would be 0 - 1 = -1, and moveSelected() returns before it takes the item out.
  rig.click("upPageButton");  // already first: nothing happens
  QCOMPARE(rig.lines(),
           (QStringList{link("c.html"), link("a.html"), link("b.html"), link("d.html")}));
  QCOMPARE(rig.pages()->currentRow(), 0);

  rig.click("downPageButton");
  QCOMPARE(rig.lines(),
           (QStringList{link("a.html"), link("c.html"), link("b.html"), link("d.html")}));
  // Row 3 is d.html. Its target row 4 equals the count, so it stays selected in place, and the
  // delete that follows removes exactly this line.
  rig.select(3);
  rig.click("downPageButton");  // already last: nothing happens
  QCOMPARE(rig.pages()->currentRow(), 3);

  rig.click("delPageButton");
  QCOMPARE(rig.lines(), (QStringList{link("a.html"), link("c.html"), link("b.html")}));
}

void PageListEditorTest::buttonsDoNothingWithoutSelectionOrOnEmptyList() {
  EditorRig rig;
  for (const char* button : {"delPageButton", "upPageButton", "downPageButton"}) rig.click(button);
  QCOMPARE(rig.lines(), QStringList{});

  rig.add({"/s/a.html", "/s/b.html"});
  // The editor goes by the selected items and not by the current row, which clearSelection()
  // leaves alone. Without a selection "Down" computes -1 + 1 = 0, a valid row here, so the check
  // for a negative starting row is what stops it.
  rig.pages()->clearSelection();
  for (const char* button : {"delPageButton", "upPageButton", "downPageButton"}) rig.click(button);
  QCOMPARE(rig.lines(), (QStringList{link("a.html"), link("b.html")}));
}

void PageListEditorTest::saveLoadAndNew() {
  EditorRig rig;
  const QString list = rig.dir.filePath("menu.txt");
  rig.add({"/s/a.html", "/s/b.html"});
  rig.dialogs.saveAnswers << list;
  rig.click("saveListButton");
  // Every saved line ends with a line break, the last one included.
  QCOMPARE(readBytes(list), (link("a.html") + '\n' + link("b.html") + '\n').toUtf8());
  QCOMPARE(rig.listName(), list);
  QCOMPARE(rig.TutorProject.name(), list);

  // "New" empties the list; the project keeps its name.
  rig.click("newListButton");
  QCOMPARE(rig.lines(), QStringList{});
  QCOMPARE(rig.listName(), QString("untitled"));
  QCOMPARE(rig.TutorProject.name(), list);

  // A file loaded after "New" gives exactly its lines, empty lines and any bytes included.
  const QString other = rig.dir.filePath("other.txt");
  // The final line break ends the third line and starts no fourth, so three entries are expected,
  // the empty one among them.
  writeBytes(other, "first\n\n<li>third</li>\n");
  rig.dialogs.pagesAnswers << QStringList{other, list};  // the first file chosen is loaded
  rig.click("loadListButton");
  QCOMPARE(rig.lines(), (QStringList{"first", "", "<li>third</li>"}));
  QCOMPARE(rig.listName(), other);
  QCOMPARE(rig.TutorProject.name(), other);

  // Without "New", a load appends.
  rig.dialogs.pagesAnswers << QStringList{list};
  rig.click("loadListButton");
  QCOMPARE(rig.lines(),
           (QStringList{"first", "", "<li>third</li>", link("a.html"), link("b.html")}));

  // Saving and loading again keeps every line.
  rig.dialogs.saveAnswers << other;
  // This overwrites the file that held three lines with the five now shown, so the load below
  // proves that the appended lines were written too.
  rig.click("saveListButton");
  rig.click("newListButton");
  rig.dialogs.pagesAnswers << QStringList{other};
  rig.click("loadListButton");
  QCOMPARE(rig.lines(),
           (QStringList{"first", "", "<li>third</li>", link("a.html"), link("b.html")}));

  // With no answers left, both handlers return before they touch the name or the project.
  rig.click("loadListButton");  // cancelled
  rig.click("saveListButton");  // cancelled
  QCOMPARE(rig.listName(), other);
  QCOMPARE(rig.dialogs.warnings, QStringList{});
}

void PageListEditorTest::loadOrSaveProblemsAreReported() {
  EditorRig rig;
  rig.add({"/s/a.html"});
  const QString missing = rig.dir.filePath("missing.txt");
  rig.dialogs.pagesAnswers << QStringList{missing};
  // The name is stored before the file is read, so a failed load changes the shown name and the
  // project's name while the old lines stay.
  rig.click("loadListButton");
  QCOMPARE(rig.lines(), QStringList{link("a.html")});
  QCOMPARE(rig.listName(), missing);
  QCOMPARE(rig.TutorProject.name(), missing);

  // The parent folder does not exist, so the list cannot be written there; the new name is shown
  // all the same.
  const QString unwritable = rig.dir.filePath("no-such-folder/list.txt");
  rig.dialogs.saveAnswers << unwritable;
  rig.click("saveListButton");
  QCOMPARE(rig.listName(), unwritable);
  QCOMPARE(rig.dialogs.warnings,
           (QStringList{missing + " not found", "Enable to write into " + unwritable}));
}

void PageListEditorTest::layoutKeepsTheDesignAndGrows() {
  EditorRig rig;
  QWidget* editor = &rig.editor;
  const QList<const char*> controls = {
      "addPageButton", "delPageButton", "upPageButton",   "downPageButton", "PagesBox", "Label1",
      "listField",     "newListButton", "loadListButton", "saveListButton", "listClose"};
  // The designed places; the platform's fonts may widen a button, moving the ones after it.
  const struct {
    // The places follow from the layout's margins and gaps. The name field starts at 281 + 16 =
    // 297 and is 557 - 281 - 2 * 16 = 244 wide; the list buttons lie at 120 + 21 + 27 = 168, and
    // "Return" at 168 + 25 + 87 = 280. A change to one spacing in unit4.cpp moves the entries
    // after it.
    const char* name;
    QRect designed;  // a width or height of 0 is not designed
    // The pixels by which each of x, y, width and height may differ. Label1 has none, which holds
    // the left panel to exactly 281 pixels.
    int slack;
  } places[] = {
      {"addPageButton", {4, 4, 69, 25}, 6},      {"delPageButton", {76, 4, 69, 25}, 6},
      {"upPageButton", {148, 4, 57, 25}, 6},     {"downPageButton", {208, 4, 64, 25}, 6},
      {"PagesBox", {0, 32, 281, 340}, 6},        {"Label1", {297, 96, 0, 0}, 0},
      {"listField", {297, 120, 244, 21}, 6},     {"newListButton", {297, 168, 75, 25}, 6},
      {"loadListButton", {377, 168, 75, 25}, 6}, {"saveListButton", {457, 168, 75, 25}, 6},
      {"listClose", {361, 280, 97, 33}, 6},
  };
  for (const auto& p : places) {
    const QRect shown = rectIn(component<QWidget>(editor, p.name), editor);
    const QString where = QString("%1 at %2,%3 %4 x %5")
                              .arg(p.name)
                              .arg(shown.x())
                              .arg(shown.y())
                              .arg(shown.width())
                              .arg(shown.height());
    QVERIFY2(std::abs(shown.x() - p.designed.x()) <= p.slack, qPrintable(where));
    QVERIFY2(std::abs(shown.y() - p.designed.y()) <= p.slack, qPrintable(where));
    if (p.designed.width() > 0)
      QVERIFY2(std::abs(shown.width() - p.designed.width()) <= p.slack, qPrintable(where));
    if (p.designed.height() > 0)
      QVERIFY2(std::abs(shown.height() - p.designed.height()) <= p.slack, qPrintable(where));
  }
  verifyShownWhole(editor, controls);

  // Both rectangles are taken before the resize, as the base for the growth expected below.
  const QRect name = rectIn(component<QWidget>(editor, "listField"), editor);
  const QRect pages = rectIn(rig.pages(), editor);
  editor->resize(900, 600);
  QCoreApplication::processEvents();
  // Applies any layout work still pending, so that the positions read next belong to the new size.
  editor->layout()->activate();
  QCOMPARE(rectIn(component<QWidget>(editor, "listField"), editor),
           name.adjusted(0, 0, 900 - 557, 0));  // the name grows with the window
  // The left panel has a fixed width, so the list gains only the extra height, 228 pixels.
  QCOMPARE(rectIn(rig.pages(), editor), pages.adjusted(0, 0, 0, 600 - 372));
  verifyShownWhole(editor, controls);

  // Qt raises a size below the layout's minimum to that minimum, so this tests the smallest window
  // a user can reach.
  editor->resize(1, 1);
  QCoreApplication::processEvents();
  editor->layout()->activate();
  QCOMPARE(editor->size(), editor->minimumSize());
  verifyShownWhole(editor, controls);
}

void PageListEditorTest::longNameIsShownWithItsEnds() {
  EditorRig rig;
  // Two folder names of 30 characters each make the path too long for the field.
  const QString folder = rig.dir.filePath(QString(30, 'd') + "/" + QString(30, 'e'));
  QVERIFY(QDir().mkpath(folder));
  const QString list = folder + "/menu.txt";
  rig.dialogs.saveAnswers << list;
  rig.click("saveListButton");
  auto* field = component<QLabel>(&rig.editor, "listField");
  // The label keeps the whole path as its text; the middle is left out only while painting.
  QCOMPARE(field->text(), list);
  QVERIFY(field->fontMetrics().horizontalAdvance(list) > field->width());  // it does not fit
  QCOMPARE(rig.editor.width(), 557);                                       // nor widens the window
  // QRect::right() is the last pixel inside, hence the 1: 557 - 1 - 16 = 540, the same as 297 +
  // 244 - 1.
  QCOMPARE(rectIn(field, &rig.editor).right(), 557 - 1 - 16);
  QCOMPARE(hintAt(field, {5, 5}), list);  // the whole name is its hint
}

void PageListEditorTest::dialogsOpenInTheListFolder() {
  EditorRig rig;
  // No page answers are queued in this test, so the add and load clicks are cancelled, but the
  // folder each dialog was given is still recorded.
  rig.click("addPageButton");
  const QString list = rig.dir.filePath("menu.txt");
  rig.dialogs.saveAnswers << list;
  rig.click("saveListButton");
  rig.click("addPageButton");
  rig.click("loadListButton");
  // One entry per dialog, in click order. The starting name "untitled" has no folder and gives the
  // current one, for the save dialog too, because the name changes only after that dialog has
  // answered.
  QCOMPARE(rig.dialogs.folders,
           (QStringList{QDir::currentPath(), QDir::currentPath(), rig.dir.path(), rig.dir.path()}));
}

QTEST_MAIN(PageListEditorTest)
#include "unit4_test.moc"
