/*
 * Checks that a page list survives saving and loading, and how loading treats an empty or missing
 * file.
 */
#include "headbench/project.h"

#include "headbench/testfiles.h"

#include <gtest/gtest.h>

namespace {

class ProjectTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  // Initialised from dir, so it must be declared after it.
  QString path = dir.filePath("list.txt");
};

TEST_F(ProjectTest, SavedListLoadsAgainWithEmptyLines) {
  const QList<QByteArray> lines = {"<a href=\"a.html\">a.html</a>", "", "any line"};
  Project project(path);
  ASSERT_TRUE(project.save(lines));
  EXPECT_EQ(readBytes(path), "<a href=\"a.html\">a.html</a>\n\nany line\n");

  QList<QByteArray> loaded;
  // The feed after "any line" is dropped before the split; otherwise a fourth, empty line would
  // appear.
  EXPECT_EQ(project.load(loaded), 3);
  EXPECT_EQ(loaded, lines);
}

TEST_F(ProjectTest, LoadAppendsAfterPresentLines) {
  writeBytes(path, "one\ntwo");  // a last line without line end counts too
  QList<QByteArray> lines = {"zero"};
  EXPECT_EQ(Project(path).load(lines), 2);
  EXPECT_EQ(lines, (QList<QByteArray>{"zero", "one", "two"}));
}

TEST_F(ProjectTest, EmptyFileGivesNoLine) {
  writeBytes(path, "");
  QList<QByteArray> lines;
  // Splitting empty bytes would yield one empty line, so load() answers 0 before it splits.
  EXPECT_EQ(Project(path).load(lines), 0);
  EXPECT_TRUE(lines.isEmpty());
}

TEST_F(ProjectTest, MissingFileLeavesListAndSaysSo) {
  QList<QByteArray> lines = {"kept"};
  // No value at all, unlike the 0 of an empty file, lets a caller tell the two apart.
  EXPECT_FALSE(Project(dir.filePath("missing.txt")).load(lines).has_value());
  EXPECT_EQ(lines, QList<QByteArray>{"kept"});
}

TEST_F(ProjectTest, SaveReportsAFileThatCannotBeWritten) {
  EXPECT_FALSE(Project(dir.filePath("no-such-folder/list.txt")).save({"x"}));
}

}  // namespace
