#include "formkit.h"

#include <QByteArrayView>
#include <QListWidget>
#include <QStyledItemDelegate>

namespace {

class FixedHeightDelegate : public QStyledItemDelegate {
 public:
  FixedHeightDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), height(height) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(height);
    return size;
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
  return QByteArrayView(bytes).isValidUtf8() ? QString::fromUtf8(bytes)
                                             : QString::fromLatin1(bytes);
}

void appendLine(QListWidget* list, const QByteArray& bytes) {
  auto* item = new QListWidgetItem(displayText(bytes));
  item->setData(Qt::UserRole, bytes);
  list->addItem(item);
}

void appendLine(QListWidget* list, const QString& text) {
  appendLine(list, text.toUtf8());
}

QList<QByteArray> linesOf(const QListWidget* list) {
  QList<QByteArray> lines;
  for (int row = 0; row < list->count(); ++row)
    lines.append(list->item(row)->data(Qt::UserRole).toByteArray());
  return lines;
}

void setItemHeight(QListWidget* list, int pixels) {
  list->setUniformItemSizes(true);
  list->setItemDelegate(new FixedHeightDelegate(pixels, list));
}
