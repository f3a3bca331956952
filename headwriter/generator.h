// The generator's run: command line, settings, the breadth-first crawl of locally linked pages
// and the closing summary. One Generator serves one run.
#pragma once

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "headwriter/meta_page.h"
#include "runtime/array.h"
#include "runtime/text.h"
#include "sitehelpers/exit_status.h"
#include "sitehelpers/local_links.h"
#include "sitehelpers/output.h"
#include "sitehelpers/page_rewrite.h"
#include "sitehelpers/site_root.h"
#include "sitehelpers/standard_options.h"
#include "sitehelpers/visited_pages.h"

// The options of headwriter that begin with "--", besides --help and --version.
inline constexpr std::initializer_list<LongOption> kHeadwriterLongOptions = {
    {"--check"}, {"--diff"}, {"--verbose"}, {"--summary"}, {"--settings", true}, {"--root", true}};

// What headwriter's command line asks for.
struct HeadwriterOptions {
  text program;         // argument zero, as the system passed it
  text page;            // the page argument as written; of several, the last; empty for none
  int32_t depth = 1;    // -r<n>: the link depth of the start page
  bool display = true;  // -q turns it off: no "Before:" and "Now:" blocks
  bool force = false;   // -f
  bool view = false;    // -v: print the "Now:" block, write no page
  bool log = false;     // -g: the report goes to the log file
  RunMode mode = RunMode::write;  // --check, --diff
  bool verbose = false;           // --verbose, with --check: each meta tag that would change
  bool summary = false;           // --summary: the summary mode (see publishing.h)
  text settings_file;             // --settings: the site's settings file named outright
  text root;                      // --root: the site's root named outright
};

// Reads the command line (the program first) into `options`: one to six arguments besides the
// long options, each a switch whose second letter, in either case, counts (-q, -r<digits>, -f, -v,
// -g; another letter does nothing), "-quiet", or the page. False when the usage text is due, with
// the message in *err when one argument is at fault: another argument of more than two characters
// that begins as an option ("-check", "-rx"), or a long option that is not one of
// kHeadwriterLongOptions or lacks its value, or --verbose without --check.
bool parseHeadwriterOptions(const std::vector<text>& args, HeadwriterOptions* options,
                            std::string* err);

// The usage text, on standard output (never into the log), or on `to`.
void printHeadwriterUsage(std::FILE* to = stdout);

// The whole run; returns the exit status.
ExitStatus runHeadwriter(const HeadwriterOptions& options);

class Generator {
 public:
  explicit Generator(const HeadwriterOptions& options);
  // Runs the whole job and returns the exit status.
  ExitStatus run();

  // A local link of a page: the name that opens it, the name the crawl compares, and whether it
  // may be a page (of a page type), which alone is ever read.
  struct FoundLink {
    text name;      // from the start folder, letters as the page writes them
    text compared;  // lowered, with "." and ".." resolved
    bool page = false;
  };
  // What processing one queued page gives: its lines and what the crawl goes on with.
  struct ProcessedPage {
    text name;              // the page's name as queued
    Output output{text()};  // its lines, kept (the log switch is on) until they are printed
    int32_t processed = 0;  // 1 when the page was processed, 0 when it was skipped
    // A page that should have been written and could not be: the line that says why, after
    // "Take note: ", which a run prints among the page's lines and --check and --diff on
    // standard error.
    text problem;
    // When its links are followed: each distinct local link, worked out on the page's own
    // thread, so that the crawl's thread only looks it up among the pages met and queues it.
    std::vector<FoundLink> links;
    int32_t links_depth = 0;  // the depth of the pages it links to
    PageChange change;        // what --check and --diff report of it
  };

  // Processes one queued page into `page`; a page outside the site only gets its line. It reads
  // only the run's settings, so several pages may be processed at once, each on its own thread.
  void processPage(const text& page_name, int32_t depth, bool outside, ProcessedPage& page) const;

 private:
  // Processes the queued pages, in order, until the queue is empty.
  void crawl();
  // Prints a processed page's lines and counts it, and queues the pages it links to.
  void finishPage(const ProcessedPage& page);
  // The local links of the page's bytes, each once, worked out for followLinks.
  std::vector<FoundLink> localLinks(const text& page_name, const std::string& page) const;
  // Queues the pages that the links lead to and that the crawl has not met, with `depth`.
  void followLinks(const std::vector<FoundLink>& links, int32_t depth);
  // What the crawl goes on with of a local link.
  FoundLink linkTo(const PageLink& link) const;
  // Appends the page to the queue.
  void enqueue(const FoundLink& link, int32_t depth, bool outside);
  void printSummary();
  // Sets in `settings` (those of the file beside the program) the keys of the site's own
  // settings file: the one --settings names, or else headwriter.ini in the start page's folder or
  // the nearest one above, up to the site's root. False when --settings names no file, or one
  // that is refused.
  bool readSiteSettings(const text& program, array& settings);
  // Finds the site's root, from --root or the setting `root` (see findSiteRoot). False after a
  // line on standard error when the folder named is none.
  bool findRoot(const array& settings);
  // Prints that the start page is not worked on, and why ("not found"), and fails the run.
  void startRefused(const char* why);
  // What --check or --diff prints of a processed page, on standard output, and the line that
  // says why a page could not be worked out, on standard error.
  void reportChange(const ProcessedPage& page);

  const HeadwriterOptions options_;
  GeneratorSettings settings_;
  Output output_;
  LinkResolver resolver_;  // the pages' links, from the start page's folder
  // A page waiting in the queue: its name, the depth of its links, and whether it lies outside
  // the site (it is then never read).
  struct QueuedPage {
    text name;
    int32_t depth = 0;
    bool outside = false;
  };
  std::deque<QueuedPage> page_queue_;
  text root_;  // the real path of the site's root; empty for none
  Site site_;
  VisitedPages visited_{site_};  // every name ever queued, and the places of the pages
  array parsed_pages_;
  int32_t page_count_ = 0;
  int64_t queued_pages_ = 0;  // names of a page type among page_queue_
  bool failures_ = false;
  bool changes_ = false;           // --check and --diff: some page would change
  RewriteOptions page_step_;       // how each page is read and written (or checked)
  text site_settings_used_;        // the site's settings file that was read, if any
  bool settings_refused_ = false;  // the site's settings file was not read for its owner or rights
};
