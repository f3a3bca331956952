#include "runtime/platform.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "runtime/files.h"
#include "runtime/pending_files.h"
#include "runtime/write_permission.h"
#include "testsupport/blackbox.h"

namespace {

namespace fs = std::filesystem;
using blackbox::ScratchDir;

// A set makes the comparison independent of directory order, and comparing whole sets shows a
// forgotten temporary file as readily as a missing one.
std::set<std::string> names_in(const fs::path& directory) {
  const std::vector<std::string> names = blackbox::entryNames(directory);
  return {names.begin(), names.end()};
}

// Uses lstat, so a symbolic link is described itself and not its target. The status starts zeroed
// because the result of the call is not checked here.
struct stat status_of(const std::string& path) {
  struct stat status {};
  ::lstat(path.c_str(), &status);
  return status;
}

// Every case below is set up before the first lookup: listings are cached for the run, so files
// made behind the runtime's back afterwards would not be seen.
TEST(Platform, NamesAreMatchedWithoutRegardToCaseWhenTheyDoNotExistAsWritten) {
  ScratchDir dir;
  dir.write("News.HTML", "news");
  dir.write("sub/Page.htm", "page");
  // The index keeps the first name in byte order, and capitals sort before small letters:
  // "Dup.html" wins over "dup.HTML", and "EXACT.html" over "exact.html".
  dir.write("Dup.html", "1");
  dir.write("dup.HTML", "2");
  dir.write("exact.html", "e1");
  dir.write("EXACT.html", "e2");
  // Backslashes become slashes before a lookup, so asking for this name looks for "slash" inside a
  // directory "back", which does not exist.
  dir.write("back\\slash", "a backslash never names a file");
  const std::string d = dir.path().string();

  struct Case {
    std::string path;
    std::string resolved;
  };
  // A worked case: "\SUB\page.HTM" becomes "/SUB/page.HTM", which lstat does not find. The walk
  // then looks up "sub" in the index of the scratch directory and "page.htm" in that of "sub/",
  // giving "/sub/Page.htm". Once a part matches nothing, the rest is copied unchanged, as with
  // "/NoDir/sub/page.htm".
  const std::vector<Case> cases = {
      {d + "/news.html", d + "/News.HTML"},
      {d + "/NEWS.HTML", d + "/News.HTML"},
      {d + "\\SUB\\page.HTM", d + "/sub/Page.htm"},
      {d + "/sub/new.html", d + "/sub/new.html"},  // matches nothing: stays as written
      {d + "/news.htm", d + "/news.htm"},  // a name that another begins with is another name
      {d + "/SUB/New.html", d + "/sub/New.html"},
      {d + "/nodir/News.html", d + "/nodir/News.html"},
      {d + "/NoDir/sub/page.htm", d + "/NoDir/sub/page.htm"},
      {d + "/exact.html", d + "/exact.html"},  // an exact match always wins
      {d + "/EXACT.html", d + "/EXACT.html"},
      {d + "/Exact.html", d + "/EXACT.html"},  // otherwise the first in byte order
      {d + "/DUP.HTML", d + "/Dup.html"},
      {d + "/sub/../NEWS.html", d + "/sub/../News.HTML"},
      {d + "/./news.html", d + "/./News.HTML"},
      {d + "//news.html", d + "//News.HTML"},
      {d + "/News.HTML/x", d + "/News.HTML/x"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(platform::resolve(c.path), c.resolved);
  }

  // Every file service goes through the lookup.
  EXPECT_TRUE(file_exists((d + "/news.html").c_str()));
  EXPECT_TRUE(file_exists((d + "\\Sub\\PAGE.htm").c_str()));
  EXPECT_FALSE(file_exists((d + "/back\\slash").c_str()));
  EXPECT_EQ(file_kind((d + "/SUB").c_str()).str(), "dir");
  EXPECT_EQ(file_kind((d + "/sub/page.HTM").c_str()).str(), "file");
  EXPECT_NE(file_time((d + "/NEWS.html").c_str()), 0);
  EXPECT_EQ(load_lines((d + "/news.html").c_str()).join("").str(), "news");
  // Neither file is spelled "exact.HTML", so the index decides and gives "EXACT.html", which holds
  // "e2".
  EXPECT_EQ(load_lines((d + "/exact.HTML").c_str()).join("").str(), "e2");
  // The directory itself is found without regard to case too. The entries arrive in no fixed order
  // and include "." and "..", since nothing filters what readdir gives.
  const dyn listing = dir_open((d + "/SUB").c_str());
  std::set<std::string> listed;
  for (text name = dir_next(listing); !name.is_empty(); name = dir_next(listing))
    listed.insert(name.str());
  EXPECT_TRUE(dir_close(listing));
  EXPECT_EQ(listed, (std::set<std::string>{".", "..", "Page.htm"}));

  // A file is created, replaced or removed only under the name exactly as given: a name that
  // differs in letter case alone is another file, found for reading only.
  EXPECT_TRUE((array{"new news"}).save((d + "/NEWS.html").c_str()));
  EXPECT_EQ(dir.read("News.HTML"), "news");
  EXPECT_EQ(dir.read("NEWS.html"), "new news");
  EXPECT_TRUE((array{"fresh"}).save((d + "/Fresh.html").c_str()));
  EXPECT_EQ(names_in(dir.path()),
            (std::set<std::string>{"News.HTML", "NEWS.html", "sub", "Dup.html", "dup.HTML",
                                   "exact.html", "EXACT.html", "back\\slash", "Fresh.html"}));
  // Lookups above had cached this folder's index. Creating a file clears the cache, so this lookup
  // reads the folder again and finds the new name.
  EXPECT_TRUE(file_exists((d + "/FRESH.HTML").c_str()));  // a new file is found at once
  // Removal unlinks the name exactly as given, so the wrong case fails although a lookup would
  // find the file.
  EXPECT_FALSE(remove_file((d + "/fresh.html").c_str()));
  EXPECT_TRUE(dir.exists("Fresh.html"));
  EXPECT_TRUE(remove_file((d + "/Fresh.html").c_str()));
  EXPECT_FALSE(file_exists((d + "/FRESH.HTML").c_str()));
  EXPECT_FALSE(remove_file((d + "/sub/PAGE.HTM").c_str()));
  EXPECT_TRUE(dir.exists("sub/Page.htm"));
  EXPECT_EQ(existing_name((d + "/SUB/page.htm").c_str()).str(), d + "/sub/Page.htm");
}

// Which of several names that differ in letter case alone a lookup finds must not hang on the
// order in which the file system lists them (ext4 by hash, tmpfs newest first): it is the first
// in byte order, in folders of different names whose files were made in every order.
TEST(Platform, OfSeveralCaseVariantsTheFirstInByteOrderIsFound) {
  ScratchDir dir;
  const std::vector<std::string> variants = {"a.HTML", "A.html", "a.Html", "A.hTmL", "A.HTML"};
  for (size_t folder = 0; folder < 10; ++folder)
    for (size_t i = 0; i < variants.size(); ++i) {
      const std::string& name = variants[(i + folder) % variants.size()];
      dir.write(std::to_string(folder) + "/" + name, name);
    }
  for (size_t folder = 0; folder < 10; ++folder) {
    SCOPED_TRACE(folder);
    const std::string d = dir / std::to_string(folder);
    EXPECT_EQ(platform::resolve(d + "/a.html"), d + "/A.HTML");
  }
}

TEST(Platform, SymbolicLinksAreJudgedByWhatTheyPointTo) {
  ScratchDir dir;
  dir.write("page.html", "x");
  dir.write("sub/inner.html", "y");
  fs::create_symlink("page.html", dir / "to_page");
  fs::create_symlink("to_page", dir / "to_to_page");
  fs::create_symlink("sub", dir / "to_sub");
  fs::create_symlink("missing", dir / "dangling");
  fs::create_symlink("dangling", dir / "to_dangling");
  // A link to itself can be seen by lstat but never followed, so it must count as absent and must
  // not hang the lookup.
  fs::create_symlink("loop", dir / "loop");

  struct Case {
    std::string name;
    bool exists;
    bool directory;
  };
  // "To_Sub/" ends in an empty part, so the walk asks lstat once more about "to_sub/"; the
  // trailing slash makes the system follow the link and report a directory. "to_page/x" fails
  // because a regular file has no entries.
  const std::vector<Case> cases = {
      {"to_page", true, false},    {"TO_PAGE", true, false},
      {"to_to_page", true, false}, {"to_sub", true, true},
      {"To_Sub/", true, true},     {"to_sub/inner.html", true, false},
      {"dangling", false, false},  {"to_dangling", false, false},
      {"loop", false, false},      {"to_page/x", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platform::exists(dir / c.name), c.exists);
    EXPECT_EQ(platform::is_directory(dir / c.name), c.directory);
  }
}

TEST(Platform, AnEntryIsFoundAsTheReadingFunctionsFindItItsLinkNotFollowed) {
  ScratchDir dir;
  dir.write("page.html", "x");
  dir.write("sub/page.html", "x");
  const std::string long_target = "../" + std::string(300, 'l') + "/far.html";
  fs::create_symlink("page.html", dir / "to_page");
  fs::create_symlink("to_page", dir / "to_to_page");
  fs::create_symlink("/nowhere/at/all", dir / "dangling");
  fs::create_symlink(long_target, dir / "long");
  struct Case {
    std::string name;
    bool present;
    std::string found;
    bool in_other_letters;
    std::string target;
  };
  const std::vector<Case> cases = {
      {"to_page", true, "to_page", false, "page.html"},
      {"TO_TO_PAGE", true, "to_to_page", true, "to_page"},
      {"dangling", true, "dangling", false, "/nowhere/at/all"},
      {"long", true, "long", false, long_target},
      {"Page.HTML", true, "page.html", true, ""},
      {"SUB/page.html", true, "sub/page.html", false, ""},  // the name alone, not its folder
      {"missing", false, "missing", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const platform::entry_found entry = platform::find_entry(dir / c.name);
    EXPECT_EQ(entry.present, c.present);
    EXPECT_EQ(entry.path, dir / c.found);
    EXPECT_EQ(entry.in_other_letters, c.in_other_letters);
    EXPECT_EQ(entry.link_target, c.target);
  }
  EXPECT_FALSE(platform::find_entry("").present);
}

TEST(Platform, AFilesKeepersAreItsOwnerAndWhoeverItsBitsLetWrite) {
  ScratchDir dir;
  dir.write("mine.ini", "x");
  dir.write("open.ini", "x");
  ASSERT_EQ(::chmod((dir / "open.ini").c_str(), 0666), 0);
  fs::create_symlink("open.ini", dir / "to_open");
  platform::file_keepers keepers;
  ASSERT_TRUE(platform::keepers_of(dir / "MINE.INI", keepers));
  EXPECT_TRUE(keepers.owned_by_user_or_root);
  EXPECT_FALSE(keepers.writable_by_others);
  ASSERT_TRUE(platform::keepers_of(dir / "to_open", keepers));
  EXPECT_TRUE(keepers.writable_by_others);
  EXPECT_FALSE(platform::keepers_of(dir / "missing.ini", keepers));
  if (::geteuid() != 0) return;  // only root gives a file away
  const passwd* nobody = ::getpwnam("nobody");
  if (!nobody) GTEST_SKIP() << "needs the user nobody";
  ASSERT_EQ(::chown((dir / "mine.ini").c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  ASSERT_TRUE(platform::keepers_of(dir / "mine.ini", keepers));
  EXPECT_FALSE(keepers.owned_by_user_or_root);
}

TEST(Platform, ReadFileGivesTheWholeFileAndItsModificationTime) {
  ScratchDir dir;
  for (size_t size : {0, 1, 65535, 65536, 65537, 300000}) {
    SCOPED_TRACE(size);
    std::string content(size, 'a');
    for (size_t i = 0; i < size; i += 997) content[i] = static_cast<char>('0' + i % 10);
    dir.write("Page.html", content);
    const std::string path = dir / "Page.html";
    utimbuf times{1'600'000'000, 1'700'000'000 + static_cast<time_t>(size)};
    ASSERT_EQ(::utime(path.c_str(), &times), 0);

    std::string bytes;
    int64_t modified = 0;
    ASSERT_EQ(platform::read_file(path, bytes, &modified), platform::read_result::read);
    EXPECT_EQ(bytes, content);
    EXPECT_EQ(modified, 1'700'000'000 + static_cast<int64_t>(size));
    int64_t seconds = 0;
    ASSERT_TRUE(platform::modification_time(path, seconds));
    EXPECT_EQ(seconds, modified);
  }

  // A failed read says what happened and why, and leaves both the bytes and the time as they were.
  const std::string fifo = dir / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  dir.write("sub/x", "");
  struct Failure {
    std::string path;
    platform::read_result result;
    std::string why;
  };
  const Failure failures[] = {
      {dir / "missing.html", platform::read_result::missing, "No such file or directory"},
      {dir / "Page.html/x", platform::read_result::missing, "Not a directory"},
      {fifo, platform::read_result::unreadable, "Not a regular file"},
      {"/dev/null", platform::read_result::unreadable, "Not a regular file"},
      {dir / "sub", platform::read_result::unreadable, "Is a directory"},
  };
  for (const Failure& failure : failures) {
    SCOPED_TRACE(failure.path);
    std::string bytes = "kept";
    int64_t modified = 42;
    std::string why;
    EXPECT_EQ(platform::read_file(failure.path, bytes, &modified, &why), failure.result);
    EXPECT_EQ(why, failure.why);
    EXPECT_EQ(bytes, "kept");
    EXPECT_EQ(modified, 42);
  }

#ifdef __linux__
  // The kernel's own files call themselves empty and still give their text: the read goes on
  // while the file gives bytes.
  std::string status;
  ASSERT_EQ(platform::read_file("/proc/self/status", status), platform::read_result::read);
  ASSERT_NE(status.find("Name:"), std::string::npos);
  EXPECT_EQ(status.back(), '\n');
#endif
}

TEST(Platform, SaveReplacesTheFileWholeAndKeepsItsPermissionBits) {
  ScratchDir dir;
  dir.write("page.html", "old");
  const std::string path = dir / "page.html";
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  // The old file still exists while its replacement is made, so the new one cannot be given the
  // same inode number and the later comparison is reliable.
  const ino_t old_inode = status_of(path).st_ino;

  EXPECT_TRUE((array{"new\n", "lines\n"}).save(path.c_str()));
  EXPECT_EQ(dir.read("page.html"), "new\nlines\n");
  const struct stat after = status_of(path);
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  EXPECT_NE(after.st_ino, old_inode);  // a new file renamed over the old one
  EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"page.html"}));  // nothing left over

  // A new file gets 0666 without the mask's bits: 0666 & ~022 is 0644. The mask belongs to the
  // whole process, so it is put back straight after the save.
  const mode_t old_mask = ::umask(022);
  EXPECT_TRUE((array{"x"}).save((dir / "created.html").c_str()));
  ::umask(old_mask);
  EXPECT_EQ(status_of(dir / "created.html").st_mode & 07777, 0644u);
}

// A page whose name is as long as a name may be (here 255 bytes, in two-byte characters cut
// short) is written like any other: its temporary name is cut, its random part kept.
TEST(Platform, SaveWorksWhateverTheLengthOfTheName) {
  blackbox::ScratchDir dir;
  std::string cyrillic;
  while (cyrillic.size() < 250) cyrillic += "\xD0\xB6";  // U+0436
  for (const std::string& name : {std::string(255 - 5, 'a') + ".html", cyrillic + ".html"}) {
    SCOPED_TRACE(name.size());
    dir.write(name, "old");
    ASSERT_TRUE(save_bytes((dir / name).c_str(), "new"));
    EXPECT_EQ(dir.read(name), "new");
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      (void)entry;
      ++files;
    }
    EXPECT_EQ(files, 1u);
    std::filesystem::remove(dir / name);
  }
  EXPECT_EQ(platform::temporary_name_part(std::string(300, 'a')).size(), 247u);
  EXPECT_EQ(platform::temporary_name_part(std::string(246, 'a') + "\xD0\xB6x").size(), 246u);
}

TEST(Platform, SaveThroughASymbolicLinkReplacesItsTargetAndKeepsTheLink) {
  ScratchDir dir;
  dir.write("real/target.html", "old");
  ASSERT_EQ(::chmod((dir / "real/target.html").c_str(), 0600), 0);
  fs::create_symlink("real/target.html", dir / "alias.html");
  // Two hops: "alias2.html" leads to "alias.html", and that to "real/target.html". Each relative
  // target is joined to the directory of the link that holds it.
  fs::create_symlink("alias.html", dir / "alias2.html");
  fs::create_symlink("real/later.html", dir / "dangling.html");

  EXPECT_TRUE((array{"via link"}).save((dir / "alias.html").c_str()));
  EXPECT_TRUE(fs::is_symlink(dir / "alias.html"));
  EXPECT_EQ(dir.read("real/target.html"), "via link");
  // The mode is taken from the final target and not from the link.
  EXPECT_EQ(status_of(dir / "real/target.html").st_mode & 07777, 0600u);

  EXPECT_TRUE((array{"via two links"}).save((dir / "alias2.html").c_str()));
  EXPECT_TRUE(fs::is_symlink(dir / "alias2.html"));
  EXPECT_TRUE(fs::is_symlink(dir / "alias.html"));
  EXPECT_EQ(dir.read("real/target.html"), "via two links");

  // A link whose target does not exist yet stays a link, and the write creates the target.
  EXPECT_TRUE((array{"created"}).save((dir / "dangling.html").c_str()));
  EXPECT_TRUE(fs::is_symlink(dir / "dangling.html"));
  EXPECT_EQ(dir.read("real/later.html"), "created");
  // The temporary file is made beside the target, in "real", so this is where a leftover would
  // show.
  EXPECT_EQ(names_in(dir / "real"), (std::set<std::string>{"target.html", "later.html"}));
}

TEST(Platform, SaveNeverWaitsOnOrReplacesWhatIsNoRegularFile) {
  ScratchDir dir;
  const std::string fifo = dir / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  array lines{"kept"};
  // A failed load must leave the array alone, so its one line is still there afterwards.
  lines.load(fifo.c_str());  // must not wait for a writer
  EXPECT_EQ(lines.size(), 1);
  EXPECT_FALSE((array{"x"}).save(fifo.c_str()));
  EXPECT_TRUE(fs::is_fifo(fifo));
  lines.load("/dev/null");
  EXPECT_EQ(lines.size(), 1);
}

TEST(Platform, FilesThatTheirBitsMakeReadOnlyAreNotReplaced) {
  // The owner's write bit decides, for root too, who could write the file anyway.
  struct Case {
    mode_t mode;
    bool replaced;
  };
  // With 0077 group and others may write but the owner may not, and the owner's bit alone counts.
  // With 0200 an ordinary owner cannot read the file to compare it, so it counts as different and
  // is replaced.
  for (const Case& c : {Case{0444, false}, Case{0077, false}, Case{0200, true}, Case{0644, true}}) {
    SCOPED_TRACE(c.mode);
    ScratchDir dir;
    dir.write("page.html", "old");
    ASSERT_EQ(::chmod((dir / "page.html").c_str(), c.mode), 0);
    EXPECT_EQ((array{"new"}).save((dir / "page.html").c_str()), c.replaced);
    // Modes such as 0077 and 0200 keep an ordinary owner from reading, so the mode is opened up
    // before the content is checked.
    ASSERT_EQ(::chmod((dir / "page.html").c_str(), 0644), 0);
    EXPECT_EQ(dir.read("page.html"), c.replaced ? "new" : "old");
    EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"page.html"}));
  }
}

// The rule itself, for root and for each class of other user, whoever runs the tests: root is
// held back by the owner's write bit alone, everyone else by the bit of his class.
TEST(Platform, PermissionBitsDecideWhoMayReplaceAFile) {
  using platform::writer_class;
  struct Case {
    unsigned mode;
    writer_class writer;
    bool allowed;
  };
  const Case cases[] = {
      {0644, writer_class::root, true},          {0444, writer_class::root, false},
      {0077, writer_class::root, false},         {0200, writer_class::root, true},
      {0644, writer_class::owner, true},         {0466, writer_class::owner, false},
      {0644, writer_class::group_member, false}, {0464, writer_class::group_member, true},
      {0664, writer_class::other, false},        {0446, writer_class::other, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(static_cast<int>(c.writer)));
    EXPECT_EQ(platform::bits_allow_writing(S_IFREG | c.mode, c.writer), c.allowed);
  }
}

TEST(Platform, AFileThatHoldsTheBytesAlreadyIsLeftAlone) {
  ScratchDir dir;
  dir.write("page.html", "same");
  const std::string path = dir / "page.html";
  const utimbuf old_times{1000000000, 1000000000};
  ASSERT_EQ(::utime(path.c_str(), &old_times), 0);
  const ino_t inode = status_of(path).st_ino;
  EXPECT_TRUE((array{"same"}).save(path.c_str()));
  EXPECT_EQ(status_of(path).st_ino, inode);
  EXPECT_EQ(status_of(path).st_mtime, 1000000000);
  // Same length, other bytes: replaced.
  EXPECT_TRUE((array{"sane"}).save(path.c_str()));
  EXPECT_NE(status_of(path).st_ino, inode);
  EXPECT_EQ(dir.read("page.html"), "sane");

  // A page of 200 KiB is compared slice by slice, each slice with its own part of the bytes.
  std::string big;
  for (int i = 0; big.size() < 200 * 1024; ++i) big += "<p>line " + std::to_string(i) + "</p>\n";
  dir.write("big.html", big);
  const std::string big_path = dir / "big.html";
  ASSERT_EQ(::utime(big_path.c_str(), &old_times), 0);
  const ino_t big_inode = status_of(big_path).st_ino;
  EXPECT_TRUE(save_bytes(big_path.c_str(), big));
  EXPECT_EQ(status_of(big_path).st_ino, big_inode);
  EXPECT_EQ(status_of(big_path).st_mtime, 1000000000);
  big.back() = '\r';  // the last byte alone differs
  EXPECT_TRUE(save_bytes(big_path.c_str(), big));
  EXPECT_NE(status_of(big_path).st_ino, big_inode);
  EXPECT_EQ(dir.read("big.html"), big);
}

// Each temporary file held while it is written frees its slot once released, so that the slots
// serve every later write: far more files than slots, one after the other.
TEST(Platform, APendingTemporaryFileFreesItsSlot) {
  for (int i = 0; i < 40; ++i) {
    platform::pending_temporary pending;
    pending.hold(-1, "/tmp/.page.html." + std::to_string(i));
    if (i % 2) pending.release();  // else released as it ends
  }
  for (const platform::pending_slot& slot : platform::pending_slots)
    EXPECT_EQ(slot.state.load(), 0);
  platform::pending_temporary held;
  held.hold(-1, "/tmp/.held.html.x");
  int in_use = 0;
  for (const platform::pending_slot& slot : platform::pending_slots)
    if (slot.state.load() == 2) in_use += std::string(slot.name) == "/tmp/.held.html.x";
  EXPECT_EQ(in_use, 1);
}

// The group of a replaced file is given before its mode bits: a change of owner or group clears
// the set-user-ID and set-group-ID bits. Root gives the file another owner and group; another user
// a second group of his (CI's unprivileged pass runs with one).
TEST(Platform, AFileOfAnotherGroupKeepsItsGroupAndItsSetIdBits) {
  ScratchDir dir;
  dir.write("page.html", "old");
  const std::string path = dir / "page.html";
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(path.c_str(), 1, 1), 0);
  } else {
    std::vector<gid_t> groups(static_cast<size_t>(std::max(::getgroups(0, nullptr), 0)));
    groups.resize(static_cast<size_t>(
        std::max(::getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
    const auto other = std::find_if(groups.begin(), groups.end(),
                                    [](gid_t group) { return group != ::getegid(); });
    if (other == groups.end()) GTEST_SKIP() << "needs a user who belongs to a second group";
    ASSERT_EQ(::chown(path.c_str(), static_cast<uid_t>(-1), *other), 0);
  }
  ASSERT_EQ(::chmod(path.c_str(), 06775), 0);
  const struct stat before = status_of(path);
  ASSERT_EQ(before.st_mode & 07777, 06775u);
  EXPECT_TRUE(save_bytes(path.c_str(), "new"));
  const struct stat after = status_of(path);
  EXPECT_EQ(dir.read("page.html"), "new");
  EXPECT_NE(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
  EXPECT_EQ(after.st_mode & 07777, 06775u);
}

// Whether a child process that has become `user`, with `groups` as its supplementary groups,
// saves `bytes` as the file at `path`. REQUIRES: the caller is root.
bool savedAs(const passwd& user, const std::vector<gid_t>& groups, const std::string& path,
             const std::string& bytes) {
  const pid_t child = ::fork();
  if (child == 0) {
    const bool saved = ::setgroups(groups.size(), groups.data()) == 0 &&
                       ::setgid(user.pw_gid) == 0 && ::setuid(user.pw_uid) == 0 &&
                       save_bytes(path.c_str(), bytes);
    ::_exit(saved ? 0 : 1);
  }
  int status = 0;
  return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(Platform, AUserKeepsTheFilesGroupWhenHeBelongsToIt) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to make a user who belongs to a second group";
  // A child becomes "nobody" with the group 1 as a second group, and replaces a file of its own
  // whose group is 1, in a folder whose new files get another group.
  ScratchDir dir;
  dir.write("site/page.html", "old");
  const std::string folder = dir / "site";
  const std::string path = dir / "site/page.html";
  const passwd* nobody = ::getpwnam("nobody");
  ASSERT_NE(nobody, nullptr);
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  ASSERT_EQ(::chown(folder.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  ASSERT_EQ(::chown(path.c_str(), nobody->pw_uid, 1), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0664), 0);
  ASSERT_TRUE(savedAs(*nobody, {1}, path, "new"));
  EXPECT_EQ(dir.read("site/page.html"), "new");
  EXPECT_EQ(status_of(path).st_gid, 1u);
  EXPECT_EQ(status_of(path).st_mode & 07777, 0664u);
}

// An access list as the kernel keeps it: user::rw-, an entry for the user `uid` with `perm`,
// group::rw-, the mask `mask` and other::rw-.
std::string accessList(uid_t uid, uint16_t perm, uint16_t mask) {
  const auto entry = [](uint16_t tag, uint16_t bits, uint32_t id) {
    std::string bytes(8, '\0');
    std::memcpy(&bytes[0], &tag, 2);
    std::memcpy(&bytes[2], &bits, 2);
    std::memcpy(&bytes[4], &id, 4);
    return bytes;
  };
  const uint32_t version = 2;
  return std::string(reinterpret_cast<const char*>(&version), 4) + entry(0x01, 6, 0xFFFFFFFF) +
         entry(0x02, perm, static_cast<uint32_t>(uid)) + entry(0x04, 6, 0xFFFFFFFF) +
         entry(0x10, mask, 0xFFFFFFFF) + entry(0x20, 6, 0xFFFFFFFF);
}

// A page without an access list, in a folder whose default list lets another user read and write
// its new files, gets no list when it is replaced: exactly its own rights, mode 640, and that user
// no more rights than before.
TEST(Platform, AFileWithoutAnAccessListGetsNoneFromItsFolder) {
  ScratchDir dir;
  dir.write("site/page.html", "old");
  const std::string folder = dir / "site";
  const std::string path = dir / "site/page.html";
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  const std::string defaults = accessList(::getpwnam("nobody")->pw_uid, 6, 6);
  if (::setxattr(folder.c_str(), "system.posix_acl_default", defaults.data(), defaults.size(), 0) !=
      0)
    GTEST_SKIP() << "this file system keeps no access list: " << std::strerror(errno);

  ASSERT_TRUE(save_bytes(path.c_str(), "new"));
  EXPECT_EQ(dir.read("site/page.html"), "new");
  EXPECT_EQ(::getxattr(path.c_str(), "system.posix_acl_access", nullptr, 0), -1);
  EXPECT_EQ(errno, ENODATA);
  EXPECT_EQ(status_of(path).st_mode & 07777, 0640u);
}

// An access list that refuses a user is obeyed, also where the permission bits would let the user
// in, and a replaced file keeps its list.
TEST(Platform, AFilesAccessListIsObeyedAndKept) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the file to another user";
  ScratchDir dir;
  dir.write("site/page.html", "old");
  const std::string folder = dir / "site";
  const std::string path = dir / "site/page.html";
  const passwd* nobody = ::getpwnam("nobody");
  ASSERT_NE(nobody, nullptr);
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
  // user::rw- user:nobody:r-- group::rw- mask::rw- other::rw-.
  const std::string list = accessList(nobody->pw_uid, 4, 6);
  if (::setxattr(path.c_str(), "system.posix_acl_access", list.data(), list.size(), 0) != 0)
    GTEST_SKIP() << "this file system keeps no access list: " << std::strerror(errno);

  EXPECT_FALSE(savedAs(*nobody, {}, path, "new"));
  EXPECT_EQ(dir.read("site/page.html"), "old");

  // Root replaces it; the new file has the old one's list.
  ASSERT_TRUE((array{"new"}).save(path.c_str()));
  EXPECT_EQ(dir.read("site/page.html"), "new");
  std::string kept(list.size(), '\0');
  ASSERT_EQ(::getxattr(path.c_str(), "system.posix_acl_access", kept.data(), kept.size()),
            static_cast<ssize_t>(list.size()));
  EXPECT_EQ(kept, list);
}

TEST(Platform, ADirectoryThatTakesNoNewFileIsWrittenInPlace) {
  if (::geteuid() == 0) GTEST_SKIP() << "root creates files whatever the directory's permissions";
  ScratchDir dir;
  dir.write("locked/page.html", "old");
  const std::string path = dir / "locked/page.html";
  const ino_t old_inode = status_of(path).st_ino;
  // Without write permission the directory refuses a temporary file, so the save falls back to
  // writing over the old bytes, which keeps the inode.
  ASSERT_EQ(::chmod((dir / "locked").c_str(), 0555), 0);
  EXPECT_TRUE((array{"new"}).save(path.c_str()));
  EXPECT_EQ(dir.read("locked/page.html"), "new");
  EXPECT_EQ(status_of(path).st_ino, old_inode);
  // With no old file there is nothing to write over, so the refusal is final.
  EXPECT_FALSE((array{"x"}).save((dir / "locked/other.html").c_str()));
  EXPECT_EQ(names_in(dir / "locked"), (std::set<std::string>{"page.html"}));
}

// Sets HOME, or removes it, for the length of a test.
class HomeGuard {
 public:
  // A null value removes HOME, while "" sets it to an empty string; the two are separate cases for
  // home_directory. The old value is copied first, because changing the environment may invalidate
  // the pointer from getenv.
  explicit HomeGuard(const char* value) {
    if (const char* old = std::getenv("HOME")) old_ = old, had_ = true;
    if (value)
      ::setenv("HOME", value, 1);
    else
      ::unsetenv("HOME");
  }
  ~HomeGuard() {
    if (had_)
      ::setenv("HOME", old_.c_str(), 1);
    else
      ::unsetenv("HOME");
  }

 private:
  std::string old_;
  // Tells an unset HOME from an empty one, so that the destructor restores the right state.
  bool had_ = false;
};

TEST(Platform, FixedLogPathIsInTheHomeDirectory) {
  const passwd* entry = ::getpwuid(::getuid());
  ASSERT_NE(entry, nullptr);
  // Copied into a string, because getpwuid may reuse its storage when home_directory calls it
  // again below.
  const std::string database_home = entry->pw_dir;
  {
    HomeGuard home("/home/ann");
    EXPECT_EQ(platform::home_directory(), "/home/ann");
    EXPECT_EQ(platform::fixed_log_path("headwriter"), "/home/ann/.headwriter.log");
    EXPECT_EQ(platform::fixed_log_path("headreader"), "/home/ann/.headreader.log");
  }
  {
    // An empty HOME counts as unset, otherwise the log would land in the root directory as
    // "/.headwriter.log".
    HomeGuard home("");
    EXPECT_EQ(platform::home_directory(), database_home);
    EXPECT_EQ(platform::fixed_log_path("headwriter"), database_home + "/.headwriter.log");
  }
  {
    HomeGuard home(nullptr);
    EXPECT_EQ(platform::home_directory(), database_home);
    EXPECT_EQ(platform::fixed_log_path("headreader"), database_home + "/.headreader.log");
  }
}

TEST(Platform, OnlyADashStartsAnOption) {
  EXPECT_TRUE(platform::is_option("-g"));
  EXPECT_TRUE(platform::is_option("-r2"));
  // On this platform a slash starts a rooted path, so treating it as an option mark would make
  // such file names unusable.
  EXPECT_FALSE(platform::is_option("/g"));
  EXPECT_FALSE(platform::is_option("/home/ann/site/index.html"));
  EXPECT_FALSE(platform::is_option("page.html"));
  EXPECT_FALSE(platform::is_option(""));
}

TEST(Platform, UsableCpusAreThoseOfTheAffinityMask) {
  cpu_set_t all;
  ASSERT_EQ(::sched_getaffinity(0, sizeof all, &all), 0);
  std::vector<int> allowed;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &all)) allowed.push_back(cpu);
  ASSERT_FALSE(allowed.empty());
  EXPECT_LE(platform::usable_cpus(), allowed.size());
  // Pinned to each of one and two CPUs, as taskset pins a program.
  for (size_t pinned : {size_t{1}, size_t{2}}) {
    if (pinned > allowed.size()) continue;
    cpu_set_t some;
    CPU_ZERO(&some);
    for (size_t i = 0; i < pinned; ++i) CPU_SET(allowed[i], &some);
    ASSERT_EQ(::sched_setaffinity(0, sizeof some, &some), 0);
    const unsigned cpus = platform::usable_cpus();
    ASSERT_EQ(::sched_setaffinity(0, sizeof all, &all), 0);
    if (pinned == 1)
      EXPECT_EQ(cpus, 1u);
    else
      EXPECT_TRUE(cpus == 1 || cpus == 2) << cpus;  // 1 under a quota of one CPU
  }
}

}  // namespace
