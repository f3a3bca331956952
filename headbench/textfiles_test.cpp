/*
 * Exercises the reading, blanking and saving of lines against real files. The fixture gives each
 * of its tests a fresh temporary folder, so that permissions, links and leftovers can be checked
 * without one test disturbing another. Expected contents are compared as raw bytes. Tests that
 * take away write permission give it back before they end, since later steps and the removal of
 * the folder depend on it.
 */
#include "headbench/textfiles.h"

#include "headbench/testfiles.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace {

class TextFilesTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  // Built from dir, which must therefore be declared first.
  QString path = dir.filePath("log.txt");
};

TEST(BlankTrailingControls, ReplacesOnlyTheTrailingRun) {
  const struct {
    QByteArray in, out;
  } cases[] = {
      {"line\n", "line "},
      {"line\r\n", "line  "},
      {"a\tb\t\n", "a\tb  "},                           // a tab inside the line stays
      {"keep  ", "keep  "},                             // blanks are not control bytes
      {"x\x01\x1f", "x  "},                             // values 1 and 31 are in the run
      {QByteArray("x\0\n", 3), QByteArray("x\0 ", 3)},  // a zero byte ends the run
      {"\n", " "},
      {"", ""},
  };
  // A failing input is printed in hex, because control bytes would not show.
  for (const auto& c : cases) EXPECT_EQ(blankTrailingControls(c.in), c.out) << c.in.toHex().data();
}

TEST_F(TextFilesTest, LogLinesEndInOneBlankPerLineEndByte) {
  writeBytes(path, "Headreader\n\nLink:a.html\r\nlast");
  const auto lines = readLogLines(path);
  ASSERT_TRUE(lines);
  // The lone feed becomes one blank, the return and feed become two, and "last" gains none because
  // it had no line end.
  EXPECT_EQ(*lines, (QList<QByteArray>{"Headreader ", " ", "Link:a.html  ", "last"}));
}

TEST_F(TextFilesTest, LongLinesComeInPiecesOf65535Bytes) {
  // Two full pieces and a rest: 65535 * 2 + 10 = 131080 bytes before the line feed.
  const QByteArray line(65535 * 2 + 10, 'x');
  writeBytes(path, line + "\nnext\n");
  const auto lines = readLogLines(path);
  ASSERT_TRUE(lines);
  // The long line gives pieces of 65535, 65535 and 11 bytes, the last being ten letters and the
  // feed; "next" is the fourth.
  ASSERT_EQ(lines->size(), 4);
  EXPECT_TRUE((*lines)[0] == line.first(65535)) << (*lines)[0].size();
  EXPECT_TRUE((*lines)[1] == line.sliced(65535, 65535)) << (*lines)[1].size();
  EXPECT_EQ((*lines)[2], QByteArray(10, 'x') + ' ');
  EXPECT_EQ((*lines)[3], "next ");
}

TEST_F(TextFilesTest, EmptyAndMissingFilesDiffer) {
  writeBytes(path, "");
  const auto empty = readLogLines(path);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->isEmpty());
  EXPECT_FALSE(readLogLines(dir.filePath("missing.log")));
  // The folder exists, yet only a regular file counts as readable.
  EXPECT_FALSE(readLogLines(dir.path()));  // a directory is no log
}

TEST_F(TextFilesTest, FileExistsMeansReadable) {
  writeBytes(path, "x");
  EXPECT_TRUE(fileExists(path));
  EXPECT_FALSE(fileExists(dir.filePath("missing")));
  EXPECT_FALSE(fileExists(dir.path()));
}

TEST_F(TextFilesTest, WriteLinesEndsEveryLineKeepingBytes) {
  // The last line is a single byte that is not valid UTF-8, so any conversion to text on the way
  // would change it.
  ASSERT_TRUE(writeLines(path, {"\"prog\" -r0 -g  \"p\"", "Done", "Log line ", "\xe7"}));
  EXPECT_EQ(readBytes(path), "\"prog\" -r0 -g  \"p\"\nDone\nLog line \n\xe7\n");
  // The file still holds the earlier lines here, so this also shows that old content is replaced
  // and not added to.
  ASSERT_TRUE(writeLines(path, {}));
  EXPECT_EQ(readBytes(path), "");  // an empty list gives an empty file
}

TEST_F(TextFilesTest, SaveBytesReplacesAndCreatesWithoutLeftovers) {
  ASSERT_TRUE(saveBytes(path, "new\n"));
  EXPECT_EQ(readBytes(path), "new\n");
  ASSERT_TRUE(saveBytes(path, "newer\n"));
  EXPECT_EQ(readBytes(path), "newer\n");
  // Hidden files are listed too, so that a temporary file left beside the target would be noticed.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"log.txt"});
}

// headbench writes its files as the tools write pages: one that holds the bytes already keeps its
// date.
TEST_F(TextFilesTest, SaveBytesLeavesAFileThatHoldsTheBytesAlone) {
  writeBytes(path, "same\n");
  // A time far in the past, so that a rewrite cannot happen to give the same one.
  const QDateTime old = QDateTime::fromSecsSinceEpoch(1000000000);
  {
    // ReadWrite opens without truncating, so the content stays, and the block closes the file
    // before saveBytes looks at it.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
  }
  ASSERT_TRUE(saveBytes(path, "same\n"));
  EXPECT_EQ(QFileInfo(path).lastModified(), old);
  ASSERT_TRUE(saveBytes(path, "other\n"));
  EXPECT_NE(QFileInfo(path).lastModified(), old);
}

TEST_F(TextFilesTest, SaveBytesKeepsPermissionBits) {
  writeBytes(path, "old");
  // Mode 0740; the owner's execute bit is one that a newly created file does not normally get, so
  // it has to be copied from the old file.
  const auto permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                           QFileDevice::ReadGroup | QFileDevice::ExeOwner;
  ASSERT_TRUE(QFile::setPermissions(path, permissions));
  ASSERT_TRUE(saveBytes(path, "new"));
  // Qt also reports what the current user may do, in the User flags; these were not set above and
  // are masked out of the comparison.
  EXPECT_EQ(QFile::permissions(path) &
                ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
            permissions);
}

TEST_F(TextFilesTest, SaveBytesFollowsASymbolicLink) {
  const QString target = dir.filePath("target.txt");
  const QString link = dir.filePath("link.txt");
  writeBytes(target, "old");
  ASSERT_TRUE(QFile::link(target, link));
  ASSERT_TRUE(saveBytes(link, "new"));
  // Renaming over the link itself would leave a regular file here and the old bytes in the target.
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(readBytes(target), "new");
}

TEST_F(TextFilesTest, ReadOnlyFileStaysAsItIs) {
  // Read-only for its owner: never replaced, by the superuser neither.
  const QFileDevice::Permissions readOnlyForTheOwner[] = {
      QFileDevice::ReadOwner, QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                  QFileDevice::WriteGroup | QFileDevice::WriteOther};
  // The second mode, 0462, lets group and others write but not the owner, so the owner's bit alone
  // must decide.
  for (const auto permissions : readOnlyForTheOwner) {
    writeBytes(path, "old");
    ASSERT_TRUE(QFile::setPermissions(path, permissions));
    EXPECT_FALSE(saveBytes(path, "new"));
    EXPECT_FALSE(writeLines(path, {"new"}));
    EXPECT_EQ(readBytes(path), "old");
    // Without write permission, writeBytes could not set up the next round.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  }
}

TEST_F(TextFilesTest, SaveBytesWritesInPlaceWhereTheFolderRefusesNewFiles) {
  writeBytes(path, "old");
  // The file is created first, because mode 0500 on the folder refuses new entries while existing
  // files can still be opened.
  ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
  // Where permission bits do not bind the user, the in-place path would not be reached, so the
  // test restores the folder and skips.
  if (QFileInfo(dir.path()).isWritable()) {
    QFile::setPermissions(dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    GTEST_SKIP() << "this user (the superuser) may write into any folder";
  }
  // An EXPECT, not an ASSERT: a failure must not leave the test before the folder is writable
  // again, or its content could not be removed.
  EXPECT_TRUE(saveBytes(path, "new"));
  QFile::setPermissions(dir.path(),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  EXPECT_EQ(readBytes(path), "new");
}

TEST_F(TextFilesTest, WriteLinesFailsWithoutTouchingOtherFiles) {
  EXPECT_FALSE(writeLines(dir.filePath("missing-folder/out.txt"), {"x"}));
  EXPECT_FALSE(writeLines(dir.path(), {"x"}));  // a directory is not replaced
  EXPECT_TRUE(QFileInfo(dir.path()).isDir());
}

}  // namespace
