// The page-list editor driven through its buttons.
#include "unit4.h"

#include "windowtest.h"

#include <QLabel>
#include <QPushButton>

namespace {

class EditorRig {
 public:
  EditorRig() { editor.show(); }

  void click(const char* button) {
    QTest::mouseClick(component<QPushButton>(&editor, button), Qt::LeftButton);
  }
  QListWidget* pages() { return component<QListWidget>(&editor, "PagesBox"); }
  QStringList lines() { return shownLines(pages()); }
  QString listName() { return component<QLabel>(&editor, "listField")->text(); }
  void select(int row) { pages()->setCurrentRow(row); }
  void add(const QStringList& files) {
    dialogs.pagesAnswers << files;
    click("addPageButton");
  }

  QTemporaryDir dir;
  Project TutorProject{"untitled"};
  ScriptedDialogs dialogs;
  TFileList editor{TutorProject, dialogs};
};

QString link(const QString& name) {
  return "<a href=\"" + name + "\">" + name + "</a>";
}

}  // namespace

class PageListEditorTest : public QObject {
  Q_OBJECT

 private slots:
  void startsEmptyAndUntitled();
  void addAppendsOneLinkPerFileInDialogOrder();
  void suppressUpAndDownMoveTheSelectedLine();
  void buttonsDoNothingWithoutSelectionOrOnEmptyList();
  void saveLoadAndNew();
  void loadOrSaveProblemsAreReported();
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
  } buttons[] = {{"addPageButton", "Add"},   {"delPageButton", "Suppress"},
                 {"upPageButton", "Up"},     {"downPageButton", "Down"},
                 {"newListButton", "New"},   {"loadListButton", "Load"},
                 {"saveListButton", "Save"}, {"listClose", "Return"}};
  for (const auto& b : buttons)
    QCOMPARE(component<QPushButton>(&rig.editor, b.name)->text(), QString(b.caption));
}

void PageListEditorTest::addAppendsOneLinkPerFileInDialogOrder() {
  EditorRig rig;
  rig.add({"/site/index.html", "/site/sub/deep/news.htm", "/site/a b.html"});
  rig.add({"/site/index.html"});  // the same file may come again
  rig.click("addPageButton");     // cancelled
  QCOMPARE(rig.lines(), (QStringList{link("index.html"), link("news.htm"), link("a b.html"),
                                     link("index.html")}));
}

void PageListEditorTest::suppressUpAndDownMoveTheSelectedLine() {
  EditorRig rig;
  rig.add({"/s/a.html", "/s/b.html", "/s/c.html", "/s/d.html"});

  rig.select(2);
  rig.click("upPageButton");
  QCOMPARE(rig.lines(),
           (QStringList{link("a.html"), link("c.html"), link("b.html"), link("d.html")}));
  QCOMPARE(rig.pages()->currentRow(), 1);
  rig.click("upPageButton");
  rig.click("upPageButton");  // already first: nothing happens
  QCOMPARE(rig.lines(),
           (QStringList{link("c.html"), link("a.html"), link("b.html"), link("d.html")}));
  QCOMPARE(rig.pages()->currentRow(), 0);

  rig.click("downPageButton");
  QCOMPARE(rig.lines(),
           (QStringList{link("a.html"), link("c.html"), link("b.html"), link("d.html")}));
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
  rig.click("saveListButton");
  rig.click("newListButton");
  rig.dialogs.pagesAnswers << QStringList{other};
  rig.click("loadListButton");
  QCOMPARE(rig.lines(),
           (QStringList{"first", "", "<li>third</li>", link("a.html"), link("b.html")}));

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
  rig.click("loadListButton");
  QCOMPARE(rig.lines(), QStringList{link("a.html")});
  QCOMPARE(rig.listName(), missing);
  QCOMPARE(rig.TutorProject.name(), missing);

  const QString unwritable = rig.dir.filePath("no-such-folder/list.txt");
  rig.dialogs.saveAnswers << unwritable;
  rig.click("saveListButton");
  QCOMPARE(rig.listName(), unwritable);
  QCOMPARE(rig.dialogs.warnings,
           (QStringList{missing + " not found", "Enable to write into " + unwritable}));
}

QTEST_MAIN(PageListEditorTest)
#include "unit4_test.moc"
