/*
 * Answers file questions with Qt's modal dialogs: both open calls share one helper and differ in
 * the file mode, and cancelling yields an empty string or list.
 */
#include "headbench/dialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace {

QStringList askForFiles(QWidget* parent, QFileDialog::FileMode mode, const QString& directory) {
  QFileDialog dialog(parent, {}, directory);
  dialog.setFileMode(mode);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles();
}

}  // namespace

QString directoryOf(const QString& path) {
  if (path.isEmpty()) return {};
  const QFileInfo file(path);
  // Only the folder is checked, so a page not yet created still gives its folder: "news/new.html"
  // yields the absolute path of news if that exists.
  return file.dir().exists() ? file.absolutePath() : QString();
}

QString StandardDialogs::openPage(QWidget* parent, const QString& directory) {
  // AnyFile accepts a typed name with no file behind it; the emptiness check matters because
  // first() needs a non-empty list.
  const QStringList files = askForFiles(parent, QFileDialog::AnyFile, directory);
  return files.isEmpty() ? QString() : files.first();
}

QStringList StandardDialogs::openPages(QWidget* parent, const QString& directory) {
  return askForFiles(parent, QFileDialog::ExistingFiles, directory);
}

QString StandardDialogs::saveFile(QWidget* parent, const QString& directory) {
  return QFileDialog::getSaveFileName(parent, {}, directory, {}, nullptr,
                                      QFileDialog::DontConfirmOverwrite);
}

void StandardDialogs::warn(QWidget* parent, const QString& message) {
  QMessageBox::warning(parent, parent ? parent->window()->windowTitle() : QString(), message);
}
