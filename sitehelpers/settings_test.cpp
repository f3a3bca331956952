/*
 * Runs the settings reader on real files in a scratch folder and checks what it returns, what it
 * prints and which log file it leaves set. Many tests go through read(), which captures both
 * output streams around one readSettings call and gives the results as strings to compare. Tests
 * that need a repeated key, a source other than the program's, or a log of their own call the
 * library directly. The last two check the search for a site's file and the passing of settings
 * into the generator's defaults.
 */
#include "sitehelpers/settings.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/platform.h"
#include "testsupport/blackbox.h"

namespace {

using blackbox::ScratchDir;

// "key=value|key=value" of the settings read.
std::string entries(const array& a) {
  std::string result;
  for (int32_t i = 0; i < a.size(); ++i) {
    if (i > 0) result += '|';
    result += a.key_at(i).str() + "=" + a.value_at(i).to_text().str();
  }
  return result;
}

struct Read {
  std::string settings;
  std::string log_file;
  std::string console;
  std::string errors;  // what went to standard error
};

// Reads the settings of the program `program` (a path under `dir`) with a fresh output routine.
Read read(const ScratchDir& dir, const std::string& program, SettingsSeparator separator,
          const SettingsKeys& keys = {kGeneratorKeys}) {
  // The name given here stays in log_file unless the settings file sets another, so "default.log"
  // in a result means that no logfile line was taken.
  Output output(text("default.log"));
  // Capturing starts before the read and is ended below by fetching the text; googletest allows
  // one capture of a stream at a time, so a capture left open would stop the next call.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const array settings = readSettings(text(dir / program), output, separator, keys);
  Read result;
  result.errors = testing::internal::GetCapturedStderr();
  result.console = testing::internal::GetCapturedStdout();
  result.settings = entries(settings);
  result.log_file = output.logFile().str();
  return result;
}

// A repeated key gives every value of its lines, in order; of any other key the last line counts.
TEST(Settings, ARepeatedKeyGivesEveryValue) {
  ScratchDir dir;
  dir.write("tool.ini", "ignore=*.pdf\nauthor=Ann\nignore = old/*\nauthor=Bea\n");
  Output output(text("default.log"));
  // readSettings puts the extension "ini" on the name itself. author stands in the known keys but
  // not in the repeated ones, so its second line replaces the first.
  const array settings = readSettings(text(dir / "tool"), output, SettingsSeparator::equalsOnly,
                                      {kGeneratorKeys, nullptr, {"ignore"}});
  EXPECT_EQ(settings.get("author").to_text().str(), "Bea");
  const dyn& ignore = settings.get("ignore");
  ASSERT_TRUE(ignore.is(kind::array));
  ASSERT_EQ(ignore.as_array().size(), 2);
  EXPECT_EQ(ignore.as_array().value_at(0).to_text().str(), "*.pdf");
  EXPECT_EQ(ignore.as_array().value_at(1).to_text().str(), "old/*");
}

TEST(Settings, LinesOfKeyAndValue) {
  struct Case {
    const char* name;
    const char* file;
    const char* generator;  // what the generator reads (":" first, then "=")
    const char* report;     // what the report tool reads ("=" only)
  };
  // Two answers per file: "author : Ann Lee" has no "=", so the report tool skips it, and
  // "revisit=c:\x" splits at the colon for the generator but at "=" for the report tool.
  const std::vector<Case> cases = {
      {"both separators", "language=french\nauthor : Ann Lee\n", "language=french|author=Ann Lee",
       "language=french"},
      {"blanks around key and value", "  language =  German \r\n", "language=German",
       "language=German"},
      {"keys keep their case", "LANGUAGE=french\n", "LANGUAGE=french", "LANGUAGE=french"},
      {"a later line replaces", "author=A\nauthor=B\n", "author=B", "author=B"},
      {"lines without a separator are skipped", "just words\n\n[section]\nrobots=none",
       "robots=none", "robots=none"},
      {"the first colon splits", "revisit=c:\\x\n", "revisit=c=\\x", "revisit=c:\\x"},
      {"an empty key or value", "=x\ny=\n", "=x|y=", "=x|y="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    dir.write("tools/headwriter.ini", c.file);
    const Read generator = read(dir, "tools/headwriter", SettingsSeparator::colonOrEquals);
    EXPECT_EQ(generator.settings, c.generator);
    EXPECT_EQ(generator.console, "");
    EXPECT_EQ(generator.log_file, "default.log");
    EXPECT_EQ(read(dir, "tools/headwriter", SettingsSeparator::equalsOnly).settings, c.report);
  }
}

TEST(Settings, ANulByteEndsItsLine) {
  ScratchDir dir;
  const char bytes[] = "author=A\0nn\nrobots=all\n";
  // The size is given because a string built from the pointer would stop at the zero byte inside;
  // the 1 taken off is the literal's own closing zero.
  dir.write("headwriter.ini", std::string(bytes, sizeof bytes - 1));
  EXPECT_EQ(read(dir, "headwriter", SettingsSeparator::colonOrEquals).settings,
            "author=A|robots=all");
}

TEST(Settings, UnknownKeysAndWrongValuesAreReportedWithTheirFileAndLine) {
  ScratchDir dir;
  // The first line is longer than a read piece: it still counts as one line.
  dir.write("headwriter.ini", std::string(70000, 'x') +
                                  "\nautor=Bob\n\n# note: kept\n;old=1\nLANGUAGE=fr\n"
                                  "language=frnech\nlanguage=french\n"
                                  "logfile=c:\\site\\run.log\n");
  // The check is asked about known keys only, and a value it finds wrong is still stored:
  // language=frnech is reported and then replaced by the line after it.
  const SettingsKeys keys{kGeneratorKeys, [](std::string_view key, std::string_view value) {
                            return key == "language" && value != "french"
                                       ? text("no list for " + std::string(value))
                                       : text();
                          }};
  const Read result = read(dir, "headwriter", SettingsSeparator::colonOrEquals, keys);
  const std::string file = dir / "headwriter.ini";
  // The ninth line splits at the drive's colon into the key "logfile=c" and the value
  // "\site\run.log". What stands before the "=" is a known key, so the message puts the pieces
  // together again as the line to write. The lines that begin with "#" and ";" count towards the
  // numbers but give no message.
  EXPECT_EQ(result.errors, file + ":2: unknown key \"autor\"\n" + file +
                               ":6: unknown key \"LANGUAGE\"\n" + file +
                               ":7: no list for frnech\n" + file +
                               ":9: unknown key \"logfile=c\"; a \":\" ends a key first, so "
                               "write logfile: c:\\site\\run.log\n");
  EXPECT_EQ(result.console, "");
  // The keys are read as before; only the generator takes its own.
  EXPECT_EQ(result.settings,
            "autor=Bob|# note=kept|;old=1|LANGUAGE=fr|language=french|logfile=c=\\site\\run.log");

  // Each tool knows its own keys: logfile is no key of the updater's.
  dir.write("updater.ini", "#start=x\nstart=<!--a-->\nlogfile=u.log\n");
  const Read updater = read(dir, "updater", SettingsSeparator::equalsOnly, {{"start", "end"}});
  EXPECT_EQ(updater.errors, (dir / "updater.ini") + ":3: unknown key \"logfile\"\n");
  EXPECT_EQ(updater.log_file, "default.log");
}

TEST(Settings, AFileLargerThanAMegabyteIsNotRead) {
  ScratchDir dir;
  const std::string first = "author=Ann\n";
  // author=Ann and its line end take 11 bytes. The first file is filled up to exactly 1,048,576
  // bytes, which is still read, and the second is one byte longer, which is the smallest size
  // refused.
  const auto most = static_cast<size_t>(kMostSettingsBytes);
  dir.write("edge/headwriter.ini", first + std::string(most - first.size(), '\n'));
  dir.write("big/headwriter.ini", first + std::string(most + 1 - first.size(), '\n'));

  const Read edge = read(dir, "edge/headwriter", SettingsSeparator::colonOrEquals);
  EXPECT_EQ(edge.settings, "author=Ann");
  EXPECT_EQ(edge.errors, "");
  const Read big = read(dir, "big/headwriter", SettingsSeparator::colonOrEquals);
  EXPECT_EQ(big.settings, "");
  // A file that is too large is reported on standard error and the reader returns there, so the
  // "file not loaded" line of an empty file does not follow.
  EXPECT_EQ(big.console, "");
  EXPECT_EQ(big.errors, blackbox::shownPath(dir / "big/headwriter.ini") +
                            ": not read, it is larger than 1 MB\n");
}

// `latin1` (bytes that are their own code points) in UTF-16, after its byte order mark.
std::string utf16(std::string_view latin1, bool big_endian) {
  std::string bytes = big_endian ? "\xFE\xFF" : "\xFF\xFE";
  // Each byte gets a zero byte as its high half: 0xE7 becomes E7 00 in little-endian order and 00
  // E7 in big-endian.
  for (const char c : latin1) {
    bytes += big_endian ? '\0' : c;
    bytes += big_endian ? c : '\0';
  }
  return bytes;
}

TEST(Settings, AByteOrderMarkAndUtf16AsWindowsEditorsSaveThem) {
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"UTF-8 after its mark", "\357\273\277author=Ann\r\nlanguage=fran\303\247ais\r\n"},
      {"UTF-16 LE", utf16("author=Ann\r\nlanguage=fran\347ais\r\n", false)},
      {"UTF-16 BE", utf16("author=Ann\r\nlanguage=fran\347ais\r\n", true)},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    ScratchDir dir;
    dir.write("headwriter.ini", bytes);
    const Read result = read(dir, "headwriter", SettingsSeparator::colonOrEquals);
    // A mark left in the text would become part of the first key, which would then no longer be
    // author. In the UTF-16 files the unit 0x00E7 comes back as the two UTF-8 bytes C3 A7.
    EXPECT_EQ(result.settings, "author=Ann|language=fran\303\247ais");
    EXPECT_EQ(result.errors, "");
  }
}

TEST(Settings, LogfileSetsTheLogFileName) {
  struct Case {
    const char* file;
    SettingsSeparator separator;
    const char* log_file;
    const char* settings;
  };
  // The path is taken whole only when the split falls before it. "logfile: x.log" holds no "=", so
  // the "=" reader skips the line, and Logfile with a capital is an unknown key, stored as a
  // setting.
  const std::vector<Case> cases = {
      {"logfile: /var/log/run.log\n", SettingsSeparator::colonOrEquals, "/var/log/run.log", ""},
      {"logfile=/var/log/run.log\n", SettingsSeparator::colonOrEquals, "/var/log/run.log", ""},
      // Split at the drive letter's colon: the key is "logfile=c".
      {"logfile=c:\\site\\run.log\n", SettingsSeparator::colonOrEquals, "default.log",
       "logfile=c=\\site\\run.log"},
      {"logfile=c:\\site\\run.log\n", SettingsSeparator::equalsOnly, "c:\\site\\run.log", ""},
      {"logfile: x.log\n", SettingsSeparator::equalsOnly, "default.log", ""},
      {"Logfile=x.log\n", SettingsSeparator::equalsOnly, "default.log", "Logfile=x.log"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ScratchDir dir;
    dir.write("headreader.ini", c.file);
    const Read result = read(dir, "headreader", c.separator);
    EXPECT_EQ(result.log_file, c.log_file);
    // A logfile line that was taken goes to the Output object and is not stored, hence the empty
    // strings.
    EXPECT_EQ(result.settings, c.settings);
  }
}

TEST(Settings, ALogfileBeginningWithTildeSlashIsInTheHomeDirectory) {
  const std::string home = platform::home_directory();
  if (home.empty()) GTEST_SKIP() << "this user has no home directory";
  struct Case {
    const char* file;
    SettingsSeparator separator;
    std::string log_file;
  };
  // Blanks around the value are trimmed before the "~/" is looked for, as the second row shows.
  // Quotes are not taken off, so a quoted value begins with a quote and stays as written.
  const std::vector<Case> cases = {
      {"logfile=~/run.log\n", SettingsSeparator::equalsOnly, home + "/run.log"},
      {"logfile = ~/logs/run.log \n", SettingsSeparator::colonOrEquals, home + "/logs/run.log"},
      {"logfile: ~/run.log\n", SettingsSeparator::colonOrEquals, home + "/run.log"},
      // Only a leading "~/" is the shell's: no user's home, no "~" alone or later in the name.
      {"logfile=~\n", SettingsSeparator::equalsOnly, "~"},
      {"logfile=~ann/run.log\n", SettingsSeparator::equalsOnly, "~ann/run.log"},
      {"logfile=~run.log\n", SettingsSeparator::equalsOnly, "~run.log"},
      {"logfile=logs/~/run.log\n", SettingsSeparator::equalsOnly, "logs/~/run.log"},
      {"logfile=\"~/run.log\"\n", SettingsSeparator::equalsOnly, "\"~/run.log\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ScratchDir dir;
    dir.write("headreader.ini", c.file);
    EXPECT_EQ(read(dir, "headreader", c.separator).log_file, c.log_file);
  }
}

TEST(Settings, TheFileIsNamedAfterTheProgram) {
  ScratchDir dir;
  // The folder's name holds a dot, which must not be mistaken for the start of the program's
  // extension: "my.tools/headwriter" has to give "my.tools/headwriter.ini", not "my.ini".
  dir.write("my.tools/headwriter.ini", "author=dotted\n");
  dir.write("bin/headwriter.ini", "author=exe\n");
  EXPECT_EQ(read(dir, "my.tools/headwriter", SettingsSeparator::colonOrEquals).settings,
            "author=dotted");
  EXPECT_EQ(read(dir, "bin/headwriter.exe", SettingsSeparator::colonOrEquals).settings,
            "author=exe");
  // A backslash parts folders as well, so this reaches the same file as the first read.
  EXPECT_EQ(read(dir, "my.tools\\headwriter", SettingsSeparator::colonOrEquals).settings,
            "author=dotted");
}

TEST(Settings, MissingEmptyAndUnreadableFiles) {
  ScratchDir dir;
  dir.write("empty/headwriter.ini", "");
  dir.write("folder/headwriter.ini/inside", "x");
  dir.write("binary/headwriter.ini", std::string("\x01\xFF\0:=\n\x80", 7));

  const Read missing = read(dir, "none/headwriter", SettingsSeparator::colonOrEquals);
  EXPECT_EQ(missing.settings, "");
  EXPECT_EQ(missing.console, "");

  const Read empty = read(dir, "empty/headwriter", SettingsSeparator::colonOrEquals);
  EXPECT_EQ(empty.settings, "");
  EXPECT_EQ(empty.console,
            blackbox::shownPath(dir / "empty/headwriter.ini") + " file not loaded\n");

  // A folder yields no bytes, which the reader treats like an empty file.
  const Read folder = read(dir, "folder/headwriter", SettingsSeparator::colonOrEquals);
  EXPECT_EQ(folder.settings, "");
  EXPECT_EQ(folder.console,
            blackbox::shownPath(dir / "folder/headwriter.ini") + " file not loaded\n");

  const Read binary = read(dir, "binary/headwriter", SettingsSeparator::colonOrEquals);
  EXPECT_EQ(binary.console, "");
}

TEST(Settings, TheNotLoadedLineGoesThroughTheOutputRoutine) {
  ScratchDir dir;
  dir.write("headwriter.ini", "");
  Output output(text(dir / "run.log"));
  output.setLogSwitch(true);
  testing::internal::CaptureStdout();
  readSettings(text(dir / "headwriter"), output, SettingsSeparator::colonOrEquals,
               {kGeneratorKeys});
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  ASSERT_EQ(output.logLines().size(), 1);
  EXPECT_EQ(output.logLines().get(0).to_text().str(),
            (dir / "headwriter.ini") + " file not loaded\n");
}

// Which keys a settings file may set depends on where it comes from; a file that another user
// could have written is not read at all.
TEST(Settings, OnlyTheFileBesideTheProgramSetsTheLogAndTheRoot) {
  ScratchDir dir;
  dir.write("my.ini", "author=Ann\nlogfile=elsewhere.log\nroot=/\n");
  struct Case {
    SettingsSource source;
    const char* settings;
    const char* log_file;
    std::string console;
  };
  const std::string ignored = "Settings file " + (dir / "my.ini") + ": ";
  // From the program's own file, logfile goes to the Output and root is stored. A site's file
  // loses both without a word, while a named one gives a line for either, in the order of the
  // file.
  const Case cases[] = {
      {SettingsSource::program, "author=Ann|root=/", "elsewhere.log", ""},
      {SettingsSource::site, "author=Ann", "default.log", ""},
      {SettingsSource::named, "author=Ann", "default.log",
       ignored + "logfile ignored, only the settings file beside the program sets it\n" + ignored +
           "root ignored, only the settings file beside the program sets it\n"},
  };
  for (const Case& c : cases) {
    // A new Output for the case, or the log file set by the first row would still be there in the
    // next ones.
    Output output(text("default.log"));
    testing::internal::CaptureStdout();
    const array settings = readSettingsFile(
        text(dir / "my.ini"), output, SettingsSeparator::equalsOnly, c.source, {kGeneratorKeys});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.console);
    EXPECT_EQ(entries(settings), c.settings);
    EXPECT_EQ(output.logFile().str(), c.log_file);
  }
}

#ifndef _WIN32
TEST(Settings, AFileThatOthersMayWriteIsNotRead) {
  ScratchDir dir;
  dir.write("open.ini", "author=Mallory\n");
  // chmod sets the mode exactly, whereas the mode of a newly created file is cut by the umask and
  // could lack the write bit for others.
  ASSERT_EQ(::chmod((dir / "open.ini").c_str(), 0666), 0);
  Output output(text("default.log"));
  bool refused = false;
  testing::internal::CaptureStdout();
  EXPECT_EQ(readSettingsFile(text(dir / "open.ini"), output, SettingsSeparator::colonOrEquals,
                             SettingsSource::site, {kGeneratorKeys}, &refused)
                .size(),
            0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Settings file " + (dir / "open.ini") + " not read: others may write it\n");
  EXPECT_TRUE(refused);
  // A run that prints nothing else still says why.
  output.setSilent(true);
  testing::internal::CaptureStderr();
  readSettingsFile(text(dir / "open.ini"), output, SettingsSeparator::colonOrEquals,
                   SettingsSource::site, {kGeneratorKeys});
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Settings file " + (dir / "open.ini") + " not read: others may write it\n");
}
#endif

TEST(Settings, TheSitesFileIsTheNearestUpToTheRoot) {
  ScratchDir dir;
  dir.write("headwriter.ini", "above the root\n");
  dir.write("site/a/b/page.html", "");
  dir.write("site/a/headwriter.ini", "nearest\n");
  dir.write("caf\xC3\xA9/b/page.html", "");
  dir.write("caf\xC3\xA9/headwriter.ini", "");
  // With a root the search climbs real folders, so the roots and the names expected are built on
  // the path with its links resolved.
  const std::string real = std::filesystem::canonical(dir.path()).generic_string();
  const text nearest(real + "/site/a/headwriter.ini");
  struct Case {
    std::string folder;
    std::string root;
    std::string found;
  };
  // From site/a/b the search finds nothing in b and takes the file in a. The fourth row starts at
  // the root itself: its folder is tried first, holds no file, and the search ends before the one
  // above. In the fifth the root is b, so the file in a is out of reach.
  const Case cases[] = {
      {dir / "site/a/b", "", nearest.str()},
      {dir / "site/a/b/", real + "/site", nearest.str()},
      {dir / "site", "", (dir.path() / "headwriter.ini").generic_string()},
      {dir / "site", real + "/site", ""},
      {dir / "site/a/b", real + "/site/a/b", ""},
      {dir / "site", real + "/site/a", ""},  // a start outside the root finds none
      {dir / "caf\xC3\xA9/b", real, real + "/caf\xC3\xA9/headwriter.ini"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder + " up to " + c.root);
    EXPECT_EQ(siteSettingsFile(text(c.folder), text("/"), "headwriter.ini", text(c.root)).str(),
              c.found);
  }
}

TEST(Settings, ApplySettingsTakesOnlyTrueValues) {
  struct Case {
    const char* name;
    array settings;
    MetaDefaults expected;
  };
  array all;
  all.set("author", "Ann Lee");
  all.set("robots", "noindex");
  all.set("language", "french");
  all.set("revisit", "7-days");
  all.set("other", "ignored");
  // None of these may replace a default. "0" and "00" are number forms of zero and count as false,
  // like the empty text.
  array false_values;
  false_values.set("author", "");
  false_values.set("revisit", "0");
  false_values.set("robots", "00");
  false_values.set("language", dyn(true));  // only texts are taken
  array wrong_case;
  wrong_case.set("LANGUAGE", "french");
  wrong_case.set("Author", "X");
  array numbers;
  numbers.set("revisit", "10");
  const std::vector<Case> cases = {
      {"none", array(), MetaDefaults{}},
      {"all", all, MetaDefaults{"Ann Lee", "noindex", "french", "7-days"}},
      {"empty, zero and non-text values", false_values, MetaDefaults{}},
      {"keys are case-sensitive", wrong_case, MetaDefaults{}},
      {"a number form that is not zero", numbers,
       MetaDefaults{"webmaster", "index, follow", "english", "10"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // applySettings writes only the fields it has a value for, so the case begins from untouched
    // defaults.
    MetaDefaults defaults;
    applySettings(c.settings, defaults);
    EXPECT_EQ(defaults.author.str(), c.expected.author.str());
    EXPECT_EQ(defaults.robots.str(), c.expected.robots.str());
    EXPECT_EQ(defaults.language.str(), c.expected.language.str());
    EXPECT_EQ(defaults.revisit.str(), c.expected.revisit.str());
  }
  // The rows above compare with MetaDefaults{} and would follow a changed default unnoticed, so
  // the texts themselves are fixed here.
  const MetaDefaults defaults;
  EXPECT_EQ(defaults.author.str(), "webmaster");
  EXPECT_EQ(defaults.robots.str(), "index, follow");
  EXPECT_EQ(defaults.language.str(), "english");
  EXPECT_EQ(defaults.revisit.str(), "5-days");
}

}  // namespace
