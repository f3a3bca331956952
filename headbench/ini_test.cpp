#include "headbench/ini.h"

#include "headbench/testfiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

namespace {

class IniTest : public ::testing::Test {
 protected:
  // Loads `before` and saves it again without change; yields what the file then holds.
  QByteArray roundTrip(const QByteArray& before) {
    // The input is on disk before load() runs, and the result is read from disk after save(), so
    // both directions are covered at once.
    writeBytes(path, before);
    Ini ini(path);
    EXPECT_TRUE(ini.load());
    EXPECT_TRUE(ini.save());
    return readBytes(path);
  }

  // Must be declared before `path`, whose initialiser asks it for a file name.
  QTemporaryDir dir;
  QString path = dir.filePath("headwriter.ini");
};

struct RoundTripCase {
  const char* name;
  QByteArray before;
  QByteArray after;
};

TEST_F(IniTest, LoadAndSaveRewriteThePairs) {
  const RoundTripCase cases[] = {
      {"later key replaces value, keeps first place", "a = 1\nb=2\na=3\n", "a=3\nb=2\n"},
      {"blanks and controls around key and value", "language =  english  \t\r\n",
       "language=english\n"},
      {"value keeps every = after the first", "x=a=b\n", "x=a=b\n"},
      {"line starting with = has an empty key", "=value\n", "=value\n"},
      {"keys differing in case stay apart", "Key=1\nkey=2\n", "Key=1\nkey=2\n"},
      {"last line without line end", "a=1\nb=2", "a=1\nb=2\n"},
      {"empty key and value", " = \n", "=\n"},
      {"bytes stay as they are",
       "language=fran\xc3\xa7"
       "ais\n",
       "language=fran\xc3\xa7"
       "ais\n"},
  };
  for (const auto& c : cases) {
    // Adds the case name to a failure message, as the line number is the same for every case.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(roundTrip(c.before), c.after);
  }
}

TEST_F(IniTest, LinesWithoutEqualsSignAreKeptInPlace) {
  // The generator also accepts "key: value" lines; a rewrite must not lose them.
  EXPECT_EQ(roundTrip("# my settings\n\nlogfile: /tmp/run.log\nlanguage=english\n"),
            "# my settings\n\nlogfile: /tmp/run.log\nlanguage=english\n");
}

TEST_F(IniTest, SetReplacesOrAppends) {
  writeBytes(path, "author=Ann\nlanguage=english\nrobots=none\n");
  Ini ini(path);
  ASSERT_TRUE(ini.load());
  // The key is present, so its line keeps its place between "author" and "robots"; "revisit" is
  // new and goes to the end.
  ini.set("language",
          "fran\xc3\xa7"
          "ais");
  ini.set("revisit", " 7-days ");  // a set value is stored as given
  ASSERT_TRUE(ini.save());
  EXPECT_EQ(readBytes(path),
            "author=Ann\nlanguage=fran\xc3\xa7"
            "ais\nrobots=none\nrevisit= 7-days \n");
}

TEST_F(IniTest, SettingOnEmptyIniWritesOneLine) {
  Ini ini(path);
  // A failed load leaves the object usable: set() then fills an empty list and save() creates the
  // file.
  EXPECT_FALSE(ini.load());  // no file yet
  ini.set("language", "english");
  ASSERT_TRUE(ini.save());
  EXPECT_EQ(readBytes(path), "language=english\n");
}

TEST_F(IniTest, LongLineComesInPieces) {
  // A line longer than 65,535 bytes is read as pieces, each a line of its own.
  const QByteArray value(70000, 'v');
  writeBytes(path, "k=" + value + "\n");
  Ini ini(path);
  ASSERT_TRUE(ini.load());
  ASSERT_TRUE(ini.save());
  // "k=" takes 2 of the 65,535 bytes of the first piece, which leaves room for 65,533 of the
  // value. The other 4,467 bytes form a second piece without "=", which is kept as a line of its
  // own, so the saved file has a line feed between the two.
  const QByteArray firstPiece = "k=" + value.first(65533);
  EXPECT_TRUE(readBytes(path) == firstPiece + "\n" + value.sliced(65533) + "\n");
}

TEST_F(IniTest, ValueOfAKey) {
  writeBytes(path, "language = english \nLanguage=x\nempty=\n");
  Ini ini(path);
  ASSERT_TRUE(ini.load());
  EXPECT_EQ(ini.value("language"), QByteArray("english"));
  EXPECT_EQ(ini.value("Language"), QByteArray("x"));  // keys differ in letter case
  // A key with nothing after "=" is present with an empty value, unlike the absent "author" below.
  EXPECT_EQ(ini.value("empty"), QByteArray(""));
  EXPECT_FALSE(ini.value("author").has_value());
  ini.set("author", "Ann");
  EXPECT_EQ(ini.value("author"), QByteArray("Ann"));
}

TEST_F(IniTest, LoadingAgainTakesTheFileAsItIsNow) {
  writeBytes(path, "# mine\nauthor=Ann\nlanguage=english\n");
  Ini ini(path);
  ASSERT_TRUE(ini.load());
  writeBytes(path, "# mine\nlanguage=english\nlogfile=/tmp/run.log\n");  // edited by hand
  // The second load drops the held "author" pair, which the edited file lacks; otherwise the save
  // below would bring it back.
  ASSERT_TRUE(ini.load());
  ini.set("language", "deutsch");
  ASSERT_TRUE(ini.save());
  EXPECT_EQ(readBytes(path), "# mine\nlanguage=deutsch\nlogfile=/tmp/run.log\n");

  // A file that cannot be read leaves what was held.
  Ini moved(path);
  ASSERT_TRUE(moved.load());
  ASSERT_TRUE(QFile::remove(path));
  EXPECT_FALSE(moved.load());
  EXPECT_EQ(moved.value("logfile"), QByteArray("/tmp/run.log"));
}

// set() works in memory only, so the missing folder first shows when save() runs.
TEST_F(IniTest, SaveFailsWhereTheFileCannotBeWritten) {
  Ini ini(dir.filePath("no-such-folder/headwriter.ini"));
  ini.set("language", "english");
  EXPECT_FALSE(ini.save());
}

// A FIFO would make a reader wait forever, and the window would never open: it is not read, and
// never replaced.
TEST_F(IniTest, AFileThatIsNoRegularFileIsNeitherWaitedOnNorReplaced) {
  ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
  Ini ini(path);
  EXPECT_FALSE(ini.load());
  ini.set("language", "english");
  EXPECT_FALSE(ini.save());
  struct stat status {};
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

TEST_F(IniTest, AFileLargerThanAMegabyteIsNeitherReadNorReplaced) {
  const QByteArray big = "author=Ann\n" + QByteArray(kMostSettingsBytes, '\n');
  writeBytes(path, big);
  Ini ini(path);
  EXPECT_FALSE(ini.load());
  EXPECT_FALSE(ini.value("author").has_value());
  ini.set("language", "english");
  EXPECT_FALSE(ini.save());
  EXPECT_TRUE(readBytes(path) == big);
}

// Notepad saves UTF-8 after a byte order mark, or UTF-16: the first key is read as such, and the
// file is written back the way it came.
TEST_F(IniTest, AByteOrderMarkAndUtf16AreReadAndWrittenBack) {
  const std::string text = "author=Ann\nlanguage=fran\303\247ais\n";
  for (const SettingsEncoding encoding :
       {SettingsEncoding::utf8_bom, SettingsEncoding::utf16_le, SettingsEncoding::utf16_be}) {
    SCOPED_TRACE(static_cast<int>(encoding));
    const std::string bytes = settingsBytes(text, encoding);
    writeBytes(path, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    Ini ini(path);
    ASSERT_TRUE(ini.load());
    EXPECT_EQ(ini.value("author"), QByteArray("Ann"));
    EXPECT_EQ(ini.value("language"), QByteArray("fran\303\247ais"));
    ini.set("language", "english");
    ASSERT_TRUE(ini.save());
    const std::string after = settingsBytes("author=Ann\nlanguage=english\n", encoding);
    EXPECT_TRUE(readBytes(path) == QByteArray(after.data(), static_cast<qsizetype>(after.size())));
  }
}

TEST_F(IniTest, ManyKeysKeepTheirPlaces) {
  QByteArray many;
  for (int i = 0; i < 40000; ++i)
    many += "k" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\n";
  writeBytes(path, many + "k7=again\n");
  Ini ini(path);
  ASSERT_TRUE(ini.load());
  EXPECT_EQ(ini.value("k39999"), QByteArray("39999"));
  ini.set("language", "english");
  ASSERT_TRUE(ini.save());
  QByteArray expected = many;
  expected.replace("\nk7=7\n", "\nk7=again\n");
  EXPECT_TRUE(readBytes(path) == expected + "language=english\n");
}

}  // namespace
