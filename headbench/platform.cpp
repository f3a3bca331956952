#include "platform.h"

#include <pwd.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>
#include <vector>

namespace platform {

QString programDirectory() {
  // On Linux the application path comes from /proc/self/exe, which is already the real path;
  // canonicalPath also resolves a symbolic link in the directory part on other systems.
  return QFileInfo(QCoreApplication::applicationFilePath()).canonicalPath() + '/';
}

QString homeDirectory() {
  const QByteArray home = qgetenv("HOME");
  if (!home.isEmpty()) return QFile::decodeName(home);
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? size : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return {};
  return QFile::decodeName(found->pw_dir);
}

bool replaceFile(const QString& path, const QByteArray& bytes) {
  // QSaveFile writes a temporary file beside the target and renames it over the target; it
  // follows symbolic links, copies the old permission bits and refuses a read-only target.
  QSaveFile file(path);
  file.setDirectWriteFallback(true);
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (file.write(bytes) != bytes.size()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

}  // namespace platform
