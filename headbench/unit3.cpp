/*
 * Builds a dialog with a close button in a bar above a text area, then fills that area from a
 * file. The constructor fixes the order: panel, bar and text area must exist before the inner
 * layout takes them in, and the text area before loadManual() writes to it. A failed read ends as
 * a message in the text area, not as an error to the caller.
 */
#include "headbench/unit3.h"

#include "headbench/formkit.h"
#include "headbench/textfiles.h"

#include <QFontDatabase>
#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm3::TForm3(const QString& manualFile, QWidget* parent) : QDialog(parent) {
  setObjectName("Form3");
  setWindowTitle("Help");
  resize(540, 374);

  Panel1 = new QFrame(this);
  Panel1->setObjectName("Panel1");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Panel1);

  createToolBar();
  createMemo();
  auto* panelLayout = new QVBoxLayout(Panel1);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  panelLayout->setSpacing(0);
  panelLayout->addWidget(Panel2);
  // The stretch of 1 gives the text all the height the bar leaves: 374 - 40 = 334 pixels at the
  // opening size.
  panelLayout->addWidget(Memo1, 1);

  loadManual(manualFile);
}

void TForm3::createToolBar() {
  Panel2 = new QFrame(Panel1);
  Panel2->setObjectName("Panel2");
  Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Panel2->setFixedHeight(40);
  Button1 = new QPushButton("&Close", Panel2);
  Button1->setObjectName("Button1");
  Button1->setFont(pixelFont("MS Sans Serif", 13));
  Button1->setGeometry(4, 4, 97, 33);
  connect(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
}

void TForm3::createMemo() {
  Memo1 = new QPlainTextEdit(Panel1);
  Memo1->setObjectName("Memo1");
  // The manual is written in fixed columns: its tables line up only in a fixed-width font, and
  // only when no line is wrapped.
  Memo1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QPalette palette = Memo1->palette();
  palette.setColor(QPalette::Base, Qt::white);
  Memo1->setPalette(palette);
}

void TForm3::loadManual(const QString& manualFile) {
  const auto lines = readLogLines(manualFile);
  // Only a failed read takes this branch; a readable file without lines leaves the text area
  // empty.
  if (!lines) {
    Memo1->setPlainText(manualFile + " not found");
    return;
  }
  QStringList text;
  for (const QByteArray& line : *lines) text.append(displayText(line));
  Memo1->setPlainText(text.join('\n'));
}

void TForm3::Button1Click() {
  close();
}
