// headreader, the meta and links report: for a page and, depth first, every local page of a page
// type that it leads to, the meta tags of its head and the links that it holds. Each page is
// reported once; the run ends with the sorted list of the reported pages and their number. No page
// is ever changed.
//
// A linked page is looked for from the folder of the page that holds the link (a root-relative
// link from the start directory, the directory part of the page argument), and a link alone never
// reaches an absolute path. Names that lead to one page ("a.html", "./a.html", "/a.html") report
// it once. Every line goes through an Output: to standard output, or, with the
// log switch, into log lines written to the log file at the end of the run.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "headreader/findings_output.h"
#include "runtime/array.h"
#include "runtime/text.h"
#include "sitehelpers/exit_status.h"
#include "sitehelpers/local_links.h"
#include "sitehelpers/output.h"
#include "sitehelpers/site_root.h"
#include "sitehelpers/standard_options.h"
#include "sitehelpers/visited_pages.h"

// What the run prints: the report itself, one JSON object per page (--json), or only the
// references that lead nowhere (--check; see check_command.h).
enum class ReportFormat { text, json, check };

// The options of headreader that begin with "--", besides --help and --version.
inline constexpr std::initializer_list<LongOption> kHeadreaderLongOptions = {
    {"--json"},         {"--check"},   {"--root", true},
    {"--format", true}, {"--verbose"}, {"--ignore", true, true}};

// What headreader's command line asks for.
struct HeadreaderOptions {
  text program;                              // argument zero, as the system passed it
  bool metas = true;                         // -l turns it off
  bool links = true;                         // -m turns it off
  bool log = false;                          // -g turns it on
  ReportFormat format = ReportFormat::text;  // --json, --check
  text root;                                 // --root: the site's root named outright
  text page;                                 // the last argument
  // What --check tells, and how: --format (--json with --check is json), --verbose, --ignore.
  FindingsFormat findings = FindingsFormat::text;
  bool verbose = false;
  std::vector<text> ignore;
};

// Reads the command line (the program first): the long options anywhere; every other argument
// before the last is an option whose second character, in either case, is m, l or g, or "-links";
// the last one is the page. False when the usage text is due (no argument, or a bad or unknown
// option), with the message in *err when one argument is at fault: an argument of more than two
// characters that begins as an option and is none of those (also as the last, when it begins with
// "-": "-check"), a long option that is not one of kHeadreaderLongOptions, a --format other than
// text, github or json, or --format, --verbose or --ignore without --check.
bool parseHeadreaderOptions(const std::vector<text>& args, HeadreaderOptions* options,
                            std::string* err);

// The seven lines of the usage text, on standard output, or on `to`.
void printHeadreaderUsage(std::FILE* to = stdout);

// One report from a start page: the page blocks, depth first, then the closing list.
class Report {
 public:
  // With --json, `output` is silent, and the JSON lines go to standard output. `root`: the real
  // path of the site's root, or empty for none.
  Report(Output& output, const HeadreaderOptions& options, const text& root)
      : out_(output),
        metas_(options.metas),
        links_(options.links),
        format_(options.format),
        root_(root) {}

  // Reports the page argument and the pages it leads to, then prints an empty line, "List of
  // parsed files:", the reported names in ascending order, and their number. Returns that number,
  // or -1, with nothing printed, when the start page lies outside the site.
  // REQUIRES: a file exists under page_argument.
  int32_t run(const text& page_argument);

 private:
  // A page to report: the name that opens its file, as the page argument or a link writes it,
  // and the name that the report shows (a link's lowered, its "." and ".." parts resolved); one
  // outside the site is never read.
  struct PageName {
    text written;
    text shown;
    bool outside = false;
  };
  // A link of a page, as --json tells it.
  struct FoundLink {
    text value;         // as the page writes it
    size_t offset = 0;  // where it begins in the page's bytes
    bool external = false;
    text path;  // a local link's file: where it was looked for
    bool exists = false;
    bool outside = false;  // the file lies outside the site, and was not looked for
    text found;            // the path under which it exists, when only in other letters
  };

  // The block of one page; its local links not yet known are appended to `new_links`. False,
  // with no output, when the name is not of a page type; false after " no found" when no file
  // exists for it, or after the line that says it lies outside the site.
  bool reportPage(const PageName& name, std::vector<PageName>& new_links);
  // Prints the link lines of the page `page_name` (relative to the start directory), given its
  // bytes, and appends its new local links to `new_links`.
  void listLinks(const text& page_name, std::string_view page, std::vector<PageName>& new_links,
                 std::vector<FoundLink>& found);
  // The page's JSON line (--json), given its bytes, on standard output.
  void printFound(const text& page_path, std::string_view page, const array& metas,
                  const std::vector<FoundLink>& found);

  Output& out_;
  const bool metas_;
  const bool links_;
  const ReportFormat format_;
  const text root_;
  LinkResolver resolver_;  // the pages' links, from the start directory
  Site site_;
  VisitedPages known_links_{site_};  // the local links met, by value and by the place they lead to
  array parsed_pages_;
};

// The whole run: returns the exit status, kExitFailed when the page is not found or the log file
// could not be written, for --check that of runCheck (check_command.h), otherwise kExitDone.
ExitStatus runHeadreader(const HeadreaderOptions& options);
