#include "runtime/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "runtime/pending_files.h"
#include "runtime/platform.h"
#include "runtime/platform_steps.h"
#include "testsupport/blackbox.h"

namespace {

using blackbox::ScratchDir;

// Compares by printed form, so an array that mixes texts, numbers and booleans can be checked
// against plain strings. Elements are taken by position, whatever their keys are.
std::vector<std::string> values(const array& a) {
  std::vector<std::string> result;
  for (int32_t i = 0; i < a.size(); ++i) result.push_back(a.value_at(i).printed().str());
  return result;
}

// Keys come out as strings too: the first two elements of a loaded file have the keys "0" and "1".
std::vector<std::string> keys(const array& a) {
  std::vector<std::string> result;
  for (int32_t i = 0; i < a.size(); ++i) result.push_back(a.key_at(i).str());
  return result;
}

// Every line that a line_reader gives.
std::vector<std::string> readerLines(std::string_view bytes) {
  std::vector<std::string> lines;
  line_reader reader(bytes);
  // Each line is a view into `bytes`, so emplace_back copies it into a string of its own before
  // the reader moves on.
  for (std::string_view line; reader.next(line);) lines.emplace_back(line);
  return lines;
}

// The lines of a file read as a loop of fgets into a 65,536-byte buffer reads them.
// The lines of an fgets loop over a file that holds what a text-mode reader sees.
std::vector<std::string> fgets_lines(const std::string& path) {
  std::vector<std::string> lines;
  // Binary mode keeps the C library from translating anything: the caller has already written the
  // bytes that a text-mode reader would see.
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return lines;
  // fgets stores at most one byte less than the buffer and then a NUL, so this size gives pieces
  // of at most 65,535 bytes.
  std::vector<char> buffer(65536);
  while (!std::feof(file)) {
    // feof turns true only once a read has met the end, so after a final line feed one more fgets
    // runs and fails. Breaking here keeps that failed read from adding a stale element.
    if (!std::fgets(buffer.data(), static_cast<int>(buffer.size()), file)) break;
    lines.push_back(buffer.data());  // a NUL byte ends the element
  }
  std::fclose(file);
  return lines;
}

TEST(Files, LoadKeepsLineEndsAndSaveWritesThemBack) {
  ScratchDir dir;
  dir.write("in.txt", "a\nb");
  array lines;
  lines.load((dir / "in.txt").c_str());
  EXPECT_EQ(values(lines), (std::vector<std::string>{"a\n", "b"}));
  EXPECT_EQ(keys(lines), (std::vector<std::string>{"0", "1"}));
  EXPECT_TRUE(lines.save((dir / "out.txt").c_str()));
  // The last line had no line feed and must not gain one on the way back.
  EXPECT_EQ(dir.read("out.txt"), "a\nb");
}

TEST(Files, LoadCutsLinesAsTheLineBufferDoes) {
  // Guards the lines that every tool reads, a line over 65,535 bytes coming in pieces.
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const std::string max(65535, 'x');
  const std::vector<Case> cases = {
      {"", {}},
      {"\n", {"\n"}},
      {"a\n", {"a\n"}},
      {"a\n\n", {"a\n", "\n"}},
      {"a\r\nb\r\n", {"a\r\n", "b\r\n"}},  // bytes unchanged: CR LF stays
      {"a\rb", {"a\rb"}},
      {std::string("ab\0cd\nef", 8), {"ab", "ef"}},  // a NUL ends its element
      {std::string("\0\n", 2), {""}},
      {max, {max}},
      {max + "\n", {max, "\n"}},
      {max.substr(1) + "\n", {max.substr(1) + "\n"}},
      {max + "yz\n", {max, "yz\n"}},
  };
  ScratchDir dir;
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    const std::string name = "case" + std::to_string(i);
    dir.write(name, cases[i].bytes);
    EXPECT_EQ(values(lines_from_bytes(cases[i].bytes)), cases[i].lines);
    EXPECT_EQ(readerLines(cases[i].bytes), cases[i].lines);
    EXPECT_EQ(values(load_lines((dir / name).c_str())), cases[i].lines);
  }
}

TEST(Files, LoadAgreesWithAnFgetsLoopOnGeneratedFiles) {
  std::mt19937 random(11);
  const auto line_of = [&](size_t length, const std::string& alphabet) {
    std::string s;
    for (size_t i = 0; i < length; ++i) s += alphabet[random() % alphabet.size()];
    return s;
  };
  std::vector<std::string> files;
  // Lines around the 65,535-byte boundary, with and without line ends, CR LF and NUL bytes.
  for (size_t length : {65533u, 65534u, 65535u, 65536u, 65537u, 131069u, 131070u, 131071u}) {
    files.push_back(line_of(length, "ab") + "\n" + line_of(length, "cd"));
    files.push_back(line_of(length, "ab") + "\r\n" + line_of(length, "cd") + "\r\n");
    files.push_back("x\n" + line_of(length, "ab") + "\n\n");
  }
  files.push_back(line_of(3'000'000, "abc \t"));  // one line of megabytes
  for (int i = 0; i < 40; ++i) {
    std::string bytes;
    while (bytes.size() < 300'000) {
      switch (random() % 6) {
        case 0:
          bytes += line_of(random() % 140'000, "ab<>");
          break;
        case 1:
          bytes += '\n';
          break;
        case 2:
          bytes += "\r\n";
          break;
        case 3:
          bytes += std::string(1 + random() % 3, '\0');
          break;
        default:
          bytes += line_of(random() % 100, "xyz");
          break;
      }
    }
    files.push_back(bytes);
  }
  std::string binary;
  for (int i = 0; i < 1'000'000; ++i) binary += static_cast<char>(random());
  files.push_back(binary);

  ScratchDir dir;
  for (size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(i);
    const std::string path = dir / ("gen" + std::to_string(i));
    dir.write("gen" + std::to_string(i), files[i]);
    const std::vector<std::string> expected = fgets_lines(path);
    ASSERT_EQ(values(load_lines(path.c_str())), expected);
    ASSERT_EQ(readerLines(files[i]), expected);
  }
}

TEST(Files, LoadOfWhatCannotBeReadLeavesTheArray) {
  ScratchDir dir;
  dir.write("empty", "");
  dir.write("sub/file", "x");
  const array three{"a", "b", "c"};
  // In order: no such file, a folder, a missing parent folder, an empty path, and a file used as
  // if it were a folder.
  for (const std::string& path :
       {dir / "missing", dir / "sub", dir / "missing/deeper", std::string(), dir / "sub/file/x"}) {
    SCOPED_TRACE(path);
    // A fresh copy for each path, so that one load which wrongly changed the array could not
    // affect the next check.
    array lines(three);
    lines.load(path.c_str());
    EXPECT_EQ(values(lines), (std::vector<std::string>{"a", "b", "c"}));
    // load_lines starts from a new array, so the same failure that leaves `lines` alone shows up
    // here as no elements.
    EXPECT_EQ(load_lines(path.c_str()).size(), 0);
    EXPECT_EQ(load_bytes(path.c_str()), "");
  }
  EXPECT_EQ(load_bytes((dir / "sub/file").c_str()), "x");
  array lines(three);
  lines.load(nullptr);
  EXPECT_EQ(lines.size(), 3);
  lines.load((dir / "empty").c_str());  // an empty file does empty the array
  EXPECT_EQ(lines.size(), 0);
  // Emptying the array also restarts its numbering: the next element gets key 0, not 3.
  lines.push("next");
  EXPECT_EQ(keys(lines), (std::vector<std::string>{"0"}));
}

TEST(Files, LoadOfAnUnreadableFileLeavesTheArray) {
#ifdef _WIN32
  GTEST_SKIP() << "permission bits cannot take read access away on Windows";
#else
  // Root passes the permission check, so the load would succeed and the test would fail for no
  // fault of the library.
  if (::geteuid() == 0) GTEST_SKIP() << "root reads files whatever their permissions";
#endif
  ScratchDir dir;
  dir.write("secret", "x\n");
  std::filesystem::permissions(dir / "secret", std::filesystem::perms::none);
  array lines{"kept"};
  lines.load((dir / "secret").c_str());
  EXPECT_EQ(values(lines), (std::vector<std::string>{"kept"}));
  // The file exists, but its kind depends on whether it can be opened for reading.
  EXPECT_EQ(file_kind((dir / "secret").c_str()).str(), "unknow");
}

TEST(Files, SaveWritesPrintFormsAndReportsFailure) {
  ScratchDir dir;
  // Elements are written back to back with nothing between them: the line break after "t" is its
  // own, and the empty text at the end adds no bytes.
  array mixed{dyn("t\n"), dyn(2.5), dyn(true), dyn(false), dyn(text())};
  EXPECT_TRUE(mixed.save((dir / "mixed").c_str()));
  EXPECT_EQ(dir.read("mixed"), "t\n2.5truefalse");
  EXPECT_TRUE(array().save((dir / "empty").c_str()));
  EXPECT_TRUE(dir.exists("empty"));
  EXPECT_EQ(dir.read("empty"), "");

  dir.write("sub/keep", "keep");
  for (const std::string& path :
       {dir / "sub", dir / "missing/file", std::string(), dir / "sub/keep/x"}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(mixed.save(path.c_str()));
  }
  EXPECT_FALSE(mixed.save(nullptr));
  // A save aimed below "sub/keep" fails without touching the file that stands in the way.
  EXPECT_EQ(dir.read("sub/keep"), "keep");
}

TEST(Files, SaveOfLargeContentRoundTrips) {
  ScratchDir dir;
  std::string bytes;
  for (int i = 0; i < 200'000; ++i) bytes += "line " + std::to_string(i) + "\r\n";
  // This tail has no line feed and loads as four pieces (three of 65,535 bytes and one of 3,395),
  // so saving must join them without adding anything.
  bytes += std::string(200'000, 'z');
  dir.write("big", bytes);
  const array lines = load_lines((dir / "big").c_str());
  ASSERT_TRUE(lines.save((dir / "copy").c_str()));
  // Comparing inside EXPECT_TRUE keeps megabytes of text out of the failure message.
  EXPECT_TRUE(blackbox::readBytes(dir.path() / "copy") == bytes);
}

TEST(Files, JoinTakesOnlyTextsAndSkipsALeadingEmptyResult) {
  struct Case {
    array items;
    const char* separator;
    const char* expected;
  };
  // A separator goes in only when the result so far is not empty. In the first case the leading ""
  // adds nothing, "x" starts the result, the second "" adds just ", ", and "y" gives "x, , y".
  // Elements that are not texts are passed over together with their separator.
  const std::vector<Case> cases = {
      {array{"", "x", "", "y"}, ", ", "x, , y"},
      {array{"a", dyn(3), "b"}, ", ", "a, b"},
      {array{dyn(true), "a"}, "-", "a"},
      {array{"a\n", "b\n"}, "", "a\nb\n"},
      {array(), ", ", ""},
      {array{"", ""}, ", ", ""},
      {array{"a", ""}, "/", "a/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(c.items.join(c.separator).str(), c.expected);
  }
}

TEST(Files, ExistenceKindAndRemoval) {
  ScratchDir dir;
  dir.write("page.html", "x");
  dir.write("sub/inner.html", "y");
#ifndef _WIN32
  // The link itself exists but leads nowhere; existence and kind must follow it to the target and
  // report nothing there.
  std::filesystem::create_symlink(dir / "missing", dir / "dangling");
#endif
  struct Case {
    std::string path;
    bool exists;
    const char* kind;
  };
  const std::vector<Case> cases = {
      {dir / "page.html", true, "file"},
      {dir / "sub", true, "dir"},
      {dir / "sub/", true, "dir"},
      {dir / "missing", false, "unknow"},
      {dir / "page.html/x", false, "unknow"},
#ifndef _WIN32
      {dir / "dangling", false, "unknow"},
#endif
      {"", false, "unknow"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(file_exists(c.path.c_str()), c.exists);
    EXPECT_EQ(file_kind(c.path.c_str()).str(), c.kind);
  }
  EXPECT_FALSE(file_exists(nullptr));
  EXPECT_EQ(file_kind(nullptr).str(), "unknow");

  EXPECT_TRUE(remove_file((dir / "page.html").c_str()));
  EXPECT_FALSE(dir.exists("page.html"));
  EXPECT_FALSE(remove_file((dir / "page.html").c_str()));
  EXPECT_FALSE(remove_file((dir / "sub").c_str()));  // a directory is not a file
  EXPECT_TRUE(dir.exists("sub/inner.html"));
  EXPECT_FALSE(remove_file(nullptr));
}

TEST(Files, FileTimeIsTheModificationTime) {
  ScratchDir dir;
  dir.write("page.html", "x");
  const std::string path = dir / "page.html";
  // Access time comes first, modification time second. They differ, so returning the wrong one
  // would be noticed.
  utimbuf times{1'600'000'000, 1'700'000'000};
  ASSERT_EQ(::utime(path.c_str(), &times), 0);
  EXPECT_EQ(file_time(path.c_str()), 1'700'000'000);

  testing::internal::CaptureStderr();
  EXPECT_EQ(file_time((dir / "missing").c_str()), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Cannot open " + (dir / "missing") + "\n");
}

#ifdef _WIN32
// The C runtime of Windows sets and removes variables with one call.
int setenv(const char* name, const char* value, int /*overwrite*/) {
  return ::_putenv_s(name, value);
}
// An empty value makes _putenv_s remove the variable.
int unsetenv(const char* name) {
  return ::_putenv_s(name, "");
}
#endif

// Sets TZ for the length of a test.
class ZoneGuard {
 public:
  explicit ZoneGuard(const char* zone) {
    // The old value is copied at once, because the pointer from getenv may no longer be valid
    // after setenv changes the variable.
    if (const char* old = std::getenv("TZ")) old_ = old, had_ = true;
    setenv("TZ", zone, 1);
    ::tzset();
  }
  // A variable that was not set is removed again rather than set to "", which the time functions
  // may read as a zone of its own. The unbraced tzset call runs in both cases and makes the
  // restored zone take effect.
  ~ZoneGuard() {
    if (had_)
      setenv("TZ", old_.c_str(), 1);
    else
      unsetenv("TZ");
    ::tzset();
  }

 private:
  std::string old_;
  bool had_ = false;
};

TEST(Files, DateTextHasElevenCharactersAndTheYearsOwnDigits) {
  struct Case {
    const char* zone;
    int64_t time;
    const char* expected;
  };
  // The sign in a TZ value counts hours west of UTC, so "XXX-14" lies 14 hours east: 23:59:59 on
  // the 13th becomes 13:59:59 on the 14th. "YYY10" lies 10 hours west, so midnight on the 14th is
  // still 14:00 on the 13th.
  const std::vector<Case> cases = {
      {"UTC", 1797206400, "14-Dec-2026"},  // 2026-12-14 00:00 UTC
      {"UTC", 1804204800, " 5-Mar-2027"},  // 2027-03-05: the day is padded with a space
      {"UTC", 946684800, " 1-Jan-2000"},   // the first and last days of this century
      {"UTC", 4102444799, "31-Dec-2099"},
      // Years outside 2000-2099 keep their own digits: an old site copied with its dates.
      {"UTC", 946684799, "31-Dec-1999"},
      {"UTC", 925862400, " 5-May-1999"},
      {"UTC", 0, " 1-Jan-1970"},
      {"UTC", 4102444800, " 1-Jan-2100"},
      // The local date: one second before 2026-12-14 in UTC is already the 14th 14 hours east
      // and still the 13th a second later 10 hours west.
      {"XXX-14", 1797206399, "14-Dec-2026"},
      {"YYY10", 1797206400, "13-Dec-2026"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.time));
    // Lives for one pass of the loop, so the former zone is back before the next case sets its
    // own.
    ZoneGuard zone(c.zone);
    const text date = date_text("d-M-Y", c.time);
    EXPECT_EQ(date.str(), c.expected);
    EXPECT_EQ(date.length(), 11);
    EXPECT_EQ(date_text("anything", c.time).str(), c.expected);
  }
}

TEST(Files, TheLogFileIsTheSettingOrElseTheProgramsFixedOne) {
  const std::string home = platform::home_directory();
  struct Case {
    // No value and an empty text are different cases: the first selects the program's fixed log
    // file, the second is used as written.
    std::optional<text> setting;
    std::string path;
  };
  std::vector<Case> cases = {
      {std::nullopt, platform::fixed_log_path("headreader")},
      // A setting given empty names no file: the log then cannot be written, and says so.
      {text(""), ""},
      {text("logs/run.log"), "logs/run.log"},
      {text("~run.log"), "~run.log"},
      {text("~"), "~"},
  };
  // The home directory replaces the "~" alone. Without a known home the name would stay as
  // written, so this case is added only when there is one.
  if (!home.empty()) cases.push_back({text("~/logs/run.log"), home + "/logs/run.log"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting ? "setting \"" + c.setting->str() + "\"" : "no setting");
    EXPECT_EQ(log_file_path("headreader", c.setting).str(), c.path);
  }
}

// Reads from the current position to the end, without rewinding or closing. A multiset ignores the
// order, which the system chooses, yet still shows an entry that is listed twice.
std::multiset<std::string> list_all(const dyn& handle) {
  std::multiset<std::string> names;
  for (text name = dir_next(handle); !name.is_empty(); name = dir_next(handle))
    names.insert(name.str());
  return names;
}

TEST(Files, CurrentDirNamesTheFolderThatTheProgramWasStartedIn) {
  // linkpager given a list name alone lists this folder.
  ScratchDir dir;
  dir.write("a.html", "");
  const std::filesystem::path started_in = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  const text current = current_dir();
  const dyn handle = dir_open(current.chars());
  const std::multiset<std::string> names = list_all(handle);
  dir_close(handle);
  std::filesystem::current_path(started_in);
  EXPECT_EQ(names, (std::multiset<std::string>{".", "..", "a.html"}));
  EXPECT_TRUE(file_exists((current + "/a.html").chars()));
}

#ifndef _WIN32
// A folder deeper than 255 characters, and than the 4,096 of a path buffer, is named whole, so
// that a lookup from it never lands in a folder of a shorter name.
TEST(Files, CurrentDirNamesAFolderOfAnyLength) {
  ScratchDir dir;
  const std::filesystem::path started_in = std::filesystem::current_path();
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  std::string expected = dir.path().string();
  const std::string part(200, 'd');
  for (int depth = 1; depth <= 25; ++depth) {
    ASSERT_EQ(::mkdir(part.c_str(), 0755), 0);
    ASSERT_EQ(::chdir(part.c_str()), 0);
    expected += "/" + part;
    if (depth == 2 || depth == 25) {
      EXPECT_EQ(current_dir().str(), expected) << depth;
    }
  }
  std::filesystem::current_path(started_in);
}
#endif

TEST(Files, DirectoryListingGivesEveryEntryWithDotAndDotDot) {
  ScratchDir dir;
  dir.write("a.html", "");
  dir.write("B.HTM", "");
  dir.write("sub/inner", "");
  // "sub" appears but "inner" does not: a listing covers one level.
  const std::multiset<std::string> expected = {".", "..", "a.html", "B.HTM", "sub"};

  for (const std::string& path : {dir.path().string(), dir.path().string() + "/"}) {
    SCOPED_TRACE(path);
    const dyn handle = dir_open(path.c_str());
    ASSERT_TRUE(handle.is(kind::dir_handle));
    // ASSERT rather than EXPECT, since the listing checks that follow mean nothing with a null
    // handle.
    ASSERT_NE(handle.as_dir_handle(), nullptr);
    EXPECT_EQ(list_all(handle), expected);
    EXPECT_EQ(dir_next(handle).str(), "");  // stays at the end
    EXPECT_EQ(dir_next(handle).str(), "");
    dir_rewind(handle);
    EXPECT_EQ(list_all(handle), expected);
    EXPECT_TRUE(dir_close(handle));
  }

  // Rewinding in the middle starts over, and closing in the middle succeeds.
  const dyn handle = dir_open(dir.path().string().c_str());
  const text first = dir_next(handle);
  dir_next(handle);
  dir_rewind(handle);
  // Relies on the system listing an unchanged folder in the same order twice.
  EXPECT_EQ(dir_next(handle).str(), first.str());
  testing::internal::CaptureStdout();
  EXPECT_TRUE(dir_close(handle));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_TRUE(dir_close(dir_open(dir.path().string().c_str())));  // never started
}

TEST(Files, DirectoryOpenFailsForWhatIsNoDirectory) {
  ScratchDir dir;
  dir.write("file", "x");
  for (const std::string& path : {dir / "file", dir / "missing", std::string()}) {
    SCOPED_TRACE(path);
    const dyn handle = dir_open(path.c_str());
    EXPECT_TRUE(handle.is(kind::dir_handle));
    EXPECT_EQ(handle.as_dir_handle(), nullptr);
    // A null handle counts as false, so a caller can test the result of dir_open directly.
    EXPECT_FALSE(handle.truth());
    EXPECT_EQ(dir_next(handle).str(), "");
    // Rewinding a null handle must do nothing, just as reading from it gives the empty text.
    dir_rewind(handle);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(dir_close(handle));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Unable to close directory\n");
  }
  EXPECT_EQ(dir_open(nullptr).as_dir_handle(), nullptr);
  // A value of another kind is treated like a finished listing.
  EXPECT_EQ(dir_next(dyn("not a handle")).str(), "");
}

}  // namespace

namespace {

// A page held from its reading to its replacing is replaced only while its name still leads to
// the file that was read: another program that renamed a new file over it in between (an
// editor's save) or put a link to another file in its place keeps what it did, and the write
// says that the page changed.
TEST(Files, AHeldPageIsReplacedOnlyWhileItIsTheFileThatWasRead) {
  ScratchDir dir;
  const std::string path = dir / "page.html";
  const auto readHeld = [&](page_lock& lock) {
    std::string bytes;
    ASSERT_TRUE(lock_page(path.c_str(), lock));
    ASSERT_TRUE(lock.held());
    ASSERT_EQ(read_locked_bytes(lock, bytes, nullptr, nullptr), read_result::read);
    EXPECT_EQ(bytes, "old\n");
  };

  dir.write("page.html", "old\n");
  {
    page_lock lock;
    readHeld(lock);
    write_failure failure;
    EXPECT_TRUE(save_locked_bytes(lock, "new\n", &failure)) << failure.reason;
  }
  EXPECT_EQ(dir.read("page.html"), "new\n");

  dir.write("page.html", "old\n");
  {
    page_lock lock;
    readHeld(lock);
    dir.write("saved.html", "edited\n");
    std::filesystem::rename(dir.path() / "saved.html", path);
    write_failure failure;
    EXPECT_FALSE(save_locked_bytes(lock, "new\n", &failure));
    EXPECT_TRUE(failure.changed);
    EXPECT_FALSE(failure.damaged);
  }
  EXPECT_EQ(dir.read("page.html"), "edited\n");
  EXPECT_EQ(blackbox::entryNames(dir.path()), std::vector<std::string>{"page.html"});

#ifndef _WIN32
  std::filesystem::remove(path);
  dir.write("page.html", "old\n");
  dir.write("other.txt", "another file\n");
  {
    page_lock lock;
    readHeld(lock);
    std::filesystem::create_symlink(dir / "other.txt", dir / "link.html");
    std::filesystem::rename(dir.path() / "link.html", path);
    write_failure failure;
    EXPECT_FALSE(save_locked_bytes(lock, "new\n", &failure));
    EXPECT_TRUE(failure.changed);
  }
  EXPECT_TRUE(std::filesystem::is_symlink(path));
  EXPECT_EQ(dir.read("other.txt"), "another file\n");
  EXPECT_EQ(blackbox::entryNames(dir.path()), (std::vector<std::string>{"other.txt", "page.html"}));
#endif
}

}  // namespace

namespace {

// What runs that were killed left beside a page goes once a run holds the page: its hidden
// temporary files of the suite's own pattern, last changed before this run began. Nothing else
// goes: a temporary file made since the run began, a hidden file of another shape or of a name
// that is not the suite's, the temporary files of another page, a folder or a link of that name.
TEST(Files, HoldingAPageRemovesTheLeftoversOfKilledRunsBesideItAndNothingElse) {
  ScratchDir dir;
  const auto temporary = [](const std::string& name) {
    return platform::temporary_name_for(name, platform::temporary_seed,
                                        platform::temporary_letters());
  };
  const auto dated = [&](const std::string& name, std::chrono::hours from_now) {
    dir.write(name, "bytes");
    std::filesystem::last_write_time(dir.path() / name,
                                     std::filesystem::file_time_type::clock::now() + from_now);
  };
  // Made an hour ago, before the run began (the test process began it at its first write at the
  // latest).
  const std::chrono::hours before(-1);
  const std::vector<std::string> left = {temporary("page.html"), temporary("page.html")};
  for (const std::string& name : left) dated(name, before);
  const std::vector<std::string> kept = {".page.html.backup", ".page.html.abcdef",
                                         temporary("other.html")};
  for (const std::string& name : kept) dated(name, before);
  const std::string fresh = temporary("page.html");
  dated(fresh, std::chrono::hours(1));
  const std::string folder = temporary("page.html");
  std::filesystem::create_directory(dir.path() / folder);
  dir.write("page.html", "page");

  page_lock lock;
  ASSERT_TRUE(lock_page((dir / "page.html").c_str(), lock));
  ASSERT_TRUE(lock.held());
  std::vector<std::string> expected = kept;
  expected.insert(expected.end(), {fresh, folder, "page.html"});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(blackbox::entryNames(dir.path()), expected);
}

}  // namespace
