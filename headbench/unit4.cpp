#include "headbench/unit4.h"

#include "headbench/dialogs.h"
#include "headbench/formkit.h"
#include "headbench/project.h"

#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <string>

#include "sitehelpers/href.h"

namespace {

// A static text that shows a long name with its middle left out, so that the start and the end
// of a path stay in sight however narrow the window; the whole name is its hint.
class NameField : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  bool event(QEvent* event) override {
    if (event->type() != QEvent::ToolTip) return QLabel::event(event);
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
    return true;
  }

  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    drawFrame(&painter);
    const QRect room = contentsRect().adjusted(margin() + 2, 0, -margin() - 2, 0);
    painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(text(), Qt::ElideMiddle, room.width()));
  }
};

}  // namespace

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
                                   const QSize& designed, void (TFileList::*handler)()) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  keepDesignedSize(button, designed);
  button->setAutoDefault(false);
  connect(button, &QPushButton::clicked, this, handler);
  return button;
}

// Panel1, on the left: the row of list buttons above the list. The buttons give it its designed
// width of 281 pixels, or what they need with the platform's fonts, and Panel3 its height of 32.
void TFileList::createPagePanel() {
  Panel1 = new QFrame(this);
  Panel1->setObjectName("Panel1");
  Panel1->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

  Panel3 = new QFrame(Panel1);
  Panel3->setObjectName("Panel3");
  Panel3->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel3->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  addPageButton =
      makeButton("addPageButton", "&Add", Panel3, {69, 25}, &TFileList::addPageButtonClick);
  delPageButton =
      makeButton("delPageButton", "&Suppress", Panel3, {69, 25}, &TFileList::delPageButtonClick);
  upPageButton = makeButton("upPageButton", "&Up", Panel3, {57, 25}, &TFileList::upPageButtonClick);
  downPageButton =
      makeButton("downPageButton", "&Down", Panel3, {64, 25}, &TFileList::downPageButtonClick);
  auto* buttons = new QHBoxLayout(Panel3);
  buttons->setContentsMargins(designedMargins(Panel3, {4, 4, 9, 3}));
  buttons->setSpacing(3);
  for (QPushButton* button : {addPageButton, delPageButton, upPageButton, downPageButton})
    buttons->addWidget(button);
  buttons->addStretch();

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

// Panel2, on the right: the list's name, which grows with the window, and the list buttons at
// their designed distances from the panel's top left corner.
void TFileList::createListPanel() {
  Panel2 = new QFrame(this);
  Panel2->setObjectName("Panel2");
  Panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);

  Label1 = new QLabel("Page name:", Panel2);
  Label1->setObjectName("Label1");
  Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  keepDesignedHeight(Label1, 24);  // the name lies 24 pixels below the label's top

  listField = new NameField("untitled", Panel2);
  listField->setObjectName("listField");
  listField->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  QFont bold = listField->font();
  bold.setBold(true);
  listField->setFont(bold);
  keepDesignedHeight(listField, 21);
  listField->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

  newListButton =
      makeButton("newListButton", "&New", Panel2, {75, 25}, &TFileList::newListButtonClick);
  loadListButton =
      makeButton("loadListButton", "&Load", Panel2, {75, 25}, &TFileList::loadListButtonClick);
  saveListButton =
      makeButton("saveListButton", "Sa&ve", Panel2, {75, 25}, &TFileList::saveListButtonClick);
  listClose = makeButton("listClose", "&Return", Panel2, {97, 33}, &TFileList::listCloseClick);

  auto* files = new QHBoxLayout;
  files->setSpacing(5);
  for (QPushButton* button : {newListButton, loadListButton, saveListButton})
    files->addWidget(button);
  files->addStretch();
  auto* back = new QHBoxLayout;
  back->addSpacing(64);  // "Return" lies 80 pixels from the panel's left edge
  back->addWidget(listClose);
  back->addStretch();

  auto* layout = new QVBoxLayout(Panel2);
  layout->setContentsMargins(designedMargins(Panel2, {16, 96, 16, 16}));
  layout->setSpacing(0);
  layout->addWidget(Label1);
  layout->addWidget(listField);
  layout->addSpacing(27);  // the list buttons lie at 168 pixels, 27 below the name
  layout->addLayout(files);
  layout->addSpacing(87);  // "Return" lies at 280 pixels, 87 below them
  layout->addLayout(back);
  layout->addStretch();
}

// The folder of the list last loaded or saved, where the file dialogs open.
QString TFileList::listDirectory() const {
  return directoryOf(TutorProject.name());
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
  for (const QString& file : dialogs.openPages(this, listDirectory())) {
    // The name, as UTF-8, written as linkpager writes it, so that no name breaks the line.
    const std::string name = QFileInfo(file).fileName().toStdString();
    const std::string line = "<a href=\"" + hrefValue(name) + "\">" + linkText(name) + "</a>";
    appendLine(PagesBox, QByteArray(line.data(), static_cast<qsizetype>(line.size())));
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
  const QStringList files = dialogs.openPages(this, listDirectory());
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
  const QString name = dialogs.saveFile(this, listDirectory());
  if (name.isEmpty()) return;
  TutorProject.setName(name);
  listField->setText(name);
  if (!TutorProject.save(linesOf(PagesBox))) dialogs.warn(this, "Enable to write into " + name);
}

void TFileList::listCloseClick() {
  close();
}
