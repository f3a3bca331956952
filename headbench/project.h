// Project: the page-list file of the page-list editor. It holds the file's name ("untitled" until
// a list is loaded or saved) and reads and writes the list lines; the lines themselves live in
// the editor's list box.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

class Project {
 public:
  explicit Project(QString name);

  const QString& name() const { return fileName; }
  void setName(const QString& name) { fileName = name; }

  // Appends the file's lines (each up to a line feed, which is dropped; a last line without one
  // counts too) to `lines` and yields their number. Nothing, with `lines` unchanged, when the
  // file cannot be opened for reading.
  std::optional<int> load(QList<QByteArray>& lines) const;

  // Replaces the file with the lines, each followed by a line feed. Yields false when the file
  // cannot be written.
  bool save(const QList<QByteArray>& lines) const;

 private:
  QString fileName;
};
