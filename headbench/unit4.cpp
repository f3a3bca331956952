#include "unit4.h"

#include "dialogs.h"
#include "formkit.h"
#include "project.h"

#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFileList::TFileList(Project& TutorProject, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), TutorProject(TutorProject), dialogs(dialogs) {
  setObjectName("FileList");
  setWindowTitle("Building list of pages");
  resize(557, 372);
  setFont(pixelFont("MS Sans Serif", 13));

  createPagePanel();
  createListPanel();
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(Panel1);
  layout->addWidget(Panel2, 1);
}

QPushButton* TFileList::makeButton(const char* name, const QString& caption, QWidget* parent,
                                   const QRect& geometry, void (TFileList::*handler)()) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  button->setGeometry(geometry);
  button->setAutoDefault(false);
  connect(button, &QPushButton::clicked, this, handler);
  return button;
}

void TFileList::createPagePanel() {
  Panel1 = new QFrame(this);
  Panel1->setObjectName("Panel1");
  Panel1->setFixedWidth(281);

  Panel3 = new QFrame(Panel1);
  Panel3->setObjectName("Panel3");
  Panel3->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel3->setFixedHeight(32);
  addPageButton =
      makeButton("addPageButton", "Add", Panel3, {4, 4, 69, 25}, &TFileList::addPageButtonClick);
  delPageButton = makeButton("delPageButton", "Suppress", Panel3, {76, 4, 69, 25},
                             &TFileList::delPageButtonClick);
  upPageButton =
      makeButton("upPageButton", "Up", Panel3, {148, 4, 57, 25}, &TFileList::upPageButtonClick);
  downPageButton = makeButton("downPageButton", "Down", Panel3, {208, 4, 64, 25},
                              &TFileList::downPageButtonClick);

  PagesBox = new LineList(16, Panel1);
  PagesBox->setObjectName("PagesBox");
  PagesBox->setSelectionMode(QAbstractItemView::SingleSelection);
  QPalette palette = PagesBox->palette();
  palette.setColor(QPalette::Base, Qt::white);
  PagesBox->setPalette(palette);

  auto* layout = new QVBoxLayout(Panel1);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(Panel3);
  layout->addWidget(PagesBox, 1);
}

void TFileList::createListPanel() {
  Panel2 = new QFrame(this);
  Panel2->setObjectName("Panel2");
  Panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);

  Label1 = new QLabel("Page name:", Panel2);
  Label1->setObjectName("Label1");
  Label1->move(16, 96);

  listField = new QLabel("untitled", Panel2);
  listField->setObjectName("listField");
  listField->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  QFont bold = listField->font();
  bold.setBold(true);
  listField->setFont(bold);
  listField->setGeometry(16, 120, 244, 21);

  newListButton =
      makeButton("newListButton", "New", Panel2, {16, 168, 75, 25}, &TFileList::newListButtonClick);
  loadListButton = makeButton("loadListButton", "Load", Panel2, {96, 168, 75, 25},
                              &TFileList::loadListButtonClick);
  saveListButton = makeButton("saveListButton", "Save", Panel2, {176, 168, 75, 25},
                              &TFileList::saveListButtonClick);
  listClose =
      makeButton("listClose", "Return", Panel2, {80, 280, 97, 33}, &TFileList::listCloseClick);
}

int TFileList::selectedRow() const {
  const QList<QListWidgetItem*> selected = PagesBox->selectedItems();
  return selected.isEmpty() ? -1 : PagesBox->row(selected.first());
}

void TFileList::moveSelected(int step) {
  const int from = selectedRow();
  const int to = from + step;
  if (from < 0 || to < 0 || to >= PagesBox->count()) return;
  QListWidgetItem* item = PagesBox->takeItem(from);
  PagesBox->insertItem(to, item);
  PagesBox->setCurrentRow(to);
}

void TFileList::addPageButtonClick() {
  for (const QString& file : dialogs.openPages(this)) {
    const QString name = QFileInfo(file).fileName();
    appendLine(PagesBox, "<a href=\"" + name + "\">" + name + "</a>");
  }
}

void TFileList::delPageButtonClick() {
  const int row = selectedRow();
  if (row >= 0) delete PagesBox->takeItem(row);
}

void TFileList::upPageButtonClick() {
  moveSelected(-1);
}

void TFileList::downPageButtonClick() {
  moveSelected(+1);
}

void TFileList::newListButtonClick() {
  PagesBox->clear();
  listField->setText("untitled");
}

void TFileList::loadListButtonClick() {
  const QStringList files = dialogs.openPages(this);
  if (files.isEmpty()) return;
  const QString& name = files.first();
  listField->setText(name);
  TutorProject.setName(name);
  QList<QByteArray> lines;
  if (!TutorProject.load(lines)) {
    dialogs.warn(this, name + " not found");
    return;
  }
  for (const QByteArray& line : lines) appendLine(PagesBox, line);
}

void TFileList::saveListButtonClick() {
  const QString name = dialogs.saveFile(this);
  if (name.isEmpty()) return;
  TutorProject.setName(name);
  listField->setText(name);
  if (!TutorProject.save(linesOf(PagesBox))) dialogs.warn(this, "Enable to write into " + name);
}

void TFileList::listCloseClick() {
  close();
}
