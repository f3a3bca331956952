// Platform services of headbench: where the program lives, the user's home directory and the
// atomic replacement of a whole file. Every call into the operating system stays in this unit,
// so the rest of headbench never asks which system it runs on.
#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// The directory of the running executable's real path (symbolic links resolved), ending in "/".
// REQUIRES: a QCoreApplication exists.
QString programDirectory();

// HOME when it is set and not empty, otherwise the password database's entry for the user.
// Empty only when neither is known.
QString homeDirectory();

// Replaces the file at `path` with `bytes`: the new content goes to a new file in the same
// directory, which is then renamed over the old one, keeping its permission bits. A symbolic
// link is followed, so the file it points to is replaced and the link stays. Where the directory
// refuses a new file, the file is written in place. Yields false when the file cannot be
// written, including a file whose own permissions forbid writing; the old content then stays.
bool replaceFile(const QString& path, const QByteArray& bytes);

}  // namespace platform
