#include "headreader/report.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "runtime/files.h"
#include "runtime/head_metas.h"
#include "runtime/platform.h"
#include "sitehelpers/json_text.h"
#include "sitehelpers/links.h"
#include "sitehelpers/page_header.h"
#include "sitehelpers/paths.h"
#include "sitehelpers/progress_line.h"
#include "sitehelpers/project.h"
#include "sitehelpers/settings.h"

bool readHeadreaderOptions(const array& given, ReportOptions& options) {
  array long_options, arguments;
  if (!splitLongOptions(given, kHeadreaderLongOptions, long_options, arguments)) return false;
  if (long_options.has_key("--json")) options.format = ReportFormat::json;
  if (long_options.has_key("--check")) options.format = ReportFormat::check;
  const int32_t last = arguments.size() - 1;
  if (last < 1) return false;
  for (int32_t i = 1; i < last; ++i) {
    const text argument = arguments.value_at(i).to_text();
    if (!platform::is_option(argument.view()) || argument.length() < 2) return false;
    // Only the second character counts: -links acts as -l.
    switch (argument.lower().view()[1]) {
      case 'm':
        options.links = false;
        break;
      case 'l':
        options.metas = false;
        break;
      case 'g':
        options.log = true;
        break;
      default:
        return false;
    }
  }
  options.page = arguments.value_at(last).to_text();
  return true;
}

void printHeadreaderUsage(std::FILE* to) {
  const std::string title = std::string(kHeadreaderTitle) + " - " + kWebAddress;
  printUsageLines(
      to, {title, "Display metas inside head section of html files and links",
           "usage:  headreader [option] filename", "options:", "   -m   displays meta tags only",
           "   -l   displays links only", "   -g   output a log file rather than screen",
           "   --json   one JSON object per page, one per line",
           "   --check  list only the local links that lead nowhere"});
}

int32_t Report::run(const text& page_argument) {
  const array parts = splitPath(page_argument);
  start_directory_ = parts.value_at(0).to_text();
  const text start_page = parts.value_at(1).to_text();
  known_links_.add(normalizePath(start_page.lower()), pathUnderStart(start_directory_, start_page));

  // Depth first, in the order a recursion over each page's new links would take, but on a stack
  // of its own so that a long chain of pages cannot exhaust the call stack. A page's new links are
  // pushed last first, so the first of them is reported next, with everything it leads to, before
  // the second. Links become known when they are found, so a page is stacked only once.
  std::vector<PageName> pending{{start_page, start_page}};
  int32_t count = 0;
  {
    // The progress line counts pages, not the images and other names that links lead to.
    const auto is_page = [](const PageName& name) {
      return isPageType(name.written, reportPageTypes(), true);
    };
    int64_t pending_pages = is_page(pending.back());
    ProgressLine progress(out_);
    // After an interrupt, or once standard output is lost, no page is begun.
    while (!pending.empty() && !runMustStop()) {
      const PageName name = std::move(pending.back());
      pending.pop_back();
      pending_pages -= is_page(name);
      progress.update(count, pending_pages, name.shown);
      std::vector<PageName> new_links;
      if (!reportPage(name, new_links)) continue;
      ++count;
      for (auto link = new_links.rbegin(); link != new_links.rend(); ++link) {
        pending_pages += is_page(*link);
        pending.push_back(std::move(*link));
      }
    }
  }

  out_.print("");
  parsed_pages_.sort_renumbered();
  out_.print("List of parsed files:");
  // An empty list still takes its line.
  if (parsed_pages_.size() == 0) out_.print("");
  for (int32_t i = 0; i < parsed_pages_.size(); ++i)
    out_.print(parsed_pages_.value_at(i).as_text());
  out_.print(text(count) + " pages");
  return count;
}

bool Report::reportPage(const PageName& name, std::vector<PageName>& new_links) {
  if (!isPageType(name.written, reportPageTypes(), true)) return false;
  const text path = pathUnderStart(start_directory_, name.written);
  // One reading of the file serves both the metas and the links; the page text is made in the
  // memory of the bytes, once the metas are read. A page that is there and cannot be read (a
  // folder named like a page among them) is reported without metas or links.
  std::string bytes;
  if (read_bytes(path.chars(), bytes) == read_result::missing) {
    out_.print(name.shown + " no found");
    return false;
  }
  const array metas = metas_ ? head_metas_of_bytes(bytes) : array();
  const text page_path = pathUnderStart(start_directory_, name.shown);
  printPageHeader(out_, shown_path(page_path), metas_ ? &metas : nullptr);
  parsed_pages_.push(name.shown.lower().trim());
  std::vector<FoundLink> found;
  listLinks(splitPath(name.written).get(0).to_text(), pageTextOfBytes(std::move(bytes)), new_links,
            found);
  if (format_ != ReportFormat::text) printFound(page_path, metas, found);
  return true;
}

void Report::printFound(const text& page_path, const array& metas,
                        const std::vector<FoundLink>& found) {
  std::string out;
  if (format_ == ReportFormat::check) {
    for (const FoundLink& link : found)
      if (!link.external && !link.exists)
        out += shown_path(page_path).str() + ": " + link.value.str() + "\n";
  } else {
    out = "{\"page\":";
    appendJsonString(out, page_path.view());
    out += ",\"metas\":[";
    for (int32_t i = 0; i < metas.size(); ++i) {
      out += i ? ",{\"name\":" : "{\"name\":";
      appendJsonString(out, metas.key_at(i).view());
      out += ",\"content\":";
      appendJsonString(out, metas.value_at(i).to_text().view());
      out += "}";
    }
    out += "],\"links\":[";
    for (size_t i = 0; i < found.size(); ++i) {
      out += i ? ",{\"value\":" : "{\"value\":";
      appendJsonString(out, found[i].value.view());
      out += found[i].external ? ",\"kind\":\"external\"}" : ",\"kind\":\"local\",\"path\":";
      if (found[i].external) continue;
      appendJsonString(out, found[i].path.view());
      out += found[i].exists ? ",\"exists\":true}" : ",\"exists\":false}";
    }
    out += "]}\n";
  }
  platform::write_standard(platform::console_stream::output, out);
}

void Report::listLinks(const text& page_directory, std::string_view page_text,
                       std::vector<PageName>& new_links, std::vector<FoundLink>& found) {
  NameSet links_met;
  forEachLink(page_text, [&](std::string_view written) {
    // The value as written opens the linked page; the report shows and compares it lowered.
    const text value = text(written).lower();
    if (links_met.contains(value)) return;
    links_met.add(value);
    // External links are listed but never followed.
    if (isRemote(value)) {
      if (links_) out_.print("External link:" + value);
      if (format_ == ReportFormat::json) found.push_back({text(written), true, text(), false});
      return;
    }
    if (links_) out_.print("Link:" + value);
    // The linked page, from the folder of the page that holds the link; a link that cannot be a
    // page is never read, so it needs no look at the disk.
    // Its "." and ".." parts are resolved, so that a chain of links never makes a long path.
    const text name = normalizePath(resolveLink(page_directory, text(written)));
    if (name.is_empty()) return;
    if (format_ != ReportFormat::text) {
      // Every local link is looked up here, a page or not: an image that is not there is as
      // broken as a page.
      const text target = pathUnderStart(start_directory_, name);
      const bool exists = file_exists(target.chars());
      missing_links_ += !exists;
      found.push_back({text(written), false, target, exists});
    }
    const text compared = name.lower();
    const text path =
        isPageType(name, reportPageTypes(), true) ? pathUnderStart(start_directory_, name) : text();
    if (!known_links_.contains(compared, path)) {
      known_links_.add(compared, path);
      new_links.push_back({name, compared});
    }
  });
}

ExitStatus runHeadreader(const array& arguments) {
  ReportOptions options;
  if (!readHeadreaderOptions(arguments, options)) {
    printHeadreaderUsage();
    return kExitUsage;
  }
  // --json and --check print only what they are asked for, and touch no log.
  const bool reports = options.format == ReportFormat::text;
  if (!reports) options.log = false;
  // The fixed log file goes whatever the settings say, so that a front end reading it never
  // shows the log of an earlier run.
  const text fixed_log = log_file_path("headreader");
  if (reports) remove_file(fixed_log.chars());

  Output out(fixed_log);
  out.setLogSwitch(options.log);
  out.setSilent(!reports);
  out.print("Headreader. A Talvane program.");
  readSettings(program_path(arguments.value_at(0).to_text()), out, SettingsSeparator::equalsOnly);
  ExitStatus status = kExitDone;
  if (file_exists(options.page.chars())) {
    Report report(out, options);
    report.run(options.page);
    if (options.format == ReportFormat::check && report.missingLinks() > 0) status = kExitChanges;
  } else {
    out.print(shown_path(options.page) + " not found");
    if (!reports)
      platform::write_standard(platform::console_stream::error,
                               shown_path(options.page).str() + " not found\n");
    status = kExitFailed;
  }

  if (options.log && !out.writeLog()) return kExitFailed;
  return status;
}
