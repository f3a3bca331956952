// Ini: the settings file "headwriter.ini" that headbench shares with headwriter, held as pairs of
// key and value in the order in which the keys were first seen. headbench loads it at start-up
// (the language box shows the stored language) and, before every generator run, reads it again
// (the user may have edited it meanwhile), sets the key "language" and writes the file again.
// Lines without "=" (blank lines, comments, settings written as "key: value") are kept where they
// stood, so rewriting the file never loses what the user wrote into it.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

class Ini {
 public:
  explicit Ini(QString fileName);

  // Reads the file, its pairs (through set()) and other lines replacing those held. Yields false,
  // changing nothing, when the file cannot be opened for reading.
  bool load();

  // The value of the key, compared byte for byte; nothing when the key is absent.
  std::optional<QByteArray> value(const QByteArray& key) const;

  // Replaces the value of a present key, or appends the pair at the end. Keys are compared byte
  // for byte; the value is stored as given.
  void set(const QByteArray& key, const QByteArray& value);

  // Replaces the file with one "key=value" line per pair. Yields false when it cannot be written.
  bool save() const;

 private:
  // One line of the file: a pair, or (when `isPair` is false) a line without "=" kept in `key`.
  struct Line {
    QByteArray key;
    QByteArray value;
    bool isPair = true;
  };

  // The position of the pair with this key in `lines`, or -1.
  qsizetype indexOf(const QByteArray& key) const;

  QString fileName;
  QList<Line> lines;
};
