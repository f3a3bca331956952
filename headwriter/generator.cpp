#include "headwriter/generator.h"

#include <cstdio>

#include "runtime/files.h"
#include "runtime/platform.h"
#include "sitehelpers/paths.h"
#include "sitehelpers/project.h"
#include "sitehelpers/settings.h"

Generator::Generator(const array& args) : args_(args), output_(log_file_path("headwriter")) {}

void printHeadwriterUsage(std::FILE* to) {
  const text title = text(kHeadwriterTitle) + " - " + kWebAddress;
  const text rule = text("-=").repeat(32) + "-";
  printUsageLines(
      to, {"", title.view(), rule.view(), "Creating or updating meta-tags inside html files.",
           "Parsing the page and recursively any locally linked page.",
           "-----------------------------------------------------------------",
           "Usage:   headwriter [options] page", "Example: headwriter c:\\site\\index.html",
           "Options:", " -q        quiet, don't display changes",
           " -r1..n    depth of links (-r to parse the page only)",
           " -f        force replacement for all meta-tags",
           " -v        display results only, don't change pages",
           " -g        output to a log file rather than on screen",
           " --check   list the pages a run would change, change nothing",
           " --diff    show how a run would change the pages, change nothing",
           " --settings FILE  read FILE instead of the site's headwriter.ini"});
}

void Generator::readOptions() {
  for (int32_t i = 1; i < args_.size(); ++i) {
    const text written = args_.value_at(i).to_text();
    // The page keeps the name as written, to open the file the user meant; it is printed and
    // compared in lower case.
    if (!platform::is_option(written.view())) {
      page_name_ = written;
      continue;
    }
    const text argument = written.lower();
    switch (argument.length() > 1 ? argument.view()[1] : '\0') {
      case 'q':
        settings_.display = false;
        break;
      case 'r':
        depth_ = argument.slice(2, -1, true).to_int();
        break;
      case 'f':
        settings_.force = true;
        break;
      case 'v':
        settings_.view = true;
        break;
      case 'g':
        output_.setLogSwitch(true);
        break;
      default:
        break;
    }
  }
}

void Generator::readLongOptions() {
  array long_options, rest;
  splitLongOptions(args_, kHeadwriterLongOptions, long_options, rest);  // checked by main
  args_ = rest;
  if (long_options.has_key("--check")) settings_.mode = RunMode::check;
  if (long_options.has_key("--diff")) settings_.mode = RunMode::diff;
  settings_file_ = long_options.get("--settings").to_text();
}

ExitStatus Generator::run() {
  readLongOptions();
  const bool writes = settings_.mode == RunMode::write;
  if (!writes) current_folder_ = current_dir();
  // --check and --diff print only what they are asked for, and write nothing: no page, no log.
  output_.setSilent(!writes);
  const int32_t argument_count = args_.size() - 1;
  if (argument_count < 1 || argument_count > 6) {
    printHeadwriterUsage();
    return kExitUsage;
  }
  const text program = program_path(args_.value_at(0).to_text());
  array settings = readSettings(program, output_, SettingsSeparator::colonOrEquals);
  if (writes) remove_file(log_file_path("headwriter").chars());
  readOptions();
  const bool site_settings_read = readSiteSettings(program, settings);
  applySettings(settings, settings_.defaults);
  settings_.stop_words.load(program, settings_.defaults.language);

  output_.print(text(kHeadwriterBannerTitle) + " - " + kWebAddress);
  output_.print("using " + shown_path(settings_.stop_words.fileName()));
  if (!site_settings_used_.is_empty()) {
    output_.print("using " + shown_path(site_settings_used_));
    if (!writes)
      platform::write_standard(platform::console_stream::error,
                               "using " + shown_path(site_settings_used_).str() + "\n");
  }
  if (!site_settings_read) {
    platform::write_standard(platform::console_stream::error,
                             "Settings file " + shown_path(settings_file_).str() + " not found\n");
    return kExitFailed;
  }

  if (!file_exists(page_name_.chars())) {
    output_.print(shown_path(page_name_.lower()) + " not found");
    if (!writes)
      platform::write_standard(platform::console_stream::error,
                               shown_path(page_name_).str() + " not found\n");
    failures_ = true;  // a run that did nothing it was asked to is no success
  } else {
    const array parts = splitPath(page_name_);
    start_directory_ = parts.get(0).to_text();
    const text start_page = parts.get(1).to_text().trim();
    enqueue(linkTo(start_page), depth_);

    crawl();
    // An interrupted run ends as the signal ends it (see main), without its summary or log.
    if (platform::stop_requested()) return kExitFailed;
    printSummary();
  }

  if (!writes) return failures_ ? kExitFailed : changes_ ? kExitChanges : kExitDone;
  ExitStatus status = failures_ ? kExitFailed : kExitDone;
  if (output_.logSwitch() && !output_.writeLog()) status = kExitFailed;
  return status;
}

bool Generator::readSiteSettings(const text& program, array& settings) {
  const text folder = splitPath(page_name_).get(0).to_text();
  const text file = !settings_file_.is_empty()
                        ? settings_file_
                        : siteSettingsFile(folder, current_dir(), "headwriter.ini");
  if (file.is_empty()) return true;
  if (!file_exists(file.chars())) return false;
  // The file beside the program is the default one, read already.
  if (file_identity(file.chars()) == file_identity(changeExtension(program, "ini").chars()))
    return true;
  const array site =
      readSettingsFile(file, output_, SettingsSeparator::colonOrEquals, !settings_file_.is_empty());
  for (int32_t i = 0; i < site.size(); ++i) settings.set(site.key_at(i), site.value_at(i));
  site_settings_used_ = file;
  return true;
}

void Generator::printSummary() {
  output_.print("");
  output_.print("--- List of parsed files: " + text("-").repeat(40));
  if (parsed_pages_.size() == 0) output_.print("");
  for (int32_t i = 0; i < parsed_pages_.size(); ++i)
    output_.print(parsed_pages_.value_at(i).to_text());
  output_.print(text("-").repeat(65));
  output_.print(text(page_count_) + " page" + plural_suffix(page_count_));
}
