// --help and --version as the four built console programs answer them: alike, wherever they stand
// among the arguments, and without reading or writing anything else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/blackbox.h"

namespace {

struct Program {
  const char* name;
  const char* version;  // the line that --version prints
  // Arguments that would make a run read and write pages, settings and a log.
  std::vector<std::string> run_args;
};

const Program kPrograms[] = {
    {"headwriter", "Headwriter v.1.7", {"-q", "-r2", "-f", "-g", "-x", "index.html"}},
    {"headreader", "Headreader 1.7", {"-m", "-g", "index.html"}},
    {"updater", "Updater 1.6", {"menu.html", "#b", "."}},
    {"linkpager", "Linkpager 1.7", {".", "links.htm"}},
};

// The arguments with `option` put in at `at`.
std::vector<std::string> with(std::vector<std::string> args, size_t at, const std::string& option) {
  args.insert(args.begin() + static_cast<std::ptrdiff_t>(at), option);
  return args;
}

// The usage text or the version line on standard output, status 0, nothing on standard error;
// the first of the two options wins; and the site, the settings beside the program and the fixed
// log are as they were.
TEST(StandardOptions, EveryConsoleProgramAnswersHelpAndVersionAnywhereAndTouchesNothing) {
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.name);
    blackbox::ScratchDir dir;
    const std::string program = dir.install(p.name, "bin");
    // An empty settings file would be reported if it were read.
    dir.write("bin/" + std::string(p.name) + ".ini", "");
    dir.write("site/index.html", "<head></head>\n");
    dir.write("site/menu.html", "<!--#START#-->\nmenu\n<!--#END#-->\n");
    std::filesystem::create_directories(dir.path() / "home");
    const auto run = [&](const std::vector<std::string>& args) {
      return blackbox::run(program, args, dir / "site", dir / "home");
    };
    // The usage text is the one that the program prints for no argument at all (on standard
    // error where that is a usage error).
    const blackbox::Result bare = run({});
    const std::string usage = bare.out + bare.err;
    ASSERT_NE(usage.find(p.name), std::string::npos) << usage;
#ifndef _WIN32
    const std::filesystem::path log = blackbox::fixedLogPath(p.name, dir.path() / "home");
    dir.write("home/" + log.filename().string(), "old log\n");
#endif
    const std::string version = std::string(p.version) + "\n";

    std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--help"}, usage},
        {{"--version"}, version},
        {{"--version", "--help"}, version},
        {{"--help", "--version"}, usage},
    };
#ifdef _WIN32
    // On Windows "/?" is help too, as Windows' own programs take it.
    cases.push_back({{"/?"}, usage});
    cases.push_back({with(p.run_args, 1, "/?"), usage});
#endif
    for (size_t at = 0; at <= p.run_args.size(); ++at) {
      cases.push_back({with(p.run_args, at, "--help"), usage});
      cases.push_back({with(p.run_args, at, "--version"), version});
    }
    for (const auto& [args, out] : cases) {
      std::string shown;
      for (const std::string& arg : args) shown += arg + " ";
      SCOPED_TRACE(shown);
      const blackbox::Result result = run(args);
      EXPECT_EQ(result.status, 0);
      EXPECT_EQ(result.out, out);
      EXPECT_EQ(result.err, "");
    }
    EXPECT_EQ(blackbox::entryNames(dir.path() / "site"),
              (std::vector<std::string>{"index.html", "menu.html"}));
    EXPECT_EQ(dir.read("site/index.html"), "<head></head>\n");
#ifndef _WIN32
    EXPECT_EQ(blackbox::readFile(log), "old log\n");
#endif
  }
}

}  // namespace
