/*
 * Holds settings as an ordered list of lines plus an index from key to list position. load()
 * decodes the bytes, sends pairs through set() and appends other lines directly, while save()
 * walks the list alone. The list only grows or is cleared together with the index, so stored
 * positions stay valid.
 */
#include "headbench/ini.h"

#include <QFile>
#include <string>
#include <string_view>

#include "headbench/textfiles.h"
#include "runtime/files.h"

namespace {

QByteArray bytesOf(std::string_view bytes) {
  return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QByteArray withoutLineEnd(std::string_view piece) {
  // The feed goes before the return, so "a\r\n" becomes "a"; in the other order the return would
  // stay.
  if (piece.ends_with('\n')) piece.remove_suffix(1);
  if (piece.ends_with('\r')) piece.remove_suffix(1);
  return bytesOf(piece);
}

}  // namespace

Ini::Ini(QString fileName) : fileName(std::move(fileName)) {}

bool Ini::load() {
  std::string bytes;
  const SettingsRead read = readSettingsBytes(QFile::encodeName(fileName).constData(), bytes);
  // A missing file leaves the flag false, so that a later save() may create it.
  unreadable = read != SettingsRead::read && read != SettingsRead::missing;
  if (read != SettingsRead::read) return false;
  const std::string content = settingsText(bytes, &encoding);
  lines.clear();
  pairs.clear();
  line_reader pieces(content);
  for (std::string_view piece; pieces.next(piece);) {
    std::string_view key, value;
    if (splitSettingsLine(piece, SettingsSeparator::equalsOnly, &key, &value))
      set(bytesOf(key), bytesOf(value));
    else
      lines.append({withoutLineEnd(piece), {}, false});
  }
  return true;
}

std::optional<QByteArray> Ini::value(const QByteArray& key) const {
  const auto found = pairs.constFind(key);
  if (found == pairs.constEnd()) return std::nullopt;
  return lines[*found].value;
}

void Ini::set(const QByteArray& key, const QByteArray& value) {
  const auto found = pairs.constFind(key);
  if (found != pairs.constEnd()) {
    lines[*found].value = value;
    return;
  }
  pairs.insert(key, lines.size());
  lines.append({key, value, true});
}

bool Ini::save() const {
  if (unreadable) return false;
  std::string text;
  for (const Line& line : lines) {
    const QByteArray written = line.isPair ? line.key + '=' + line.value : line.key;
    text.append(written.constData(), static_cast<size_t>(written.size()));
    text += '\n';
  }
  return saveBytes(fileName, bytesOf(settingsBytes(text, encoding)));
}
