// Runs the built headreader on pages that are no regular files, that vanish before they are read,
// on big and hostile pages, and while the disk cannot take its log. The report changes no page.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "testsupport/blackbox.h"
#include "testsupport/failing_io.h"

namespace {

namespace fs = std::filesystem;
using blackbox::FailingIo;
using blackbox::Result;

class HeadreaderFaults : public ::testing::Test {
 protected:
  HeadreaderFaults() { fs::create_directories(dir_.path() / "home"); }

  Result headreader(const std::vector<std::string>& args) const {
    return blackbox::run(program_, args, dir_ / "site", dir_ / "home");
  }

  blackbox::ScratchDir dir_;
  std::string program_ = dir_.install("headreader", "bin");
};

TEST_F(HeadreaderFaults, WhatCannotBeReadIsReportedWithoutMetasOrLinks) {
  // A FIFO, a device behind a link and a folder: none is waited on, and each stands as a page
  // without metas and links. A page removed just before it is read is missing.
  dir_.write("site/index.html",
             "<a href='fifo.html'></a><a href='full.html'></a><a href='folder.html'></a>"
             "<a href='gone.html'></a>\n");
  ASSERT_EQ(::mkfifo((dir_ / "site/fifo.html").c_str(), 0644), 0);
  fs::create_symlink("/dev/full", dir_.path() / "site/full.html");
  fs::create_directory(dir_.path() / "site/folder.html");
  dir_.write("site/gone.html", "<head><meta name='a' content='b'></head><a href='x.html'></a>\n");
  Result result;
  {
    const FailingIo failing("FAILING_IO_REMOVE_ON_OPEN", "gone.html");
    result = headreader({"-m", "index.html"});
  }
  EXPECT_EQ(result.status, 0);
  for (const char* name : {"fifo.html", "full.html", "folder.html"})
    EXPECT_NE(result.out.find("\n" + std::string(name) + "\n" +
                              std::string(std::strlen(name), '-') + "\n*** No any meta tag ***\n"),
              std::string::npos)
        << name << "\n"
        << result.out;
  EXPECT_NE(result.out.find("\ngone.html no found\n"), std::string::npos) << result.out;
  EXPECT_EQ(result.out.find("Link:x.html"), std::string::npos);
  EXPECT_NE(result.out.find("\n4 pages\n"), std::string::npos);
  EXPECT_TRUE(fs::is_fifo(dir_.path() / "site/fifo.html"));
}

TEST_F(HeadreaderFaults, LogOnAFullDisk) {
  dir_.write("site/index.html", "<p>page</p>\n");
  Result result;
  {
    const FailingIo failing("FAILING_IO_WRITE_LIMIT", "0");
    result = headreader({"-g", "index.html"});
  }
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "Log file " + (dir_ / "home/.headreader.log") +
                            " not written: No space left on device\n");
  EXPECT_FALSE(dir_.exists("home/.headreader.log"));
}

TEST_F(HeadreaderFaults, HostileAndBigContent) {
  // NUL bytes, invalid UTF-8, unterminated tags, a 300,000-byte line and 20,000 links.
  std::string links;
  for (int i = 0; i < 20000; ++i) links += "<a href='m" + std::to_string(i) + ".html'>";
  const std::string page = std::string("<head><meta name='a' content='b\0c'>\n", 36) +
                           "<meta name='x\xFF' content='\xC3\x28'></head>\n<p " +
                           std::string(300000, 'w') + "<a href='far.html'>\n" + links +
                           "\n<!-- <a href='unclosed.html'\n";  // a comment left open
  dir_.write("site/index.html", page);
  dir_.write("site/far.html", "<p>far</p>\n");
  const Result result = headreader({"index.html"});
  EXPECT_EQ(result.status, 0);
  // A NUL byte ends its line there, line end included, so the next line follows directly.
  EXPECT_NE(result.out.find("\n----------\nA : b<meta name=\nLink:far.html\n"), std::string::npos)
      << result.out.substr(0, 300);
  EXPECT_NE(result.out.find("\nfar.html\n--------\n"), std::string::npos);
  EXPECT_NE(result.out.find("\nm19999.html no found\n"), std::string::npos);
  EXPECT_EQ(result.out.find("unclosed.html"), std::string::npos);  // in a comment: no link
  EXPECT_NE(result.out.find("\n2 pages\n"), std::string::npos);
  EXPECT_EQ(dir_.read("site/index.html"), page);
}

}  // namespace
