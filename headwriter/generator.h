// The generator's run: command line, settings, the breadth-first crawl of locally linked pages
// and the closing summary. One Generator serves one run.
#pragma once

#include "array.h"
#include "meta_page.h"
#include "output.h"
#include "text.h"
#include "visited_pages.h"

// Exit statuses of headwriter.
constexpr int kExitDone = 0;
constexpr int kExitUsage = 1;
// A page or the log file could not be written; the run went on with the rest.
constexpr int kExitNotWritten = 2;

class Generator {
 public:
  // `args` is the whole argument vector: the program as invoked, then its arguments.
  explicit Generator(const array& args);
  // Runs the whole job and returns the exit status.
  int run();

  // Processes one queued page: 1 when it was processed, 0 when it was skipped.
  int processPage(const text& page_name, int32_t depth);

 private:
  void printUsage() const;
  void readOptions();
  // Queues the local pages that the page text links to, with `depth`.
  void followLinks(const text& page_directory, const text& page_text, int32_t depth);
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
