// The site's root as the built programs keep to it: headwriter and headreader follow, read and
// write nothing outside it, and say so with the same line; they look for a site's settings up to
// it; and neither a log nor linkpager's list lands outside it through a symbolic link.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#ifndef _WIN32
#include <pwd.h>
#endif

#include <filesystem>
#include <string>
#include <vector>

#include "testsupport/blackbox.h"

namespace {

namespace fs = std::filesystem;
using blackbox::Result;

const std::string kPage = "<head></head>\n<p>Walks on the downs</p>\n";

// A site held in git, in a folder that holds a page of its own; inside the site, links out of it
// by "../" parts and by symbolic links.
class SiteRootTest : public ::testing::Test {
 protected:
  SiteRootTest() {
    headwriter_ = dir_.install("headwriter", "bin", {"small.en"});
    headreader_ = dir_.install("headreader", "bin");
    fs::create_directories(dir_.path() / "home");
    dir_.write("outer/secret.html", kSecret);
    dir_.write("outer/site/.git/HEAD", "ref: refs/heads/main\n");
    dir_.write("outer/site/index.html", kPage);
    dir_.write("outer/site/blog/index.html",
               kPage +
                   "<a href='/index.html'>home</a><a href='../../secret.html'>s</a>"
                   "<a href='../out.html'>o</a><a href='../up/secret.html'>u</a>"
                   "<a href='../up/secret.html#again'>u</a><a href='../../gone.html'>g</a>\n");
#ifndef _WIN32
    fs::create_symlink("../secret.html", dir_.path() / "outer/site/out.html");
    fs::create_directory_symlink("..", dir_.path() / "outer/site/up");
#endif
  }

  // Runs a program in the folder `cwd` of the scratch folder.
  Result run(const std::string& program, const std::vector<std::string>& args,
             const std::string& cwd = "outer/site") const {
    return blackbox::run(program, args, dir_ / cwd, dir_ / "home");
  }
  // The author that headwriter writes into a fresh copy of the site's start page.
  std::string author(const std::vector<std::string>& args) const {
    dir_.write("outer/site/index.html", kPage);
    const Result result = run(headwriter_, args);
    EXPECT_EQ(result.status, 0) << result.out << result.err;
    const std::string bytes = dir_.read("outer/site/index.html");
    const size_t at = bytes.find("name=\"author\" content=\"");
    return at == std::string::npos ? std::string()
                                   : bytes.substr(at + 23, bytes.find('"', at + 23) - at - 23);
  }

  const std::string kSecret = "<head><meta name='description' content='the secret'></head>\n";
  blackbox::ScratchDir dir_;
  std::string headwriter_;
  std::string headreader_;
};

#ifndef _WIN32
TEST_F(SiteRootTest, NothingOutsideTheRootIsFollowedReadOrWritten) {
  const std::vector<std::string> outside = {
      "Take note: ../../secret.html is outside the site",
      "Take note: ../out.html is outside the site",
      "Take note: ../up/secret.html is outside the site",
      "Take note: ../../gone.html is outside the site",
  };
  const Result written = run(headwriter_, {"-v", "-r9", "blog/index.html"});
  const Result reported = run(headreader_, {"blog/index.html"});
  for (const Result& result : {written, reported}) {
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out.find("the secret"), std::string::npos) << result.out;
    size_t at = 0;
    for (const std::string& line : outside) {
      at = result.out.find("\n" + line + "\n", at);
      EXPECT_NE(at, std::string::npos) << line << "\n" << result.out;
    }
  }
  // A root-relative link leads from the root; every name outside it is told once.
  EXPECT_NE(written.out.find("\n---------- processing ../index.html\n\nblog/../index.html\n"),
            std::string::npos)
      << written.out;
  EXPECT_NE(written.out.find("\n2 pages\n"), std::string::npos);
  EXPECT_NE(reported.out.find("\nList of parsed files:\n../index.html\nindex.html\n2 pages\n"),
            std::string::npos)
      << reported.out;
  const Result diff = run(headwriter_, {"--diff", "-r9", "blog/index.html"});
  EXPECT_EQ(diff.status, 1);
  EXPECT_EQ(diff.out.find("the secret"), std::string::npos) << diff.out;
  ASSERT_EQ(run(headwriter_, {"-q", "-r9", "blog/index.html"}).status, 0);
  EXPECT_EQ(dir_.read("outer/secret.html"), kSecret);
  EXPECT_NE(dir_.read("outer/site/index.html").find("name=\"author\""), std::string::npos);

  // Without a root, links lead where they lead, as they always did.
  fs::remove_all(dir_.path() / "outer/site/.git");
  EXPECT_NE(run(headreader_, {"blog/index.html"}).out.find("DESCRIPTION : the secret"),
            std::string::npos);
}

// --check and --json give the same answer for every link out of the site, whether or not
// anything is there.
TEST_F(SiteRootTest, CheckAndJsonNeverTellWhetherAnOutsidePathExists) {
  const Result check = run(headreader_, {"--check", "blog/index.html"});
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(
      check.out,
      "../gone.html: outside the site, linked from 1 page (first: blog/index.html:3:172)\n"
      "../secret.html: outside the site, linked from 1 page (first: blog/index.html:3:40)\n"
      "out.html: outside the site, linked from 1 page (first: blog/index.html:3:73)\n"
      "up/secret.html: outside the site, linked from 1 page (first: blog/index.html:3:100)\n");
  const Result json = run(headreader_, {"--json", "blog/index.html"});
  EXPECT_EQ(json.out.find("\"exists\":true,\"outside\""), std::string::npos);
  for (const char* path : {"blog/../../secret.html", "blog/../../gone.html"}) {
    EXPECT_NE(json.out.find(std::string("\"path\":\"") + path + "\",\"outside\":true}"),
              std::string::npos)
        << json.out;
  }
}
#endif

TEST_F(SiteRootTest, TheRootIsTheFolderThatRootOrTheSettingNames) {
  dir_.write("outer/site/blog/up.html", "<a href='../index.html'>i</a>\n");
  for (const std::string& program : {headwriter_, headreader_}) {
    SCOPED_TRACE(program);
    dir_.write("outer/site/index.html", kPage);
    // Links leave the root that --root names, and a start page outside it is not worked on.
    Result result = run(program, {"--root", "blog", "blog/up.html"});
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.find("\nTake note: ../index.html is outside the site\n"),
              std::string::npos)
        << result.out;
    result = run(program, {"--root=blog", "index.html"});
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.out.find("index.html is outside the site\n"), std::string::npos);
    EXPECT_EQ(dir_.read("outer/site/index.html"), kPage);
    result = run(program, {"--root", "gone/missing", "index.html"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "Root folder " + blackbox::shownPath("gone/missing") + " not found\n");
    // So does the setting `root` beside the program, which --root overrides.
    // headwriter.ini splits a line at its first ":", which a path on a Windows drive holds.
    const std::string separator = program == headwriter_ ? ": " : "=";
    dir_.write("bin/" + fs::path(program).stem().string() + ".ini",
               "root" + separator + (dir_ / "outer/site/blog") + "\n");
    EXPECT_EQ(run(program, {"index.html"}).status, 2);
    EXPECT_EQ(run(program, {"--root", ".", "index.html"}).status, 0);
  }
}

// A site's headwriter.ini is looked for up to the root; a settings file is read only when it is
// its user's (or root's) and no one else may write it; a file named by --settings sets neither
// the log nor the root.
TEST_F(SiteRootTest, SettingsAreTheSitesOwnAndTheirUsers) {
  dir_.write("outer/headwriter.ini", "author=Mallory\n");
  EXPECT_EQ(author({"-q", "-r", "index.html"}), "webmaster");
  dir_.write("outer/site/headwriter.ini", "author=Site\n");
  EXPECT_EQ(author({"-q", "-r", "index.html"}), "Site");
#ifndef _WIN32
  const std::string site_settings =
      fs::canonical(dir_.path() / "outer/site").string() + "/headwriter.ini";
  ASSERT_EQ(::chmod(site_settings.c_str(), 0666), 0);
  EXPECT_EQ(author({"-q", "-r", "index.html"}), "webmaster");
  EXPECT_NE(run(headwriter_, {"-q", "-r", "index.html"})
                .out.find("Settings file " + site_settings + " not read: others may write it\n"),
            std::string::npos);
  const Result named = run(headwriter_, {"--settings", "headwriter.ini", "index.html"});
  EXPECT_EQ(named.status, 2);
  EXPECT_NE(named.out.find("Settings file headwriter.ini not read: others may write it\n"),
            std::string::npos)
      << named.out;
  ASSERT_EQ(::chmod(site_settings.c_str(), 0644), 0);
  const passwd* nobody = ::getpwnam("nobody");
  if (::geteuid() == 0 && nobody) {
    ASSERT_EQ(::chown(site_settings.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    EXPECT_EQ(author({"-q", "-r", "index.html"}), "webmaster");
    EXPECT_NE(run(headwriter_, {"-q", "-r", "index.html"})
                  .out.find("Settings file " + site_settings +
                            " not read: it is owned by another user\n"),
              std::string::npos);
  }
#endif
  dir_.write("named.ini", "author=Named\nlogfile: " + (dir_ / "stolen.txt") + "\nroot=/\n");
  dir_.write("outer/site/index.html", kPage);
  const Result result = run(headwriter_, {"-q", "--settings", dir_ / "named.ini", "index.html"});
  EXPECT_EQ(result.status, 0);
  const std::string ignored = "Settings file " + (dir_ / "named.ini") +
                              ": %s ignored, only the "
                              "settings file beside the program sets it\n";
  for (const char* key : {"logfile", "root"}) {
    std::string line = ignored;
    line.replace(line.find("%s"), 2, key);
    EXPECT_NE(result.out.find(line), std::string::npos) << result.out;
  }
  ASSERT_EQ(run(headwriter_, {"-q", "-g", "--settings", dir_ / "named.ini", "index.html"}).status,
            0);
  EXPECT_FALSE(dir_.exists("stolen.txt"));
  EXPECT_TRUE(fs::exists(blackbox::fixedLogPath("headwriter", dir_.path() / "home")));
  EXPECT_NE(dir_.read("outer/site/index.html").find("content=\"Named\""), std::string::npos);
}

// A log or a list named inside the site is written there.
TEST_F(SiteRootTest, ALogOrAListNamedInsideTheSiteIsWrittenThere) {
  dir_.write("bin/headreader.ini", "logfile=run.log\n");
  const Result logged = run(headreader_, {"-g", "index.html"});
  EXPECT_EQ(logged.status, 0) << logged.err;
  EXPECT_TRUE(dir_.exists("outer/site/run.log"));
  const Result listed = run(dir_.install("linkpager", "bin"), {".", "list.htm"});
  EXPECT_EQ(listed.status, 0) << listed.out;
  EXPECT_TRUE(dir_.exists("outer/site/list.htm"));
}

#ifndef _WIN32
// A log or a list named inside the site is never written through a link that leads out of it.
TEST_F(SiteRootTest, NoLogOrListLandsOutsideThroughALink) {
  fs::create_symlink("../stolen.txt", dir_.path() / "outer/site/run.log");
  dir_.write("bin/headwriter.ini", "logfile: run.log\n");
  dir_.write("bin/headreader.ini", "logfile=run.log\n");
  for (const std::string& program : {headwriter_, headreader_}) {
    const Result result = run(program, {"-g", "index.html"});
    EXPECT_EQ(result.status, 2) << program;
    EXPECT_EQ(result.err, "Log file run.log not written: it leads outside the site\n");
  }
  const std::string linkpager = dir_.install("linkpager", "bin");
  const Result listed = run(linkpager, {".", "run.log"});
  EXPECT_EQ(listed.status, 2);
  EXPECT_NE(listed.out.find("run.log not written: it leads outside the site\n"), std::string::npos)
      << listed.out;
  EXPECT_FALSE(dir_.exists("outer/stolen.txt"));
  // Named outside the site, a file is written where its name puts it.
  EXPECT_EQ(run(linkpager, {".", dir_ / "outer/list.htm"}).status, 0);
  EXPECT_TRUE(dir_.exists("outer/list.htm"));
}
#endif

}  // namespace
