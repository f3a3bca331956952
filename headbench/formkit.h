// Small helpers shared by the windows of headbench: fonts given in pixels and list boxes of whole
// lines of bytes.
//
// A list box line keeps the bytes it was made from, so that saving the list writes back exactly
// what a log or a list file held, whatever its encoding. It shows them as UTF-8 when they are
// valid UTF-8, and as Latin-1 otherwise.
#pragma once

#include <QByteArray>
#include <QFont>
#include <QList>
#include <QListWidget>
#include <QString>

QFont pixelFont(const QString& family, int pixels, bool bold = false);

// How a line of bytes is shown on screen.
QString displayText(const QByteArray& bytes);

// A list box of lines of a fixed item height. A line is shown whole: a line wider than the box
// scrolls sideways, and the hint of the line under the pointer is the whole line (the box's own
// hint shows elsewhere). Ctrl+C copies the selected lines, in list order, to the clipboard.
// REQUIRES: itemHeight > 0.
class LineList : public QListWidget {
 public:
  LineList(int itemHeight, QWidget* parent);

  // The shown text of the selected lines in list order, each followed by a line feed.
  QString selectedText() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

void appendLine(QListWidget* list, const QByteArray& bytes);
void appendLine(QListWidget* list, const QString& text);  // stored as UTF-8
QList<QByteArray> linesOf(const QListWidget* list);
