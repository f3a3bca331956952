/*
 * Builds a dialog whose raised panel fills the window, with three labels and a close button placed
 * on it at fixed pixel positions. The constructor makes the panel before it calls the two helper
 * methods, because both use it as the parent of their widgets. A click on the button closes the
 * dialog; no result is kept.
 */
#include "headbench/unit2.h"

#include "headbench/formkit.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

TForm2::TForm2(QWidget* parent) : QDialog(parent) {
  setObjectName("Form2");
  setWindowTitle("About Headwriter");
  resize(364, 284);
  setBackgroundRole(QPalette::Window);

  Panel1 = new QFrame(this);
  Panel1->setObjectName("Panel1");
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel1->setFont(pixelFont("MS Sans Serif", 13));
  Panel1->setBackgroundRole(QPalette::Button);  // the menu colour
  Panel1->setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Panel1);

  createLabels();
  createCloseButton();
}

namespace {

// Centres a label on its box, widening the box when the text needs more room with the fonts at
// hand (the designed fonts may be missing and replaced by wider ones).
void placeCentred(QLabel* label, const QRect& box) {
  const int width = std::max(box.width(), label->sizeHint().width());
  // QRect::center() rounds down, so the added 1 puts a box of even width back where it was: {40,
  // 120, 298, 24} has its centre at 188, and 189 - 149 gives 40. Text that needs 320 pixels starts
  // at 189 - 160 = 29 and so spreads to both sides.
  label->setGeometry(box.center().x() + 1 - width / 2, box.y(), width, box.height());
  label->setAlignment(Qt::AlignCenter);
}

}  // namespace

void TForm2::createLabels() {
  const auto makeLabel = [this](const char* name, const QString& text, const QFont& font) {
    auto* label = new QLabel(text, Panel1);
    label->setObjectName(name);
    label->setFont(font);
    return label;
  };
  Label1 = makeLabel("Label1", "Headwriter", pixelFont("Stencil BT", 24));
  Label1->setGeometry(80, 40, 215, 27);
  Label3 = makeLabel("Label3", QString::fromUtf8("\u00a9 2025 The Headwriter team"),
                     pixelFont("Handscript SF", 21));
  placeCentred(Label3, {40, 120, 298, 24});
  Label4 = makeLabel("Label4", "headwriter.example.org", pixelFont("MS Sans Serif", 16, true));
  placeCentred(Label4, {88, 168, 178, 20});
}

void TForm2::createCloseButton() {
  Button1 = new QPushButton("&Close", Panel1);
  Button1->setObjectName("Button1");
  Button1->setGeometry(96, 216, 161, 25);
  connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
}

void TForm2::Button1Click() {
  close();
}
