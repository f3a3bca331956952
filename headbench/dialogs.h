// Dialogs: the file dialogs and the warning box that the windows of headbench show, reached
// through this one interface so that tests can answer them. An empty answer means "Cancel".
// The dialogs set no file-type filter; each opens in the folder that its caller gives.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // The main window's open dialog: one file, full path; the file need not exist.
  virtual QString openPage(QWidget* parent, const QString& directory) = 0;

  // The page-list editor's open dialog: one or more existing files, full paths, in the
  // dialog's order.
  virtual QStringList openPages(QWidget* parent, const QString& directory) = 0;

  // A save dialog: one file, full path; it does not ask before an existing file is replaced.
  virtual QString saveFile(QWidget* parent, const QString& directory) = 0;

  // Reports a one-line problem to the user.
  virtual void warn(QWidget* parent, const QString& message) = 0;
};

// The folder that holds the file `path` (a relative path is taken from the current folder), for
// a dialog to open in; empty, which opens the current folder, when `path` is empty or its
// folder does not exist.
QString directoryOf(const QString& path);

// The toolkit's own dialogs.
class StandardDialogs final : public Dialogs {
 public:
  QString openPage(QWidget* parent, const QString& directory) override;
  QStringList openPages(QWidget* parent, const QString& directory) override;
  QString saveFile(QWidget* parent, const QString& directory) override;
  void warn(QWidget* parent, const QString& message) override;
};
