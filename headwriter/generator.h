// The generator's run: command line, settings, the breadth-first crawl of locally linked pages
// and the closing summary. One Generator serves one run.
#pragma once

#include "array.h"
#include "files.h"
#include "meta_page.h"
#include "output.h"
#include "text.h"
#include "visited_pages.h"

// Exit statuses of headwriter.
constexpr int kExitDone = 0;
constexpr int kExitUsage = 1;
// A page or the log file could not be written; the run went on with the rest.
constexpr int kExitNotWritten = 2;

// The usage text, on standard output (never into the log).
void printHeadwriterUsage();

class Generator {
 public:
  // `args` is the whole argument vector: the program as invoked, then its arguments.
  explicit Generator(const array& args);
  // Runs the whole job and returns the exit status.
  int run();

  // What processing one queued page gives: its lines and what the crawl goes on with.
  struct ProcessedPage {
    text name;                 // the page's name as queued
    Output output{text()};     // its lines, kept (the log switch is on) until they are printed
    int32_t processed = 0;     // 1 when the page was processed, 0 when it was skipped
    bool not_written = false;  // it should have been written and could not be
    array links;               // when its links are followed: its distinct link values
    int32_t links_depth = 0;   // the depth of the pages it links to
  };

  // Processes one queued page into `page`. It reads only the run's settings, so several pages
  // may be processed at once, each on its own thread.
  void processPage(const text& page_name, int32_t depth, ProcessedPage& page) const;

 private:
  void readOptions();
  // Processes the queued pages, in order, until the queue is empty.
  void crawl();
  // Prints a processed page's lines and counts it, and queues the pages it links to.
  void finishPage(const ProcessedPage& page);
  // Queues the local pages that the link values lead to, with `depth`.
  void followLinks(const text& page_directory, const array& links, int32_t depth);
  // The path under which a queued name is compared by place; empty for a name that is no page.
  text placeOf(const text& page_name) const;
  // Appends the page to the queues and marks it visited.
  void enqueue(const text& page_name, int32_t depth);
  void printSummary();

  array args_;
  GeneratorSettings settings_;
  Output output_;
  int32_t depth_ = 1;
  text page_name_;
  text start_directory_;
  array page_queue_;
  array depth_queue_;
  VisitedPages visited_;  // every page ever queued, by its normalized lower-case name and place
  array parsed_pages_;
  int32_t page_count_ = 0;
  bool failures_ = false;
};
