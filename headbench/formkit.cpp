/*
 * Provides lists of text lines and sizing helpers for forms with a designed layout. A line added
 * by insertLine or appendLine is held twice: as decoded text to show, and as raw bytes under
 * Qt::UserRole, which linesOf returns, so bytes that are not valid UTF-8 survive unchanged.
 * LineList shows and copies the decoded text. The sizing functions take the designed size as a
 * minimum that the content may raise.
 */
#include "headbench/formkit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QByteArrayView>
#include <QClipboard>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <algorithm>
#include <cassert>

namespace {

// Draws each line at a fixed height, measures it by its text alone (cheap on a log of many
// thousand lines) and gives the whole line as the hint of the line under the pointer.
class LineDelegate : public QStyledItemDelegate {
 public:
  LineDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), height(height) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int margin = 2 * (option.widget ? option.widget->style() : QApplication::style())
                               ->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, option.widget);
    const QString text = index.data(Qt::DisplayRole).toString();
    // The extra 2 is one pixel on each side beyond the style's focus margin: with a metric of 2, a
    // text 100 wide gives 100 + 4 + 2 = 106.
    return {option.fontMetrics.horizontalAdvance(text) + margin + 2, height};
  }

  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override {
    if (event->type() != QEvent::ToolTip || !index.isValid())
      return QStyledItemDelegate::helpEvent(event, view, option, index);
    // Rich text wraps at the tip's width, so a line longer than the screen is still seen whole;
    // its blanks are kept as they are.
    const QString line = index.data(Qt::DisplayRole).toString();
    // The text is escaped so that tags in a line show as characters. The rectangle is in viewport
    // coordinates, hence the viewport as the widget; the tip goes away when the pointer leaves it.
    QToolTip::showText(event->globalPos(),
                       "<p style=\"white-space:pre-wrap\">" + line.toHtmlEscaped() + "</p>",
                       view->viewport(), view->visualRect(index));
    return true;
  }

 private:
  int height;
};

}  // namespace

QFont pixelFont(const QString& family, int pixels, bool bold) {
  QFont font(family);
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

QString displayText(const QByteArray& bytes) {
  // Latin-1 gives every byte a character, so the fallback cannot fail: "caf" followed by byte 0xE9
  // is not valid UTF-8 and shows as "café".
  return QByteArrayView(bytes).isValidUtf8() ? QString::fromUtf8(bytes)
                                             : QString::fromLatin1(bytes);
}

LineList::LineList(int itemHeight, QWidget* parent) : QListWidget(parent) {
  assert(itemHeight > 0);
  // The view does not take ownership of a delegate; having the list as parent is what frees it.
  setItemDelegate(new LineDelegate(itemHeight, this));
  setTextElideMode(Qt::ElideNone);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

QString LineList::selectedText() const {
  QString text;
  // Walking the rows gives the lines in list order, whatever order they were selected in.
  for (int row = 0; row < count(); ++row) {
    if (item(row)->isSelected()) text += item(row)->text() + '\n';
  }
  return text;
}

void LineList::keyPressEvent(QKeyEvent* event) {
  if (event == QKeySequence::Copy) {
    const QString text = selectedText();
    // With nothing selected the clipboard keeps its content. The event is accepted either way, so
    // the base class's own copy of the current item never runs.
    if (!text.isEmpty()) QApplication::clipboard()->setText(text);
    event->accept();
    return;
  }
  QListWidget::keyPressEvent(event);
}

void insertLine(QListWidget* list, int row, const QByteArray& bytes) {
  auto* item = new QListWidgetItem(displayText(bytes));
  item->setData(Qt::UserRole, bytes);
  list->insertItem(row, item);
}

void insertLine(QListWidget* list, int row, const QString& text) {
  insertLine(list, row, text.toUtf8());
}

void appendLine(QListWidget* list, const QByteArray& bytes) {
  insertLine(list, list->count(), bytes);
}

void appendLine(QListWidget* list, const QString& text) {
  appendLine(list, text.toUtf8());
}

// An item added without insertLine or appendLine has no bytes under Qt::UserRole and comes back as
// an empty line.
QList<QByteArray> linesOf(const QListWidget* list) {
  QList<QByteArray> lines;
  for (int row = 0; row < list->count(); ++row)
    lines.append(list->item(row)->data(Qt::UserRole).toByteArray());
  return lines;
}

// A push button is measured by its label plus the style's margins, leaving out any minimum width
// in its own hint. With a button margin of 6 and a frame of 2, a 50 by 16 label needs 60 by 26.
QSize contentSize(const QWidget* widget) {
  const auto* button = qobject_cast<const QAbstractButton*>(widget);
  if (!button || !button->inherits("QPushButton")) return widget->minimumSizeHint();
  const QStyle* style = button->style();
  const int margins = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
                      2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
  return button->fontMetrics().size(Qt::TextShowMnemonic, button->text()) + QSize(margins, margins);
}

void keepDesignedSize(QWidget* widget, const QSize& designed) {
  // Each dimension takes the larger value: designed 75 by 25 with content 60 by 26 gives 75 by 26.
  // The size is fixed at the call, so a later change of text needs another call.
  widget->setFixedSize(designed.expandedTo(contentSize(widget)));
}

void keepDesignedHeight(QWidget* widget, int designed) {
  widget->setFixedHeight(std::max(designed, contentSize(widget).height()));
}

QMargins designedMargins(const QWidget* box, const QMargins& designed) {
  const QMargins taken = box->contentsMargins();
  // What the box's title takes beyond the designed top is taken off the bottom, keeping the total
  // height. Designed top 20 and bottom 10 against taken 24 and 1 give an overflow of 4, a top of 0
  // and a bottom of 10 - 1 - 4 = 5.
  const int titleOverflow = std::max(0, taken.top() - designed.top());
  return {std::max(0, designed.left() - taken.left()), std::max(0, designed.top() - taken.top()),
          std::max(0, designed.right() - taken.right()),
          std::max(0, designed.bottom() - taken.bottom() - titleOverflow)};
}
