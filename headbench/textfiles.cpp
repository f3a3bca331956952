/*
 * Moves lines of bytes between files and lists, on top of the runtime's file calls. Reading for
 * display runs from readLinePieces through blankTrailingControls in readLogLines; writing runs
 * from writeLines through saveBytes, whose result reaches the caller unchanged.
 */
#include "headbench/textfiles.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <string>
#include <string_view>

#include "runtime/files.h"

bool fileExists(const QString& path) {
  return file_kind(QFile::encodeName(path).constData()).str() == "file";
}

QString fileStamp(const QString& path) {
  const QFileInfo info(path);
  if (!info.isFile()) return QString();
  // The blank keeps the two numbers apart; without it, 12 and 3 would read the same as 1 and 23.
  return QString::number(info.lastModified().toMSecsSinceEpoch()) + ' ' +
         QString::number(info.size());
}

std::optional<QList<QByteArray>> readLinePieces(const QString& path) {
  std::string bytes;
  if (read_bytes(QFile::encodeName(path).constData(), bytes) != read_result::read)
    return std::nullopt;
  QList<QByteArray> pieces;
  line_reader lines(bytes);
  for (std::string_view piece; lines.next(piece);)
    pieces.append(QByteArray(piece.data(), static_cast<qsizetype>(piece.size())));
  return pieces;
}

QByteArray blankTrailingControls(QByteArray piece) {
  for (qsizetype i = piece.size() - 1; i >= 0; --i) {
    const auto byte = static_cast<unsigned char>(piece[i]);
    // The scan stops at the first other byte from the end, so "a\tb\t\n" keeps its inner tab and
    // becomes "a\tb" with two blanks.
    if (byte < 1 || byte > 31) break;
    piece[i] = ' ';
  }
  return piece;
}

std::optional<QList<QByteArray>> readLogLines(const QString& path) {
  auto lines = readLinePieces(path);
  // An unreadable file passes through as nothing, distinct from an empty list.
  if (lines) {
    for (QByteArray& line : *lines) line = blankTrailingControls(std::move(line));
  }
  return lines;
}

bool saveBytes(const QString& path, const QByteArray& bytes) {
  return save_bytes(QFile::encodeName(path).constData(),
                    std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

bool writeLines(const QString& path, const QList<QByteArray>& lines) {
  QByteArray bytes;
  for (const QByteArray& line : lines) bytes += line + '\n';
  return saveBytes(path, bytes);
}
