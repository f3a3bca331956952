#include "headbench/ini.h"

#include "headbench/textfiles.h"

namespace {

bool isBlankOrControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 1 && byte <= 32;
}

// Drops every leading and trailing byte whose value lies in 1..32.
QByteArray trimmed(QByteArrayView bytes) {
  while (!bytes.isEmpty() && isBlankOrControl(bytes.front())) bytes = bytes.sliced(1);
  while (!bytes.isEmpty() && isBlankOrControl(bytes.back())) bytes.chop(1);
  return bytes.toByteArray();
}

QByteArray withoutLineEnd(QByteArray piece) {
  if (piece.endsWith('\n')) piece.chop(1);
  if (piece.endsWith('\r')) piece.chop(1);
  return piece;
}

}  // namespace

Ini::Ini(QString fileName) : fileName(std::move(fileName)) {}

bool Ini::load() {
  const auto pieces = readLinePieces(fileName);
  if (!pieces) return false;
  lines.clear();
  for (const QByteArray& piece : *pieces) {
    const QByteArray line = trimmed(piece);
    const qsizetype separator = line.indexOf('=');
    if (separator < 0) {
      lines.append({withoutLineEnd(piece), {}, false});
      continue;
    }
    set(trimmed(QByteArrayView(line).first(separator)),
        trimmed(QByteArrayView(line).sliced(separator + 1)));
  }
  return true;
}

qsizetype Ini::indexOf(const QByteArray& key) const {
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (lines[i].isPair && lines[i].key == key) return i;
  }
  return -1;
}

std::optional<QByteArray> Ini::value(const QByteArray& key) const {
  const qsizetype found = indexOf(key);
  if (found < 0) return std::nullopt;
  return lines[found].value;
}

void Ini::set(const QByteArray& key, const QByteArray& value) {
  const qsizetype found = indexOf(key);
  if (found >= 0)
    lines[found].value = value;
  else
    lines.append({key, value, true});
}

bool Ini::save() const {
  QList<QByteArray> text;
  for (const Line& line : lines) text.append(line.isPair ? line.key + '=' + line.value : line.key);
  return writeLines(fileName, text);
}
