// Replays the example sessions of README.md and checks that each command prints what the README
// shows after it; and runs the examples of the console programs' man pages, each of which must
// work as it stands. A session is a fenced block whose lines beginning with "$ " are commands; the
// lines after a command, up to the next one, are what it prints (standard output and error).
// In the README's output:
//   - a line "..." stands for any number of lines, and a line ending in "..." for any line that
//     begins with the text before it (dates, long descriptions);
//   - a fenced block right after the line kAnyOrderNote lists, for each command, lines that come
//     in the order of a directory listing, which differs from one file system to another: they
//     are compared in any order.
// The sessions run one after the other in one shell, as a reader would type them, in a scratch
// copy of the source folder (README.md and examples/), with HOME a scratch folder of its own
// and the console programs installed in a scratch folder on PATH, so that a command of the README
// can change neither the sources nor the user's files.
//
// A man page's examples are the blocks between .EX and .EE in its section EXAMPLES; their lines
// are commands, which show no output. They run on a copy of the example site in ~/site, as the
// man pages name it, in one shell from the home folder, and each command must end with status 0
// and print nothing on standard error.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "testsupport/blackbox.h"

namespace {

namespace fs = std::filesystem;

const char* const kAnyOrderNote = "<!-- the output below comes in directory order -->";
const char* const kPrograms[] = {"headwriter", "headreader", "updater", "linkpager"};
const std::vector<std::string> kDataFiles = {
    "headwriter.ini", "headwriter.txt", "small.en", "small.fr", "small.de", "small.es", "small.it"};

struct Command {
  int readmeLine = 0;              // where the command stands in README.md, from 1
  std::string text;                // the command, without "$ "
  std::vector<std::string> shown;  // the lines that the README shows after it
  bool anyOrder = false;
};

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The commands of the README's sessions, in order.
std::vector<Command> readSessions(const std::string& readme) {
  std::vector<Command> commands;
  const std::vector<std::string> lines = splitLines(readme);
  bool inBlock = false;
  bool anyOrder = false;
  bool inSession = false;  // the block's lines so far belong to a command
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.starts_with("```")) {
      anyOrder = !inBlock && i > 0 && lines[i - 1] == kAnyOrderNote;
      inBlock = !inBlock;
      inSession = false;
    } else if (inBlock && line.starts_with("$ ")) {
      commands.push_back({static_cast<int>(i + 1), line.substr(2), {}, anyOrder});
      inSession = true;
    } else if (inSession) {
      commands.back().shown.push_back(line);
    }
  }
  return commands;
}

// Does `line` match the README's `shown` line ("..." at its end stands for any rest)?
bool lineMatches(const std::string& shown, const std::string& line) {
  if (!shown.ends_with("...")) return shown == line;
  return line.starts_with(std::string_view(shown).substr(0, shown.size() - 3));
}

// Does `printed` match `shown`, where a line "..." of `shown` stands for any number of lines?
bool matches(const std::vector<std::string>& shown, const std::vector<std::string>& printed) {
  // can[i][j]: the first i shown lines match the first j printed lines.
  std::vector<std::vector<bool>> can(shown.size() + 1,
                                     std::vector<bool>(printed.size() + 1, false));
  can[0][0] = true;
  for (std::size_t i = 1; i <= shown.size(); ++i) {
    const bool gap = shown[i - 1] == "...";
    for (std::size_t j = 0; j <= printed.size(); ++j) {
      if (gap)
        can[i][j] = can[i - 1][j] || (j > 0 && can[i][j - 1]);
      else
        can[i][j] = j > 0 && can[i - 1][j - 1] && lineMatches(shown[i - 1], printed[j - 1]);
    }
  }
  return can[shown.size()][printed.size()];
}

std::vector<std::string> sorted(std::vector<std::string> lines) {
  std::sort(lines.begin(), lines.end());
  return lines;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "    " + line + "\n";
  return text;
}

// The text as one word for sh, in single quotes.
std::string shellWord(const std::string& text) {
  std::string word = "'";
  for (char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
}

// Before each command, a line of its own holding this byte and the command's number.
const char kMark = '\036';

// What each command printed, from the output of the whole replay.
std::vector<std::vector<std::string>> splitByCommand(const std::string& out, std::size_t count) {
  std::vector<std::vector<std::string>> printed(count);
  std::size_t current = count;  // before the first mark: nothing of a command
  for (const std::string& line : splitLines(out)) {
    if (!line.empty() && line[0] == kMark) {
      current = std::stoul(line.substr(1));
      continue;
    }
    if (current < count) printed[current].push_back(line);
  }
  return printed;
}

// A line of a man page as the shell reads it: roff's escapes undone.
std::string unescapedRoff(const std::string& line) {
  static const std::vector<std::pair<std::string, std::string>> escapes = {
      {"\\-", "-"}, {"\\(aq", "'"}, {"\\(ti", "~"}, {"\\&", ""}, {"\\e", "\\"}};
  std::string shell;
  for (std::size_t i = 0; i < line.size();) {
    const auto escape = std::find_if(escapes.begin(), escapes.end(), [&](const auto& e) {
      return line.compare(i, e.first.size(), e.first) == 0;
    });
    if (escape == escapes.end()) {
      shell += line[i++];
    } else {
      shell += escape->second;
      i += escape->first.size();
    }
  }
  return shell;
}

// The example blocks of a man page's section EXAMPLES, each a list of commands.
std::vector<std::vector<std::string>> manExamples(const std::string& page) {
  std::vector<std::vector<std::string>> blocks;
  bool inExamples = false;
  bool inBlock = false;
  for (const std::string& line : splitLines(page)) {
    if (line.starts_with(".SH ")) inExamples = line == ".SH EXAMPLES";
    if (!inExamples) continue;
    if (line == ".EX") {
      blocks.emplace_back();
      inBlock = true;
    } else if (line == ".EE") {
      inBlock = false;
    } else if (inBlock) {
      blocks.back().push_back(unescapedRoff(line));
    }
  }
  return blocks;
}

class Readme : public ::testing::Test {
 protected:
  Readme() {
    const fs::path source = SOURCE_DIR;
    readme_ = blackbox::readFile(source / "README.md");
    fs::create_directories(dir_.path() / "src");
    fs::create_directories(dir_.path() / "home");
    fs::copy_file(source / "README.md", dir_.path() / "src/README.md");
    fs::copy(source / "examples", dir_.path() / "src/examples", fs::copy_options::recursive);
    // As make install leaves them: the git hook beside the programs' data, and a user that git
    // knows by name.
    const fs::path hooks = dir_.path() / "home/.local/lib/headwriter";
    fs::create_directories(hooks);
    fs::copy_file(source / "install/pre-commit", hooks / "pre-commit");
    dir_.write("home/.gitconfig",
               "[user]\n\tname = Ann Lee\n\temail = ann@example.org\n"
               "[init]\n\tdefaultBranch = main\n");
    for (const char* program : kPrograms) {
      const std::string installed = dir_.install(program, "lib", kDataFiles);
      dir_.write(std::string("bin/") + program,
                 "#!/bin/sh\nexec " + shellWord(installed) + " \"$@\"\n");
      fs::permissions(dir_.path() / "bin" / program, fs::perms::owner_all);
    }
  }

  blackbox::ScratchDir dir_;
  std::string readme_;
};

// The replay is only as good as the sessions it finds: each console program has at least one.
TEST_F(Readme, HasASessionForEachConsoleProgram) {
  const std::vector<Command> commands = readSessions(readme_);
  for (const char* program : kPrograms) {
    const bool found = std::any_of(commands.begin(), commands.end(), [&](const Command& command) {
      return command.text.starts_with(std::string(program) + " ");
    });
    EXPECT_TRUE(found) << "no session of README.md runs " << program;
  }
}

TEST_F(Readme, SessionsPrintWhatTheReadmeShows) {
  const std::vector<Command> commands = readSessions(readme_);
  ASSERT_FALSE(commands.empty()) << "README.md shows no session";
  std::string script = "PATH=" + shellWord((dir_.path() / "bin").string()) + ":\"$PATH\"\n";
  for (std::size_t i = 0; i < commands.size(); ++i)
    script += "printf '\\n\\036%d\\n' " + std::to_string(i) + "\n" + commands[i].text + " 2>&1\n";
  const blackbox::Result result =
      blackbox::run("/bin/sh", {"-c", script}, dir_ / "src", dir_ / "home");

  const std::vector<std::vector<std::string>> printed = splitByCommand(result.out, commands.size());
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const Command& command = commands[i];
    // The mark comes after a line end of its own, which ends the previous command's output.
    std::vector<std::string> lines = printed[i];
    if (i + 1 < commands.size() && !lines.empty() && lines.back().empty()) lines.pop_back();
    const bool same =
        command.anyOrder ? sorted(command.shown) == sorted(lines) : matches(command.shown, lines);
    EXPECT_TRUE(same) << "README.md line " << command.readmeLine << ": $ " << command.text
                      << "\nshows:\n"
                      << joined(command.shown) << "prints:\n"
                      << joined(lines);
  }
  EXPECT_EQ(result.err, "");
}

// The examples of a man page run one after the other in one shell, as a reader would type them.
// headbench's example starts the window, which its own tests run (Qt Test, offscreen).
TEST_F(Readme, ManPageExamplesWorkAsTheyStand) {
  for (const char* program : kPrograms) {
    SCOPED_TRACE(program);
    const std::string page =
        blackbox::readFile(fs::path(SOURCE_DIR) / "install/man" / (std::string(program) + ".1"));
    const std::vector<std::vector<std::string>> blocks = manExamples(page);
    EXPECT_FALSE(blocks.empty()) << "the man page of " << program << " shows no example";
    fs::remove_all(dir_.path() / "home/site");
    fs::copy(fs::path(SOURCE_DIR) / "examples/site", dir_.path() / "home/site",
             fs::copy_options::recursive);
    std::string script = "PATH=" + shellWord((dir_.path() / "bin").string()) + ":\"$PATH\"\n";
    for (const std::vector<std::string>& block : blocks)
      for (const std::string& command : block)
        script += command + "\nstatus=$?; [ $status -eq 0 ] || echo \"status $status: \"" +
                  shellWord(command) + " >&2\n";
    const blackbox::Result result =
        blackbox::run("/bin/sh", {"-c", script}, dir_ / "home", dir_ / "home");
    EXPECT_EQ(result.err, "");
  }
}

}  // namespace
