#include "headwriter/generator.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "headwriter/page_url.h"
#include "headwriter/publishing.h"
#include "headwriter/stop_words.h"
#include "runtime/files.h"
#include "runtime/platform.h"
#include "sitehelpers/paths.h"
#include "sitehelpers/project.h"
#include "sitehelpers/settings.h"

namespace {

// The one option longer than two characters that headwriter reads whole besides -r<digits>: the
// spelling of -q that its description gives.
constexpr std::string_view kQuiet = "-quiet";

// Whether `argument` (lowered) is -r followed by nothing but digits.
bool isDepthOption(std::string_view argument) {
  return argument.size() >= 2 && argument[1] == 'r' &&
         argument.find_first_not_of("0123456789", 2) == std::string_view::npos;
}

// One argument that is not a long option: a switch, selected by its second letter, or the page.
// False, with the message in *err, for an argument of more than two characters that begins as an
// option and is none of the spellings headwriter reads whole: a mistyped option that would
// otherwise do nothing, or something else than asked, and let the run rewrite the pages.
bool readArgument(const text& written, HeadwriterOptions& options, std::string* err) {
  // The page keeps the name as written, to open the file the user meant; it is printed and
  // compared in lower case.
  if (!platform::is_option(written.view())) {
    options.page = written;
    return true;
  }
  const text argument = written.lower();
  const std::string_view lowered = argument.view();
  // The prefix aside ("/quiet" on Windows).
  const bool quiet = lowered.substr(1) == kQuiet.substr(1);
  if (lowered.size() > 2 && !isDepthOption(lowered) && !quiet) {
    *err = unknownOption(written.view(), kHeadwriterLongOptions, {kQuiet});
    return false;
  }
  switch (lowered.size() > 1 ? lowered[1] : '\0') {
    case 'q':
      options.display = false;
      break;
    case 'r':
      options.depth = argument.slice(2, -1, true).to_int();
      break;
    case 'f':
      options.force = true;
      break;
    case 'v':
      options.view = true;
      break;
    case 'g':
      options.log = true;
      break;
    default:  // another letter, or none, does nothing
      break;
  }
  return true;
}

// The keys of the generator's settings files, and its checks of their values.
SettingsKeys settingsKeys(const text& program) {
  return {kGeneratorKeys, [program](std::string_view key, std::string_view value) {
            return key == "language" ? StopWords::languageProblem(program, value)
                                     : publishingSettingProblem(key, value);
          }};
}

// The start folder's path from the site's root `root` (a real path), "/" after it and between its
// parts, as an address has them: empty for the root itself, and without a root.
std::string startFromRoot(const text& start_directory, const text& root) {
  if (root.is_empty()) return std::string();
  const std::string start =
      real_dir(start_directory.is_empty() ? "." : start_directory.chars()).str();
  const std::string& top = root.str();
  if (start.size() <= top.size() || start.compare(0, top.size(), top) != 0) return std::string();
  const bool top_ends = top.back() == '/' || top.back() == '\\';
  return with_separators(start.substr(top_ends ? top.size() : top.size() + 1), '/') + "/";
}

}  // namespace

bool parseHeadwriterOptions(const std::vector<text>& args, HeadwriterOptions* options,
                            std::string* err) {
  array long_options;
  std::vector<text> rest;
  if (!splitLongOptions(args, kHeadwriterLongOptions, long_options, rest, err)) return false;
  // At most the five switches and the page, besides the long options.
  if (rest.size() < 2 || rest.size() > 7) return false;
  *options = HeadwriterOptions();
  options->program = rest[0];
  for (size_t i = 1; i < rest.size(); ++i)
    if (!readArgument(rest[i], *options, err)) return false;
  if (long_options.has_key("--check")) options->mode = RunMode::check;
  if (long_options.has_key("--diff")) options->mode = RunMode::diff;
  options->settings_file = long_options.get("--settings").to_text();
  options->root = long_options.get("--root").to_text();
  options->verbose = long_options.has_key("--verbose");
  options->summary = long_options.has_key("--summary");
  if (options->verbose && options->mode != RunMode::check) {
    *err = "option --verbose goes with --check";
    return false;
  }
  return true;
}

ExitStatus runHeadwriter(const HeadwriterOptions& options) {
  Generator generator(options);
  return generator.run();
}

Generator::Generator(const HeadwriterOptions& options)
    : options_(options), output_(log_file_path("headwriter")) {
  settings_.display = options.display;
  settings_.force = options.force;
  settings_.view = options.view;
  settings_.mode = options.mode;
}

void printHeadwriterUsage(std::FILE* to) {
  const text title = text(kHeadwriterTitle) + " - " + kWebAddress;
  const text rule = text("-=").repeat(32) + "-";
  printUsageLines(
      to, {"",
           title.view(),
           rule.view(),
           "Creating or updating meta-tags inside html files.",
           "Parsing the page and recursively any locally linked page.",
           "-----------------------------------------------------------------",
           "Usage:   headwriter [options] page",
           "Example: headwriter c:\\site\\index.html",
           "Options:",
           " -q        quiet, don't display changes",
           " -r1..n    depth of links (-r to parse the page only)",
           " -f        force replacement for all meta-tags",
           " -v        display results only, don't change pages",
           " -g        output to a log file rather than on screen",
           " --check   list the pages a run would change, change nothing",
           " --diff    show how a run would change the pages, change nothing",
           " --check --verbose  also each meta tag that would change: name: old -> new",
           " --summary  describe each page by the opening of its text (description=summary)",
           " --settings FILE  read FILE instead of the site's headwriter.ini",
           " --root DIR  keep to the site in DIR (by default the folder that holds .git)"});
}

ExitStatus Generator::run() {
  const bool writes = settings_.mode == RunMode::write;
  page_step_.mode = settings_.mode;
  page_step_.view_only = settings_.view;
  // A patch names the pages from where the run started.
  if (!writes) page_step_.patch_directory = current_dir();
  // --check and --diff print only what they are asked for, and write nothing: no page, no log.
  output_.setSilent(!writes);
  const text program = program_path(options_.program);
  // Read while the log switch is off, so that its message reaches the console.
  array settings =
      readSettings(program, output_, SettingsSeparator::colonOrEquals, settingsKeys(program));
  if (writes) remove_file(log_file_path("headwriter").chars());
  output_.setLogSwitch(options_.log);
  if (!findRoot(settings)) return kExitFailed;
  const bool site_settings_read = readSiteSettings(program, settings);
  applySettings(settings, settings_.defaults);
  settings_.stop_words.load(program, settings_.defaults.language);
  applyPublishingSettings(settings, settings_.publishing);
  if (options_.summary) settings_.publishing.summary = true;
  if (settings_.publishing.summary) settings_.page_stop_words.load(program);

  output_.print(text(kHeadwriterBannerTitle) + " - " + kWebAddress);
  output_.print("using " + shown_path(settings_.stop_words.fileName()));
  if (!site_settings_used_.is_empty()) {
    output_.print("using " + shown_path(site_settings_used_));
    if (!writes) writeShown(stderr, "using " + shown_path(site_settings_used_).str() + "\n");
  }
  if (!site_settings_read) {
    if (!settings_refused_)
      writeShown(stderr,
                 "Settings file " + shown_path(options_.settings_file).str() + " not found\n");
    return kExitFailed;
  }

  const array parts = splitPath(options_.page);
  const text start_page = parts.get(1).to_text().trim();
  resolver_ = LinkResolver(parts.get(0).to_text(), site_.rootDirectory());
  settings_.start_directory = parts.get(0).to_text();
  if (!settings_.publishing.site_url.is_empty())
    settings_.start_url = resolvedUrl(settings_.publishing.site_url.view(),
                                      startFromRoot(settings_.start_directory, root_));
  const FoundLink start = linkTo(resolver_.linkOfName(start_page));
  // A run that did nothing it was asked to is no success.
  if (!file_exists(options_.page.chars())) {
    startRefused("not found");
  } else if (visited_.visit(start.compared, start.name, start.page) == Visit::outside) {
    startRefused("is outside the site");
  } else {
    enqueue(start, options_.depth, false);
    crawl();
    // An interrupted run ends as the signal ends it (see main), without its summary or log.
    if (platform::stop_requested()) return kExitFailed;
    printSummary();
  }

  if (!writes) return failures_ ? kExitFailed : changes_ ? kExitChanges : kExitDone;
  ExitStatus status = failures_ ? kExitFailed : kExitDone;
  const text log_refusal = site_.leadsOutside(output_.logFile()) ? kLeadsOutside : "";
  if (output_.logSwitch() && !output_.writeLog(log_refusal)) status = kExitFailed;
  return status;
}

void Generator::startRefused(const char* why) {
  output_.print(shown_path(options_.page.lower()) + " " + why);
  if (settings_.mode != RunMode::write)
    writeShown(stderr, shown_path(options_.page).str() + " " + why + "\n");
  failures_ = true;
}

bool Generator::findRoot(const array& settings) {
  const text named = !options_.root.is_empty() ? options_.root : settings.get("root").to_text();
  const text start_directory = splitPath(options_.page).get(0).to_text();
  if (findSiteRoot(named, start_directory, root_) == RootSearch::missing) {
    writeShown(stderr, ("Root folder " + shown_path(named) + " not found\n").view());
    return false;
  }
  site_ = Site(start_directory, root_);
  return true;
}

bool Generator::readSiteSettings(const text& program, array& settings) {
  const text directory = splitPath(options_.page).get(0).to_text();
  const bool named = !options_.settings_file.is_empty();
  const text file = named ? options_.settings_file
                          : siteSettingsFile(directory, current_dir(), "headwriter.ini", root_);
  if (file.is_empty()) return true;
  if (!file_exists(file.chars())) return false;
  // The file beside the program is the default one, read already.
  if (file_identity(file.chars()) == file_identity(changeExtension(program, "ini").chars()))
    return true;
  const array site = readSettingsFile(file, output_, SettingsSeparator::colonOrEquals,
                                      named ? SettingsSource::named : SettingsSource::site,
                                      settingsKeys(program), &settings_refused_);
  if (settings_refused_) return !named;
  for (int32_t i = 0; i < site.size(); ++i) settings.set(site.key_at(i), site.value_at(i));
  site_settings_used_ = file;
  return true;
}

void Generator::printSummary() {
  output_.print("");
  output_.print("--- List of parsed files: " + text("-").repeat(40));
  // An empty list still gets one blank line between the two rules.
  if (parsed_pages_.size() == 0) output_.print("");
  for (int32_t i = 0; i < parsed_pages_.size(); ++i)
    output_.print(parsed_pages_.value_at(i).to_text());
  output_.print(text("-").repeat(65));
  output_.print(text(page_count_) + " page" + plural_suffix(page_count_));
}
