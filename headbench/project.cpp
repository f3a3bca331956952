#include "headbench/project.h"

#include "headbench/textfiles.h"

#include <QFile>

Project::Project(QString name) : fileName(std::move(name)) {}

std::optional<int> Project::load(QList<QByteArray>& lines) const {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  QByteArray bytes = file.readAll();
  if (bytes.isEmpty()) return 0;
  if (bytes.endsWith('\n')) bytes.chop(1);
  const QList<QByteArray> read = bytes.split('\n');
  lines.append(read);
  return static_cast<int>(read.size());
}

bool Project::save(const QList<QByteArray>& lines) const {
  return writeLines(fileName, lines);
}
