/*
 * Checks the platform services against the real file system, environment and password database.
 * The replaceFile tests look at both the content and what surrounds it: leftover files, permission
 * bits, links and refusals. The two directory tests need process-wide state, namely the HOME
 * variable and a QCoreApplication, which they set up themselves.
 */
#include "platform.h"

#include "testfiles.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// `path` names a file that does not exist until a test creates it; `dir` comes first because
// `path` is built from it.
class ReplaceFileTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString path = dir.filePath("file.txt");
};

TEST_F(ReplaceFileTest, ReplacesAndCreates) {
  ASSERT_TRUE(platform::replaceFile(path, "new\n"));
  EXPECT_EQ(readBytes(path), "new\n");
  ASSERT_TRUE(platform::replaceFile(path, "newer\n"));
  EXPECT_EQ(readBytes(path), "newer\n");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"file.txt"});  // no leftovers
}

TEST_F(ReplaceFileTest, KeepsPermissionBits) {
  writeBytes(path, "old");
  const auto permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                           QFileDevice::ReadGroup | QFileDevice::ExeOwner;
  ASSERT_TRUE(QFile::setPermissions(path, permissions));
  ASSERT_TRUE(platform::replaceFile(path, "new"));
  // QFile::permissions also reports the current user's rights in the User flags. They are masked
  // out, since the expected set names only owner and group bits.
  EXPECT_EQ(QFile::permissions(path) &
                ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
            permissions);
}

TEST_F(ReplaceFileTest, FollowsASymbolicLink) {
  const QString target = dir.filePath("target.txt");
  const QString link = dir.filePath("link.txt");
  writeBytes(target, "old");
  ASSERT_TRUE(QFile::link(target, link));
  ASSERT_TRUE(platform::replaceFile(link, "new"));
  // Renaming over the link itself would also give the new content under its name, so the link and
  // the target are both checked.
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(readBytes(target), "new");
}

TEST_F(ReplaceFileTest, ReadOnlyFileStaysAsItIs) {
  // Permission bits do not stop the superuser, so the refusal expected below would not occur.
  if (geteuid() == 0) GTEST_SKIP() << "the superuser may write any file";
  writeBytes(path, "old");
  ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner));
  EXPECT_FALSE(platform::replaceFile(path, "new"));
  EXPECT_EQ(readBytes(path), "old");
}

TEST_F(ReplaceFileTest, WritesInPlaceWhereTheFolderRefusesNewFiles) {
  if (geteuid() == 0) GTEST_SKIP() << "the superuser may write into any folder";
  writeBytes(path, "old");
  // Without the write bit no temporary file can be created here; the execute bit stays so that the
  // file inside can still be reached.
  ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
  EXPECT_TRUE(platform::replaceFile(path, "new"));
  // The folder needs its write bit back before QTemporaryDir can delete what is in it.
  QFile::setPermissions(dir.path(),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  EXPECT_EQ(readBytes(path), "new");
}

TEST(HomeDirectory, ComesFromHomeOrThePasswordDatabase) {
  const QByteArray saved = qgetenv("HOME");
  qputenv("HOME", "/some/home");
  EXPECT_EQ(platform::homeDirectory(), "/some/home");
  // An empty HOME must count like an unset one, so both lead to the password entry.
  qputenv("HOME", "");
  const passwd* entry = getpwuid(getuid());
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(platform::homeDirectory(), QString::fromLocal8Bit(entry->pw_dir));
  qunsetenv("HOME");
  EXPECT_EQ(platform::homeDirectory(), QString::fromLocal8Bit(entry->pw_dir));
  qputenv("HOME", saved);
}

TEST(ProgramDirectory, IsTheRealFolderOfTheExecutable) {
  int argc = 1;
  char name[] = "platform_test";
  char* argv[] = {name, nullptr};
  // QCoreApplication holds on to argc and argv, so they are declared before it and outlive it.
  QCoreApplication app(argc, argv);
  const QString directory = platform::programDirectory();
  EXPECT_TRUE(directory.endsWith('/'));
  // Section 0 to -2 drops the last part of the path: "/a/b/prog" becomes "/a/b", and the slash is
  // added back.
  EXPECT_EQ(directory, QFileInfo("/proc/self/exe").canonicalFilePath().section('/', 0, -2) + '/');
}

}  // namespace
