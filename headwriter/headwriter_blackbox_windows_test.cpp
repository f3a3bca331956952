// Black-box tests of headwriter that only mean something on Windows: line ends on disk, options
// that begin with "/", the fixed log c:\headwriter.log, and names that the file system matches
// without regard to letter case.
#include <gtest/gtest.h>
#include <windows.h>

#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "testsupport/blackbox.h"

namespace {

namespace fs = std::filesystem;

// Whether every line of `bytes` ends with CR LF, and there is at least one line.
bool allCrLf(const std::string& bytes) {
  if (bytes.empty() || bytes.back() != '\n') return false;
  for (size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', at + 1))
    if (at == 0 || bytes[at - 1] != '\r') return false;
  return true;
}

class HeadwriterWindows : public ::testing::Test {
 protected:
  HeadwriterWindows() : program_(dir_.install("headwriter", "bin", {"small.en"})) {}

  blackbox::Result headwriter(const std::vector<std::string>& args) const {
    return blackbox::run(program_, args, dir_.path().string());
  }
  std::string bytes(const std::string& relative) const {
    return blackbox::readBytes(dir_.path() / relative);
  }

  blackbox::ScratchDir dir_;
  const std::string program_;
};

TEST_F(HeadwriterWindows, EachPageKeepsItsOwnLineEnds) {
  dir_.write("crlf.html",
             "<html>\r\n<head>\r\n<meta name='author' content='Ann'>\r\n</head>\r\n"
             "<body>\r\n<p>Words words</p>\r\n</body>\r\n");
  // A page with LF line ends keeps them, as on every system, so that --check, --diff and a run
  // agree whatever a checkout made of the line ends.
  const std::string lf_body = "</head>\n<body>\n<p>Plain lines</p>\n</body>\n";
  dir_.write("lf.html", "<head>\n" + lf_body);
  EXPECT_EQ(headwriter({"-q", "-r", "crlf.html"}).status, 0);
  const blackbox::Result check = headwriter({"--check", "-r", "lf.html"});
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(check.out, "lf.html\n");
  EXPECT_EQ(headwriter({"-q", "-r", "lf.html"}).status, 0);

  const std::string crlf = bytes("crlf.html");
  EXPECT_TRUE(allCrLf(crlf)) << crlf;
  EXPECT_EQ(crlf.substr(0, 16), "<html>\r\n<head>\r\n");
  EXPECT_NE(crlf.find("<meta name=\"author\" content=\"Ann\">\r\n"
                      "<meta name=\"description\" content=\"Words words\">\r\n"
                      "<meta name=\"keywords\" content=\"words\">\r\n"),
            std::string::npos)
      << crlf;
  EXPECT_NE(crlf.find("</head>\r\n<body>\r\n<p>Words words</p>\r\n</body>\r\n"), std::string::npos);

  const std::string lf = bytes("lf.html");
  EXPECT_EQ(lf.find('\r'), std::string::npos) << lf;
  EXPECT_NE(lf.find("<meta name=\"description\" content=\"Plain lines\">\n"), std::string::npos);
  EXPECT_EQ(lf.substr(lf.size() - lf_body.size()), lf_body);
  // Checked again, the page is as a run leaves it.
  EXPECT_EQ(headwriter({"--check", "-r", "lf.html"}).status, 0);
}

TEST_F(HeadwriterWindows, SlashOptionsAndTheFixedLogOnDriveC) {
  const fs::path log = "c:\\headwriter.log";
  dir_.write("index.html", "<head></head>\n<p>Some text</p>\n");
  const blackbox::Result plain = headwriter({"/Q", "/r", "/v", "index.html"});
  EXPECT_EQ(plain.status, 0);
  EXPECT_NE(plain.out.find("\n1 page\n"), std::string::npos) << plain.out;
  EXPECT_EQ(plain.out.find("Before:"), std::string::npos);  // quiet

  for (const char* log_option : {"-g", "/G"}) {
    SCOPED_TRACE(log_option);
    blackbox::writeFile(log, "old log\n");
    const blackbox::Result logged = headwriter({"/q", "/r", "/v", log_option, "index.html"});
    EXPECT_EQ(logged.status, 0);
    EXPECT_EQ(logged.out, "");
    // The log holds the console's lines, written in text mode.
    EXPECT_EQ(blackbox::readFile(log), plain.out);
    EXPECT_TRUE(allCrLf(blackbox::readBytes(log)));
  }
  // A run without the log option removes the old log.
  EXPECT_EQ(headwriter({"/q", "/r", "/v", "index.html"}).out, plain.out);
  EXPECT_FALSE(fs::exists(log));
}

TEST_F(HeadwriterWindows, UpperCasePagesAreFoundByLowerCasedLinksAndKeepTheirNames) {
  dir_.write("site/INDEX.HTML", "<head></head>\n<a href='News/Today.HTM'>today</a>\n");
  dir_.write("site/NEWS/TODAY.HTM", "<head></head>\n<p>Fresh news</p>\n");
  const blackbox::Result result = headwriter({"-q", "Site\\Index.html"});
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(result.out.find("\nindex.html\nnews/today.htm\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("\n2 pages\n"), std::string::npos);
  // Both pages were rewritten under the names they have.
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(dir_.path() / "site"))
    names.insert(fs::relative(entry.path(), dir_.path()).generic_string());
  EXPECT_EQ(names, (std::set<std::string>{"site/INDEX.HTML", "site/NEWS", "site/NEWS/TODAY.HTM"}));
  EXPECT_NE(dir_.read("site/NEWS/TODAY.HTM").find("<meta name=\"author\" content=\"webmaster\">"),
            std::string::npos);
}

// With the site's address, such pages get the addresses of their names on disk in their cards
// and canonical links, whatever letters led to them: a web server tells letters apart.
TEST_F(HeadwriterWindows, PagesFoundInOtherLettersAreAddressedByTheirNames) {
  fs::create_directories(dir_.path() / "site/.git");
  dir_.write("bin/headwriter.ini", "site_url: https://e.org/\n");
  dir_.write("site/Guide/INDEX.HTML", "<head></head>\n<a href='news/today.htm'>today</a>\n");
  dir_.write("site/Guide/NEWS/Today.htm", "<head></head>\n");
  const blackbox::Result result = headwriter({"-q", "-r1", "site\\guide\\index.html"});
  EXPECT_EQ(result.status, 0) << result.out << result.err;
  for (const std::string page : {"Guide/INDEX.HTML", "Guide/NEWS/Today.htm"}) {
    const std::string written = dir_.read("site/" + page);
    EXPECT_NE(written.find("<link rel=\"canonical\" href=\"https://e.org/" + page + "\">"),
              std::string::npos)
        << written;
  }
}

TEST_F(HeadwriterWindows, NamesBeyondAsciiFromTheCommandLineAndFromPages) {
  // The start page's name is in no ANSI code page of Latin letters; the command line brings it
  // whole. A page in UTF-8 links to a name in UTF-8, one in Windows-1252 to a name in that code
  // page.
  const std::string start = "\xD1\x81\xD0\xB0\xD0\xB9\xD1\x82.html";  // "сайт"
  const std::string cafe = "caf\xC3\xA9.html";
  dir_.write(start,
             "<head></head>\n<p>\xC3\xBC"
             "ber</p>\n<a href='" +
                 cafe + "'>1</a><a href='latin.html'>2</a>\n");
  dir_.write(cafe, "<head></head>\n<p>Coffee</p>\n");
  const bool latin_ansi = ::GetACP() == 1252;
  dir_.write("latin.html",
             "<head></head>\n<p>D\xE9j\xE0 vu</p>\n<a href='d\xE9j\xE0.html'>3</a>\n");
  dir_.write("d\xC3\xA9j\xC3\xA0.html", "<head></head>\n<p>Seen</p>\n");

  const blackbox::Result result = headwriter({"-q", "-r2", start});
  EXPECT_EQ(result.status, 0) << result.out;
  EXPECT_NE(result.out.find("\n" + start + "\n" + cafe + "\nlatin.html\n"), std::string::npos)
      << result.out;
  for (const std::string& page : {start, cafe, std::string("latin.html")})
    EXPECT_NE(dir_.read(page).find("<meta name=\"author\""), std::string::npos) << page;
  if (latin_ansi) {
    EXPECT_NE(dir_.read("d\xC3\xA9j\xC3\xA0.html").find("<meta name=\"author\""),
              std::string::npos);
  }
}

TEST_F(HeadwriterWindows, DiffKeepsEachPagesOwnLineEnds) {
  // The diff's own lines end with LF and the page's lines with theirs, as on Linux, so that the
  // diff of an LF page applies with git apply; the report on standard output is a text file's.
  dir_.write("lf.html", "<head>\n</head>\n<p>Plain</p>\n");
  dir_.write("crlf.html", "<head>\r\n</head>\r\n<p>Plain</p>\r\n");
  const blackbox::Result lf = headwriter({"--diff", "-r", "lf.html"});
  EXPECT_EQ(lf.status, 1);
  EXPECT_EQ(lf.out_bytes.find('\r'), std::string::npos) << lf.out_bytes;
  EXPECT_TRUE(lf.out_bytes.starts_with("--- a/lf.html\n+++ b/lf.html\n@@ -1,3 +1,"))
      << lf.out_bytes;
  const blackbox::Result crlf = headwriter({"--diff", "-r", "crlf.html"});
  EXPECT_TRUE(crlf.out_bytes.starts_with("--- a/crlf.html\n+++ b/crlf.html\n@@ -1,3 +1,"))
      << crlf.out_bytes;
  EXPECT_NE(crlf.out_bytes.find(" @@\n <head>\r\n"), std::string::npos) << crlf.out_bytes;
  EXPECT_NE(crlf.out_bytes.find("\n <p>Plain</p>\r\n"), std::string::npos);
  const blackbox::Result report = headwriter({"-v", "-r", "lf.html"});
  EXPECT_TRUE(allCrLf(report.out_bytes)) << report.out_bytes;
}

TEST_F(HeadwriterWindows, PathsAreShownWithBackslashes) {
  dir_.write("site/index.html", "<head></head>\n<a href='guide/a.html'>a</a>\n");
  dir_.write("site/guide/a.html", "<head></head>\n<p>A guide</p>\n");
  const blackbox::Result result = headwriter({"-v", "site/index.html"});
  EXPECT_EQ(result.status, 0);
  // The folder of the program and the name of the stop words, joined: one separator between.
  const std::string bin = (dir_.path() / "bin").string();
  EXPECT_NE(result.out.find("\nusing " + bin + "\\small.en\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("\nsite\\index.html\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("\nsite\\guide\\a.html\n"), std::string::npos) << result.out;
  // The names that the pages' links give keep their "/".
  EXPECT_NE(result.out.find("\n---------- processing guide/a.html\n"), std::string::npos);
  EXPECT_NE(headwriter({"site/none.html"}).out.find("\nsite\\none.html not found\n"),
            std::string::npos);
}

// The root of a drive other than the one that holds `path`; empty when there is none.
std::string otherDrive(const fs::path& path) {
  const char own = static_cast<char>(std::toupper(static_cast<unsigned char>(path.string()[0])));
  const DWORD drives = ::GetLogicalDrives();
  for (char letter = 'C'; letter <= 'Z'; ++letter)
    if (letter != own && (drives & (1u << (letter - 'A'))) &&
        ::GetDriveTypeA((std::string(1, letter) + ":\\").c_str()) == DRIVE_FIXED)
      return std::string(1, letter) + ":\\";
  return "";
}

TEST_F(HeadwriterWindows, CheckAndDiffNameThePagesFromAnotherDrive) {
  const std::string elsewhere = otherDrive(dir_.path());
  if (elsewhere.empty()) GTEST_SKIP() << "this system has a single drive";
  dir_.write("site/index.html", "<head>\n</head>\n<p>Plain</p>\n");
  const std::string page = dir_ / "site\\index.html";
  std::string name = page;  // as a patch names it: its whole path, with "/"
  for (char& c : name)
    if (c == '\\') c = '/';
  const blackbox::Result check = blackbox::run(program_, {"--check", "-r", page}, elsewhere);
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(check.out, name + "\n");
  const blackbox::Result diff = blackbox::run(program_, {"--diff", "-r", page}, elsewhere);
  EXPECT_TRUE(diff.out.starts_with("--- a/" + name + "\n+++ b/" + name + "\n@@ ")) << diff.out;
}

}  // namespace
