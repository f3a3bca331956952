#include "headbench/dialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace {

QStringList askForFiles(QWidget* parent, QFileDialog::FileMode mode, const QString& folder) {
  QFileDialog dialog(parent, {}, folder);
  dialog.setFileMode(mode);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles();
}

}  // namespace

QString folderOf(const QString& path) {
  if (path.isEmpty()) return {};
  const QFileInfo file(path);
  return file.dir().exists() ? file.absolutePath() : QString();
}

QString StandardDialogs::openPage(QWidget* parent, const QString& folder) {
  const QStringList files = askForFiles(parent, QFileDialog::AnyFile, folder);
  return files.isEmpty() ? QString() : files.first();
}

QStringList StandardDialogs::openPages(QWidget* parent, const QString& folder) {
  return askForFiles(parent, QFileDialog::ExistingFiles, folder);
}

QString StandardDialogs::saveFile(QWidget* parent, const QString& folder) {
  return QFileDialog::getSaveFileName(parent, {}, folder, {}, nullptr,
                                      QFileDialog::DontConfirmOverwrite);
}

void StandardDialogs::warn(QWidget* parent, const QString& message) {
  QMessageBox::warning(parent, parent ? parent->window()->windowTitle() : QString(), message);
}
