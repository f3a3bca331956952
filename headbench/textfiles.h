// Line-oriented reading and writing of the text files that headbench shows and saves: tool logs,
// the manual and the result list; and the safe replacement of every file that headbench writes.
// Lines are bytes; a line keeps the line end it had on disk.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// True when the file can be opened for reading (it is opened and closed again, without waiting on
// a FIFO or a device).
bool fileExists(const QString& path);

// What tells one version of a file from another: its modification time and its size; empty when
// there is no regular file. A file written anew since (as a tool writes its log) has another one.
QString fileStamp(const QString& path);

// The file's lines, each with its line end, a line longer than 65,535 bytes (line_piece_bytes)
// split into pieces of that size, as fgets reads them (a NUL byte ends its piece). Nothing when the
// file cannot be read; only a regular file is read, so that a FIFO or a device is never waited on.
std::optional<QList<QByteArray>> readLinePieces(const QString& path);

// The piece with every byte of its trailing run of control bytes (values 1 to 31: line feed,
// carriage return, tab...) replaced by a blank; the length does not change.
QByteArray blankTrailingControls(QByteArray piece);

// The lines of a log or of the manual as they are shown: the pieces of readLinePieces with their
// trailing control bytes blanked. Nothing when the file cannot be opened for reading.
std::optional<QList<QByteArray>> readLogLines(const QString& path);

// Replaces the file at `path` with `bytes` as the console tools replace a page (the runtime's
// save_bytes): a file that holds the bytes already is left alone; otherwise the new content goes
// to a new file in the same directory, which takes the old one's owner and group where the user
// may set them, its mode bits and its access list, and is then renamed over it. A symbolic link is
// followed, so the file it points to is replaced and the link stays. Where the directory refuses a
// new file, the file is written in place, its new length reserved first. Yields false when the
// file cannot be written; the old content then stays. A file that its permission bits or access
// list make read-only is never replaced (for the superuser: one whose owner has no write bit).
bool saveBytes(const QString& path, const QByteArray& bytes);

// Replaces the file with the lines, each followed by a line feed, as saveBytes does.
bool writeLines(const QString& path, const QList<QByteArray>& lines);
