// Small helpers shared by the windows of headbench: fonts given in pixels, list boxes of whole
// lines of bytes, and the sizes and margins that lay a window out as designed while leaving room
// for the platform's fonts.
//
// A list box line keeps the bytes it was made from, so that saving the list writes back exactly
// what a log or a list file held, whatever its encoding. It shows them as UTF-8 when they are
// valid UTF-8, and as Latin-1 otherwise.
#pragma once

#include <QByteArray>
#include <QFont>
#include <QList>
#include <QListWidget>
#include <QMargins>
#include <QSize>
#include <QString>

class QWidget;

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

void insertLine(QListWidget* list, int row, const QByteArray& bytes);
void insertLine(QListWidget* list, int row, const QString& text);  // stored as UTF-8
void appendLine(QListWidget* list, const QByteArray& bytes);
void appendLine(QListWidget* list, const QString& text);  // stored as UTF-8
QList<QByteArray> linesOf(const QListWidget* list);

// The smallest size that shows the widget's content with the platform's fonts and style: a
// button's text with the button's margins (not the wider default some styles give every
// button), another widget's minimum size hint.
QSize contentSize(const QWidget* widget);

// Keeps the widget at its designed size, made larger only where its content needs more room.
void keepDesignedSize(QWidget* widget, const QSize& designed);
// The same for the height alone; the width is left to the layout.
void keepDesignedHeight(QWidget* widget, int designed);

// Layout margins that put a box's content at the designed distances from the box's outer edges,
// less what the box's own frame and title take. Where the title takes more than the designed top
// distance, the content moves down by the difference and the bottom distance gives it back.
QMargins designedMargins(const QWidget* box, const QMargins& designed);
