#include "headbench/project.h"

#include "headbench/textfiles.h"

#include <QFile>
#include <string>

#include "runtime/files.h"

Project::Project(QString name) : fileName(std::move(name)) {}

std::optional<int> Project::load(QList<QByteArray>& lines) const {
  // Only a regular file is read: a FIFO or a device is never waited on.
  std::string file_bytes;
  if (read_bytes(QFile::encodeName(fileName).constData(), file_bytes) != read_result::read)
    return std::nullopt;
  QByteArray bytes(file_bytes.data(), static_cast<qsizetype>(file_bytes.size()));
  if (bytes.isEmpty()) return 0;
  if (bytes.endsWith('\n')) bytes.chop(1);
  const QList<QByteArray> read = bytes.split('\n');
  lines.append(read);
  return static_cast<int>(read.size());
}

bool Project::save(const QList<QByteArray>& lines) const {
  return writeLines(fileName, lines);
}
