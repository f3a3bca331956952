#include "headreader/report.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "headreader/check_command.h"
#include "headreader/line_column.h"
#include "runtime/files.h"
#include "runtime/head_metas.h"
#include "runtime/platform.h"
#include "sitehelpers/json_text.h"
#include "sitehelpers/page_header.h"
#include "sitehelpers/paths.h"
#include "sitehelpers/progress_line.h"
#include "sitehelpers/project.h"
#include "sitehelpers/settings.h"

namespace {

// The one option longer than two characters that headreader reads whole: the spelling of -l that
// its description gives.
constexpr std::string_view kLinks = "-links";

// Whether an argument that begins as an option is one of more than two characters that headreader
// does not read whole: a mistyped option, such as "-check" for "--check".
bool isMistyped(const text& argument) {
  return argument.length() > 2 && argument.lower().view().substr(1) != kLinks.substr(1);
}

// One option before the page. False for anything else, with the message in *err when it is
// mistyped.
bool readSwitch(const text& argument, HeadreaderOptions& options, std::string* err) {
  if (!platform::is_option(argument.view()) || argument.length() < 2) return false;
  if (isMistyped(argument)) {
    *err = unknownOption(argument.view(), kHeadreaderLongOptions, {kLinks});
    return false;
  }
  // Only the second character counts: -links acts as -l.
  switch (argument.lower().view()[1]) {
    case 'm':
      options.links = false;
      return true;
    case 'l':
      options.metas = false;
      return true;
    case 'g':
      options.log = true;
      return true;
    default:
      return false;
  }
}

// The options that go with --check. False, with the message in *err, for one given without it or
// a --format that is none of the three.
bool readCheckOptions(const array& long_options, HeadreaderOptions& options, std::string* err) {
  for (const char* name : {"--format", "--verbose", "--ignore"}) {
    if (!long_options.has_key(name) || options.format == ReportFormat::check) continue;
    *err = "option " + std::string(name) + " goes with --check";
    return false;
  }
  if (long_options.has_key("--json")) options.findings = FindingsFormat::json;
  if (long_options.has_key("--format")) {
    const text format = long_options.get("--format").to_text();
    if (format == "text") {
      options.findings = FindingsFormat::text;
    } else if (format == "github") {
      options.findings = FindingsFormat::github;
    } else if (format == "json") {
      options.findings = FindingsFormat::json;
    } else {
      *err = "option --format takes text, github or json, not " + format.str();
      return false;
    }
  }
  options.verbose = long_options.has_key("--verbose");
  const dyn& patterns = long_options.get("--ignore");
  if (patterns.is(kind::array))
    for (int32_t i = 0; i < patterns.as_array().size(); ++i)
      options.ignore.push_back(patterns.as_array().value_at(i).to_text());
  return true;
}

}  // namespace

bool parseHeadreaderOptions(const std::vector<text>& args, HeadreaderOptions* options,
                            std::string* err) {
  array long_options;
  std::vector<text> arguments;
  if (!splitLongOptions(args, kHeadreaderLongOptions, long_options, arguments, err)) return false;
  *options = HeadreaderOptions();
  options->program = arguments[0];
  if (long_options.has_key("--json")) options->format = ReportFormat::json;
  if (long_options.has_key("--check")) options->format = ReportFormat::check;
  options->root = long_options.get("--root").to_text();
  if (!readCheckOptions(long_options, *options, err)) return false;
  const size_t last = arguments.size() - 1;
  if (last < 1) return false;
  for (size_t i = 1; i < last; ++i)
    if (!readSwitch(arguments[i], *options, err)) return false;
  // The last argument is the page, whatever it looks like ("-m" too, and on Windows a path that
  // begins with "/"), but a mistyped option that begins with "-".
  const text& page = arguments[last];
  if (page.view().starts_with('-') && isMistyped(page)) {
    *err = unknownOption(page.view(), kHeadreaderLongOptions, {kLinks});
    return false;
  }
  options->page = page;
  return true;
}

void printHeadreaderUsage(std::FILE* to) {
  const std::string title = std::string(kHeadreaderTitle) + " - " + kWebAddress;
  printUsageLines(
      to, {title, "Display metas inside head section of html files and links",
           "usage:  headreader [option] filename", "options:", "   -m   displays meta tags only",
           "   -l   displays links only", "   -g   output a log file rather than screen",
           "   --json   one JSON object per page, one per line",
           "   --check  list only the references that lead nowhere (the page may be a folder)",
           "   --format text|github|json  how --check lists them",
           "   --verbose  with --check, every page and place that names each one",
           "   --ignore PATTERN  with --check, leave out the targets that PATTERN matches",
           "   --root DIR  keep to the site in DIR (by default the folder that holds .git)"});
}

int32_t Report::run(const text& page_argument) {
  const array parts = splitPath(page_argument);
  site_ = Site(parts.value_at(0).to_text(), root_);
  resolver_ = LinkResolver(parts.value_at(0).to_text(), site_.rootDirectory());
  const text start_page = parts.value_at(1).to_text();
  const PageLink start = resolver_.linkOfName(start_page);
  if (known_links_.visit(start.compared, start_page,
                         isPageType(start_page, reportPageTypes(), true)) == Visit::outside)
    return -1;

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
  if (name.outside) {
    out_.print(outsideLine(name.shown));
    return false;
  }
  const text path = resolver_.pathOf(name.written);
  // One reading of the file serves both the metas and the links. A page that is there and cannot
  // be read (a folder named like a page among them) is reported without metas or links.
  std::string bytes;
  if (read_bytes(path.chars(), bytes) == read_result::missing) {
    out_.print(name.shown + " no found");
    return false;
  }
  const array metas = metas_ ? head_metas_of_bytes(bytes) : array();
  const text page_path = resolver_.pathOf(name.shown);
  printPageHeader(out_, shown_path(page_path), metas_ ? &metas : nullptr);
  parsed_pages_.push(name.shown.lower().trim());
  std::vector<FoundLink> found;
  listLinks(name.written, bytes, new_links, found);
  if (format_ == ReportFormat::json) printFound(page_path, bytes, metas, found);
  return true;
}

void Report::printFound(const text& page_path, std::string_view page, const array& metas,
                        const std::vector<FoundLink>& found) {
  std::string out = "{\"page\":";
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
  LineColumn lines(page);
  for (size_t i = 0; i < found.size(); ++i) {
    const FoundLink& link = found[i];
    const LineAndColumn at = lines.at(link.offset);
    out += i ? ",{\"value\":" : "{\"value\":";
    appendJsonString(out, link.value.view());
    out += ",\"line\":" + std::to_string(at.line) + ",\"column\":" + std::to_string(at.column);
    if (link.external) {
      out += ",\"kind\":\"external\"}";
      continue;
    }
    out += ",\"kind\":\"local\",\"path\":";
    appendJsonString(out, link.path.view());
    out += link.outside  ? ",\"outside\":true"
           : link.exists ? ",\"exists\":true"
                         : ",\"exists\":false";
    if (!link.found.is_empty()) {
      out += ",\"case\":";
      appendJsonString(out, link.found.view());
    }
    out += "}";
  }
  out += "]}\n";
  writeShown(stdout, out);
}

void Report::listLinks(const text& page_name, std::string_view page,
                       std::vector<PageName>& new_links, std::vector<FoundLink>& found) {
  const bool json = format_ == ReportFormat::json;
  resolver_.forEachLink(page_name, page, [&](const PageLink& link) {
    // The value as written opens the linked page; the report shows it lowered.
    const text value = link.written.lower();
    // External links are listed but never followed.
    if (link.external) {
      if (links_) out_.print("External link:" + value);
      if (json) found.push_back({link.written, link.offset, true, text(), false, false, text()});
      return;
    }
    if (links_) out_.print("Link:" + value);
    if (link.name.is_empty()) return;
    Site::Place place;
    if (json) {
      // Every local link is looked up here, a page or not: an image that is not there is as
      // broken as a page. One outside the site leads to nothing that it may serve, and is never
      // looked for, so that no answer tells what is there.
      place = site_.placeOf(link.name);
      const text path = resolver_.pathOf(link.name);
      found.push_back({link.written, link.offset, false, path, place.exists, place.outside,
                       place.other_case ? existing_name(path.chars()) : text()});
    }
    // A link that cannot be a page is never read, so it needs no look at the disk.
    const Visit visit =
        known_links_.visit(link.compared, link.name, isPageType(link.name, reportPageTypes(), true),
                           json ? &place : nullptr);
    if (visit != Visit::met)
      new_links.push_back({link.name, link.compared, visit == Visit::outside});
  });
}

ExitStatus runHeadreader(const HeadreaderOptions& options) {
  // --json and --check print only what they are asked for, and touch no log.
  const bool reports = options.format == ReportFormat::text;
  const bool log = reports && options.log;
  // The fixed log file goes whatever the settings say, so that a front end reading it never
  // shows the log of an earlier run.
  const text fixed_log = log_file_path("headreader");
  if (reports) remove_file(fixed_log.chars());

  Output out(fixed_log);
  out.setLogSwitch(log);
  out.setSilent(!reports);
  out.print("Headreader. A Talvane program.");
  const array settings = readSettings(program_path(options.program), out,
                                      SettingsSeparator::equalsOnly, {{"logfile", "root"}});
  const text named_root = !options.root.is_empty() ? options.root : settings.get("root").to_text();
  // The check of a folder looks for the root from that folder.
  const bool folder =
      options.format == ReportFormat::check && current_disk().is_directory(options.page.view());
  text root;
  if (findSiteRoot(named_root, folder ? options.page : splitPath(options.page).get(0).to_text(),
                   root) == RootSearch::missing) {
    writeShown(stderr, ("Root folder " + shown_path(named_root) + " not found\n").view());
    return kExitFailed;
  }
  if (options.format == ReportFormat::check) return runCheck(options, root);
  ExitStatus status = kExitDone;
  const char* refused = nullptr;  // why the start page is not reported
  Report report(out, options, root);
  if (!file_exists(options.page.chars()))
    refused = "not found";
  else if (report.run(options.page) < 0)
    refused = "is outside the site";
  if (refused) {
    out.print(shown_path(options.page) + " " + refused);
    if (!reports) writeShown(stderr, shown_path(options.page).str() + " " + refused + "\n");
    status = kExitFailed;
  }

  const Site site(splitPath(options.page).get(0).to_text(), root);
  if (log && !out.writeLog(site.leadsOutside(out.logFile()) ? kLeadsOutside : ""))
    return kExitFailed;
  return status;
}
