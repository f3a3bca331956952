#include "headbench/textfiles.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

bool fileExists(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly);
}

std::optional<QList<QByteArray>> readLinePieces(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  QList<QByteArray> pieces;
  while (!file.atEnd()) {
    // Like fgets with a buffer one byte larger than a piece: the size given includes room for a
    // terminating zero.
    QByteArray piece = file.readLine(kMaxLinePiece + 1);
    if (piece.isEmpty()) break;  // a read error ends the file as the end of file would
    pieces.append(std::move(piece));
  }
  return pieces;
}

QByteArray blankTrailingControls(QByteArray piece) {
  for (qsizetype i = piece.size() - 1; i >= 0; --i) {
    const auto byte = static_cast<unsigned char>(piece[i]);
    if (byte < 1 || byte > 31) break;
    piece[i] = ' ';
  }
  return piece;
}

std::optional<QList<QByteArray>> readLogLines(const QString& path) {
  auto lines = readLinePieces(path);
  if (lines) {
    for (QByteArray& line : *lines) line = blankTrailingControls(std::move(line));
  }
  return lines;
}

bool replaceFile(const QString& path, const QByteArray& bytes) {
  // The superuser may write any file, so the owner's write bit is what marks a file read-only.
  const QFileInfo old(path);
  if (old.exists() && !old.permissions().testFlag(QFileDevice::WriteOwner)) return false;
  // QSaveFile writes a temporary file beside the target and renames it over the target; it
  // follows symbolic links, copies the old permission bits and refuses a target that the user
  // may not write.
  QSaveFile file(path);
  file.setDirectWriteFallback(true);
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (file.write(bytes) != bytes.size()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

bool writeLines(const QString& path, const QList<QByteArray>& lines) {
  QByteArray bytes;
  for (const QByteArray& line : lines) bytes += line + '\n';
  return replaceFile(path, bytes);
}
