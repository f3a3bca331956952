// Ini: the settings file "headwriter.ini" that headbench shares with headwriter, held as pairs of
// key and value in the order in which the keys were first seen. headbench loads it at start-up
// (the language box shows the stored language) and, before every generator run, reads it again
// (the user may have edited it meanwhile), sets the key "language" and writes the file again.
// Lines without "=" (blank lines, comments, settings written as "key: value") are kept where they
// stood, so rewriting the file never loses what the user wrote into it. The file is read as the
// console tools read it (sitehelpers/settings_lines.h): a byte order mark or UTF-16, as Windows
// editors save it, is read and written back the same way; a file that is no regular file (a FIFO
// is never waited on) or is larger than a megabyte is not read, and then never replaced.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

#include "sitehelpers/settings_lines.h"

class Ini {
 public:
  explicit Ini(QString fileName);

  // Reads the file, its pairs (through set()) and other lines replacing those held. Yields false,
  // changing nothing, when the file cannot be read.
  bool load();

  // The value of the key, compared byte for byte; nothing when the key is absent.
  std::optional<QByteArray> value(const QByteArray& key) const;

  // Replaces the value of a present key, or appends the pair at the end. Keys are compared byte
  // for byte; the value is stored as given.
  void set(const QByteArray& key, const QByteArray& value);

  // Replaces the file with one "key=value" line per pair, in the encoding it was read in. Yields
  // false when it cannot be written, or, writing nothing, when the last load found a file there
  // that it could not read, so that such a file is never lost.
  bool save() const;

 private:
  // One line of the file: a pair, or (when `isPair` is false) a line without "=" kept in `key`.
  struct Line {
    QByteArray key;
    QByteArray value;
    bool isPair = true;
  };

  QString fileName;
  QList<Line> lines;
  QHash<QByteArray, qsizetype> pairs;  // the position in `lines` of each key's pair
  SettingsEncoding encoding = SettingsEncoding::plain;
  bool unreadable = false;  // the last load found a file that it could not read
};
