// The platform layer on Windows: line ends kept, the file system's own letter-case rule, both
// separators, the fixed log files on c:\, options that begin with "/", and whole-file
// replacement.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "runtime/files.h"
#include "runtime/platform.h"
#include "testsupport/blackbox.h"

namespace {

namespace fs = std::filesystem;
using blackbox::ScratchDir;

std::set<std::string> names_in(const fs::path& directory) {
  const std::vector<std::string> names = blackbox::entryNames(directory);
  return {names.begin(), names.end()};
}

// The exact bytes on disk.
std::string bytes(const ScratchDir& dir, const std::string& relative) {
  return blackbox::readBytes(dir.path() / relative);
}

TEST(PlatformWindows, FilesKeepTheirLineEndsAndToolsOwnTextFilesGetCrLf) {
  ScratchDir dir;
  const std::string d = dir.path().string();
  // LF, CR LF and a lone CR stay as they are, and a Ctrl-Z does not end the file: a page
  // rewritten from its lines is the page it was.
  const std::string page = "a\r\nb\nlone\rcr\r\n\x1Atail";
  dir.write("page.html", page);
  const array lines = load_lines((d + "\\page.html").c_str());
  EXPECT_EQ(lines.join("|").str(), "a\r\n|b\n|lone\rcr\r\n|\x1Atail");
  EXPECT_TRUE(lines.save((d + "\\copy.html").c_str()));
  EXPECT_EQ(bytes(dir, "copy.html"), page);

  // A log or a list that a tool makes of its lines ends each with CR LF, as Windows text files do.
  EXPECT_TRUE((array{"one\n", "two\n"}).save_text((d + "\\tool.log").c_str()));
  EXPECT_EQ(bytes(dir, "tool.log"), "one\r\ntwo\r\n");
}

TEST(PlatformWindows, LetterCaseAndSeparatorsAreTheFileSystems) {
  ScratchDir dir;
  dir.write("Site\\News.HTML", "news");
  const std::string d = dir.path().string();
  // Found in the letters it has on disk, its separators as given; what is not there as written.
  EXPECT_EQ(platform::resolve(d + "/site/news.html"), d + "/Site/News.HTML");
  EXPECT_EQ(platform::resolve(d + "\\SITE\\gone\\x.html"), d + "\\Site\\gone\\x.html");
  EXPECT_EQ(platform::resolve(d + "/site/./../Site/NEWS.html"), d + "/Site/./../Site/News.HTML");
  for (const std::string& path :
       {d + "\\site\\news.html", d + "/SITE/NEWS.HTML", d + "\\Site/News.HTML"}) {
    SCOPED_TRACE(path);
    EXPECT_TRUE(file_exists(path.c_str()));
    EXPECT_EQ(file_kind(path.c_str()).str(), "file");
    EXPECT_EQ(load_lines(path.c_str()).join("").str(), "news");
  }
  EXPECT_EQ(file_kind((d + "/SITE").c_str()).str(), "dir");
  // An entry is named in its letters on disk, yet found under the name as written.
  const platform::entry_found entry = platform::find_entry(d + "/site/news.html");
  EXPECT_TRUE(entry.present);
  EXPECT_TRUE(entry.path.ends_with("News.HTML")) << entry.path;
  EXPECT_FALSE(entry.in_other_letters);

  // A save through another case replaces the file and keeps its name.
  EXPECT_TRUE((array{"new"}).save((d + "/site/NEWS.html").c_str()));
  EXPECT_EQ(names_in(dir.path() / "Site"), (std::set<std::string>{"News.HTML"}));
  EXPECT_EQ(dir.read("Site/News.HTML"), "new");
  EXPECT_TRUE(remove_file((d + "\\SITE\\news.HTML").c_str()));
  EXPECT_FALSE(dir.exists("Site/News.HTML"));
}

TEST(PlatformWindows, ListingPatternTakesEveryFormOfTheFolderName) {
  ScratchDir dir;
  dir.write("sub/a.html", "");
  dir.write("sub/inner/b.html", "");
  const std::string sub = (dir.path() / "sub").string();
  for (const std::string& path : {sub, sub + "\\", sub + "/"}) {
    SCOPED_TRACE(path);
    const dyn listing = dir_open(path.c_str());
    ASSERT_NE(listing.as_dir_handle(), nullptr);
    std::multiset<std::string> listed;
    for (text name = dir_next(listing); !name.is_empty(); name = dir_next(listing))
      listed.insert(name.str());
    EXPECT_TRUE(dir_close(listing));
    EXPECT_EQ(listed, (std::multiset<std::string>{".", "..", "a.html", "inner"}));
  }
}

TEST(PlatformWindows, SaveReplacesTheFileWholeAndLeavesNothingBehind) {
  ScratchDir dir;
  dir.write("page.html", "old\r\n");
  const std::string path = dir / "page.html";
  EXPECT_TRUE((array{"new\n", "lines\n"}).save(path.c_str()));
  EXPECT_EQ(bytes(dir, "page.html"), "new\nlines\n");
  EXPECT_TRUE((array{"x"}).save((dir / "created.html").c_str()));
  EXPECT_EQ(dir.read("created.html"), "x");
  EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"page.html", "created.html"}));

  // Neither a folder nor a missing folder's file is written.
  dir.write("sub/keep", "keep");
  EXPECT_FALSE((array{"x"}).save((dir / "sub").c_str()));
  EXPECT_FALSE((array{"x"}).save((dir / "missing/page.html").c_str()));
  EXPECT_EQ(names_in(dir.path() / "sub"), (std::set<std::string>{"keep"}));
}

TEST(PlatformWindows, ReadOnlyFilesAreNotReplaced) {
  ScratchDir dir;
  dir.write("page.html", "keep me");
  fs::permissions(dir.path() / "page.html", fs::perms::owner_read);  // the read-only attribute
  EXPECT_FALSE((array{"lost"}).save((dir / "page.html").c_str()));
  EXPECT_EQ(dir.read("page.html"), "keep me");
  EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"page.html"}));
}

DWORD attributes(const std::string& path) {
  return ::GetFileAttributesA(path.c_str());
}

// The attributes that the tests look at: those that a user sets.
constexpr DWORD kUserAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY;

TEST(PlatformWindows, ReplacedFileKeepsItsAttributesAndIsMarkedForBackup) {
  const DWORD cases[] = {
      FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE,
      FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM,
      FILE_ATTRIBUTE_ARCHIVE,
      FILE_ATTRIBUTE_NORMAL,
  };
  for (const DWORD set : cases) {
    SCOPED_TRACE(set);
    ScratchDir dir;
    dir.write("page.html", "old\r\n");
    const std::string path = dir / "page.html";
    ASSERT_TRUE(::SetFileAttributesA(path.c_str(), set));
    // Wine keeps the archive attribute on every file, whatever is set.
    const DWORD before = attributes(path) & kUserAttributes;
    ASSERT_EQ(before & ~DWORD{FILE_ATTRIBUTE_ARCHIVE},
              set & kUserAttributes & ~FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_TRUE(platform::write_file(path, "new\r\n"));
    EXPECT_EQ(bytes(dir, "page.html"), "new\r\n");
    // A written file is due for backup, as Windows marks every file that it writes.
    EXPECT_EQ(attributes(path) & kUserAttributes, before | FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"page.html"}));
  }
  // A new file is written as any new file is: archive, and not hidden.
  ScratchDir dir;
  EXPECT_TRUE(platform::write_file(dir / "created.html", "x"));
  EXPECT_EQ(attributes(dir / "created.html") & kUserAttributes, DWORD{FILE_ATTRIBUTE_ARCHIVE});
}

TEST(PlatformWindows, FileThatHoldsTheBytesAlreadyKeepsItsDate) {
  struct Case {
    const char* what;
    std::string on_disk;
    bool rewritten;
  };
  const Case cases[] = {
      {"the same bytes", "same\r\nlines\r\n", false},
      {"LF line ends", "same\nlines\n", true},
      {"one byte more", "same\r\nlines\r\n\r\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    dir.write("page.html", c.on_disk);
    const std::string path = dir / "page.html";
    const fs::file_time_type old_time = fs::last_write_time(path) - std::chrono::hours(24 * 400);
    fs::last_write_time(path, old_time);
    std::string identity_before;
    ASSERT_TRUE(platform::file_identity(path, identity_before));

    EXPECT_TRUE(platform::write_file(path, "same\r\nlines\r\n"));
    EXPECT_EQ(bytes(dir, "page.html"), "same\r\nlines\r\n");
    std::string identity_after;
    ASSERT_TRUE(platform::file_identity(path, identity_after));
    EXPECT_EQ(fs::last_write_time(path) != old_time, c.rewritten);
    EXPECT_EQ(identity_after != identity_before, c.rewritten);
  }
}

// Watches a folder from another thread while pages are written in it: every name other than the
// page's that shows up, with the attributes it had when first seen.
class FolderWatch {
 public:
  FolderWatch(const fs::path& folder, const std::string& page)
      : pattern_((folder / "*").string()), page_(page), thread_([this] { watch(); }) {}
  ~FolderWatch() { stop(); }

  std::map<std::string, DWORD> stop() {
    done_ = true;
    if (thread_.joinable()) thread_.join();
    return seen_;
  }

 private:
  void watch() {
    while (!done_) {
      WIN32_FIND_DATAA entry;
      HANDLE search = ::FindFirstFileA(pattern_.c_str(), &entry);
      if (search == INVALID_HANDLE_VALUE) continue;
      do {
        const std::string name = entry.cFileName;
        if (name != "." && name != ".." && name != page_)
          seen_.try_emplace(name, entry.dwFileAttributes);
      } while (::FindNextFileA(search, &entry));
      ::FindClose(search);
    }
  }

  const std::string pattern_;
  const std::string page_;
  std::atomic<bool> done_{false};
  std::map<std::string, DWORD> seen_;
  std::thread thread_;
};

TEST(PlatformWindows, NewContentGoesToAHiddenFileBesideThePageThatIsGoneAfterTheWrite) {
  ScratchDir dir;
  const std::string path = dir / "page.html";
  dir.write("page.html", "old\r\n");
  // Pages large enough that their writing takes a while; written until the watch has seen a
  // temporary file at least once.
  std::string page(8 << 20, 'a');
  std::map<std::string, DWORD> seen;
  for (int round = 0; round < 50 && seen.empty(); ++round) {
    FolderWatch watch(dir.path(), "page.html");
    page[0] = static_cast<char>('a' + round % 26);
    ASSERT_TRUE(platform::write_file(path, page));
    seen = watch.stop();
  }
  ASSERT_FALSE(seen.empty()) << "no temporary file was seen";
  for (const auto& [name, found_attributes] : seen) {
    SCOPED_TRACE(name);
    EXPECT_EQ(name.rfind(".page.html.", 0), 0u);
    EXPECT_EQ(name.size(), std::string(".page.html.").size() + 6);
    EXPECT_TRUE(found_attributes & FILE_ATTRIBUTE_HIDDEN);
  }
  EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"page.html"}));
  EXPECT_EQ(bytes(dir, "page.html").size(), page.size());
}

TEST(PlatformWindows, PageHeldOpenByAnotherProgramIsWholeWithNothingBesideIt) {
  ScratchDir dir;
  dir.write("page.html", "old\r\n");
  const std::string path = dir / "page.html";
  // As an editor holds a file: others may read it, but neither write nor remove it.
  HANDLE held = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const bool written = platform::write_file(path, "new\n");
  ::CloseHandle(held);
  EXPECT_EQ(bytes(dir, "page.html"), written ? "new\r\n" : "old\r\n");
  EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"page.html"}));
}

TEST(PlatformWindows, SymbolicLinkIsFollowedAndStaysALink) {
  ScratchDir dir;
  dir.write("pages/real.html", "old\r\n");
  std::error_code error;
  fs::create_symlink("pages\\real.html", dir.path() / "link.html", error);
  if (error || !fs::is_symlink(dir.path() / "link.html"))
    GTEST_SKIP() << "this system made no symbolic link (Wine does not; Windows needs the right)";
  EXPECT_TRUE(platform::write_file(dir / "link.html", "new\n"));
  EXPECT_TRUE(fs::is_symlink(dir.path() / "link.html"));
  EXPECT_EQ(bytes(dir, "pages/real.html"), "new\r\n");
  EXPECT_EQ(names_in(dir.path() / "pages"), (std::set<std::string>{"real.html"}));
}

// The names in a listing of `folder`, as the platform gives them.
std::set<std::string> listed(const std::string& folder) {
  std::set<std::string> names;
  platform::listing* list = platform::listing_open(folder);
  for (std::string name; list && platform::listing_next(list, name);) names.insert(name);
  platform::listing_close(list);
  return names;
}

TEST(PlatformWindows, NamesAreUtf8OrInTheAnsiCodePage) {
  ScratchDir dir;
  const std::string d = dir.path().string();
  const std::string cafe = "caf\xC3\xA9.html";  // UTF-8, as a page in UTF-8 links to it
  dir.write(cafe, "coffee");
  std::string read;
  EXPECT_EQ(platform::read_file(d + "\\" + cafe, read), platform::read_result::read);
  EXPECT_EQ(read, "coffee");
  EXPECT_EQ(listed(d), (std::set<std::string>{".", "..", cafe}));
  // A page in a single-byte code page writes the letter as that code page does.
  char ansi[32];
  BOOL lost = FALSE;
  ASSERT_GT(
      ::WideCharToMultiByte(CP_ACP, 0, L"caf\u00e9.html", -1, ansi, sizeof ansi, nullptr, &lost),
      0);
  if (!lost) {
    EXPECT_TRUE(platform::exists(d + "\\" + ansi)) << ansi;
  }

  // A new file takes the name that its UTF-8 bytes spell.
  const std::string naive = "na\xC3\xAFve \xE2\x82\xAC.html";
  EXPECT_TRUE(platform::write_file(d + "/" + naive, "x"));
  EXPECT_TRUE(fs::exists(dir.path() / blackbox::utf8Path(naive)));
  EXPECT_TRUE(platform::remove_file(d + "\\" + naive));
  EXPECT_FALSE(fs::exists(dir.path() / blackbox::utf8Path(naive)));
}

TEST(PlatformWindows, PathsLongerThanTheOldLimitWork) {
  ScratchDir dir;
  // Folders made with the system's own long form, since std::filesystem has no other.
  std::wstring made = L"\\\\?\\" + dir.path().wstring();
  std::string folder = dir.path().string();
  std::vector<std::wstring> folders;
  for (int i = 0; folder.size() < 340; ++i) {
    const std::string part = "a-folder-with-a-long-name-" + std::to_string(i);
    made += L"\\" + std::wstring(part.begin(), part.end());
    ASSERT_TRUE(::CreateDirectoryW(made.c_str(), nullptr)) << ::GetLastError();
    folders.push_back(made);
    folder += (i % 2 ? "\\" : "/") + part;  // both separators, as names come
  }
  const std::string page = folder + "\\page.html";
  ASSERT_GT(page.size(), 350u);

  EXPECT_TRUE(platform::is_directory(folder));
  EXPECT_TRUE(platform::write_file(page, "first\n"));
  EXPECT_TRUE(platform::exists(page));
  EXPECT_TRUE(platform::write_file(page, "second\n"));  // replaced through a hidden new file
  std::string read;
  int64_t modified = 0;
  EXPECT_EQ(platform::read_file(page, read, &modified), platform::read_result::read);
  EXPECT_EQ(read, "second\n");
  EXPECT_GT(modified, 0);
  EXPECT_TRUE(platform::modification_time(page, modified));
  std::string identity;
  EXPECT_TRUE(platform::file_identity(page, identity));
  EXPECT_EQ(listed(folder), (std::set<std::string>{".", "..", "page.html"}));
  EXPECT_FALSE(platform::real_directory(folder).empty());
  EXPECT_TRUE(platform::remove_file(page));
  EXPECT_FALSE(platform::exists(page));

  for (auto it = folders.rbegin(); it != folders.rend(); ++it) ::RemoveDirectoryW(it->c_str());
}

TEST(PlatformWindows, DevicesAreNeverRead) {
  array lines{"kept"};
  for (const char* device : {"NUL", "nul", "CON", "c:\\folder\\nul"}) {
    SCOPED_TRACE(device);
    lines.load(device);
    EXPECT_EQ(lines.size(), 1);
  }
}

TEST(PlatformWindows, FixedLogFilesAreOnDriveC) {
  EXPECT_EQ(platform::fixed_log_path("headwriter"), "c:\\headwriter.log");
  EXPECT_EQ(platform::fixed_log_path("headreader"), "c:\\headreader.log");
}

TEST(PlatformWindows, ADashOrASlashStartsAnOption) {
  EXPECT_TRUE(platform::is_option("-g"));
  EXPECT_TRUE(platform::is_option("/g"));
  EXPECT_TRUE(platform::is_option("/Q"));
  EXPECT_FALSE(platform::is_option("c:\\site\\index.html"));
  EXPECT_FALSE(platform::is_option("page.html"));
  EXPECT_FALSE(platform::is_option(""));
}

TEST(PlatformWindows, UsableCpusAreThoseOfTheProcessAffinityMask) {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  ASSERT_TRUE(::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system));
  ASSERT_NE(process, 0u);
  EXPECT_EQ(platform::usable_cpus(), static_cast<unsigned>(__builtin_popcountll(process)));
  ASSERT_TRUE(::SetProcessAffinityMask(::GetCurrentProcess(), process & -process));  // one CPU
  const unsigned pinned = platform::usable_cpus();
  ASSERT_TRUE(::SetProcessAffinityMask(::GetCurrentProcess(), process));
  EXPECT_EQ(pinned, 1u);
}

TEST(PlatformWindows, MemoryOfOneThreadIsReleasedOnAnother) {
  // Each thread allocates from a heap of its own; a block goes back to its heap from any thread,
  // also once the thread that allocated it has ended.
  std::vector<std::string*> made;
  std::thread maker([&] {
    for (int i = 0; i < 1000; ++i) made.push_back(new std::string(100 + i % 300, 'x'));
  });
  maker.join();
  std::vector<std::thread> takers;
  for (int t = 0; t < 4; ++t)
    takers.emplace_back([&, t] {
      for (size_t i = static_cast<size_t>(t); i < made.size(); i += 4) {
        EXPECT_EQ(made[i]->size(), 100 + i % 300);
        delete made[i];
      }
    });
  for (std::thread& taker : takers) taker.join();
  // Aligned as the C++ library expects of every block.
  for (int i = 0; i < 100; ++i) {
    std::unique_ptr<long double[]> block(new long double[1 + i]);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block.get()) % __STDCPP_DEFAULT_NEW_ALIGNMENT__, 0u);
  }
}

}  // namespace
