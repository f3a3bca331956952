#include "dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace {

QStringList askForFiles(QWidget* parent, QFileDialog::FileMode mode) {
  QFileDialog dialog(parent);
  dialog.setFileMode(mode);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles();
}

}  // namespace

QString StandardDialogs::openPage(QWidget* parent) {
  const QStringList files = askForFiles(parent, QFileDialog::AnyFile);
  return files.isEmpty() ? QString() : files.first();
}

QStringList StandardDialogs::openPages(QWidget* parent) {
  return askForFiles(parent, QFileDialog::ExistingFiles);
}

QString StandardDialogs::saveFile(QWidget* parent) {
  return QFileDialog::getSaveFileName(parent, {}, {}, {}, nullptr,
                                      QFileDialog::DontConfirmOverwrite);
}

void StandardDialogs::warn(QWidget* parent, const QString& message) {
  QMessageBox::warning(parent, parent ? parent->window()->windowTitle() : QString(), message);
}
