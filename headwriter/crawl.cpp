// The crawl of locally linked pages: each queued page is processed and reported, and, while the
// depth allows, the pages it links to are queued behind it (breadth first).
//
// Several queued pages are processed at once, one per core, and finished one after the other in
// queue order: their lines are printed, and their links queued, exactly as one thread processing
// them in turn would. What makes that safe:
// - processPage reads only the run's settings and what the job itself owns (its page's bytes,
//   lines and result); it also works out the page's links (localLinks), which needs only the
//   start folder. The crawl's queues, names and counts are touched by the crawl's own thread
//   only, in finishPage.
// - A page is started only when no started page leads to the same file (see file_identity): two
//   names of one file (a hard link, a symbolic link, a name found without regard to case) are
//   processed one after the other, so the second reads the file once the first has replaced it.
// - Pages that the queue holds are known before the pages started ahead of them finish: a page's
//   links are queued behind everything queued already, so starting the next queued pages early
//   changes neither the order nor the set of pages that the crawl meets.
#include <algorithm>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "headwriter/generator.h"
#include "headwriter/meta_changes.h"
#include "headwriter/meta_tags.h"
#include "runtime/files.h"
#include "runtime/head_metas.h"
#include "runtime/page_encoding.h"
#include "runtime/platform.h"
#include "sitehelpers/links.h"
#include "sitehelpers/local_links.h"
#include "sitehelpers/ordered_work.h"
#include "sitehelpers/page_header.h"
#include "sitehelpers/paths.h"
#include "sitehelpers/progress_line.h"
#include "sitehelpers/standard_options.h"

void Generator::crawl() {
  const unsigned workers = OrderedWork<ProcessedPage>::workersForThisMachine();
  OrderedWork<ProcessedPage> work(workers);
  // Pages are started well ahead, eight for each thread that works on them (the workers and this
  // one), so that a worker finds the next page ready while this thread finishes pages, and this
  // thread seldom has to sleep until a page is done (two for each ran measurably slower).
  const size_t most_started = 8 * (workers + 1);
  // A page in work holds about twice its size. Pages are started together only while they hold
  // no more than this together, so a big page is worked on alone and the run needs no more than
  // about twice the largest page, however many cores there are.
  const int64_t most_bytes_together = int64_t{8} << 20;
  struct Started {
    text identity;  // of the page's file (see file_identity); empty for a name that is no page
    int64_t size = 0;
    bool page = false;  // of a page type, which the progress line counts
  };
  std::deque<Started> started;  // in queue order
  int64_t started_bytes = 0;
  ProgressLine progress(output_);
  // The progress line counts pages, not the style sheets, images and other names that links lead
  // to: the pages started and not finished, and those of page_queue_ (queued_pages_).
  int64_t started_pages = 0;
  // After an interrupt, or once standard output is lost, no page is begun; those begun end, and
  // the crawl stops.
  const auto more_to_begin = [this] { return !page_queue_.empty() && !runMustStop(); };
  while (more_to_begin() || !work.empty()) {
    while (work.size() < most_started && more_to_begin()) {
      const QueuedPage queued = page_queue_.front();
      Started page;
      page.page = isPageType(queued.name, generatorPageTypes(), true);
      if (page.page && !queued.outside)
        page.identity = file_identity(resolver_.pathOf(queued.name).chars(), &page.size);
      if (!page.identity.is_empty() &&
          std::any_of(started.begin(), started.end(),
                      [&](const Started& other) { return other.identity == page.identity; }))
        break;  // the same file is being processed: this page waits until it is replaced
      if (!work.empty() && started_bytes + page.size > most_bytes_together) break;
      page_queue_.pop_front();
      started_bytes += page.size;
      queued_pages_ -= page.page;
      started_pages += page.page;
      started.push_back(page);
      work.start([this, queued](ProcessedPage& page) {
        processPage(queued.name, queued.depth, queued.outside, page);
      });
    }
    const ProcessedPage page = work.takeOldest();
    started_bytes -= started.front().size;
    started_pages -= started.front().page;
    started.pop_front();
    progress.update(page_count_, queued_pages_ + started_pages, page.name.lower());
    finishPage(page);
  }
}

void Generator::finishPage(const ProcessedPage& page) {
  output_.print(text("-").repeat(10) + " processing " + page.name.lower());
  const array& lines = page.output.logLines();
  for (int32_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines.value_at(i).as_text().view();
    // A kept line ends with its line feed, which print adds again.
    output_.print(text(line.substr(0, line.size() - 1)));
  }
  if (page.processed) parsed_pages_.push(page.name.lower().trim());
  page_count_ += page.processed;
  if (!page.problem.is_empty()) failures_ = true;
  if (settings_.mode != RunMode::write) reportChange(page);
  followLinks(page.links, page.links_depth);
}

void Generator::reportChange(const ProcessedPage& page) {
  // The line that says why, which a run would print.
  if (!page.problem.is_empty()) writeShown(stderr, ("Take note: " + page.problem + "\n").view());
  changes_ = changes_ || page.change.changed;
  printPageChange(page.change, settings_.mode);
}

void Generator::processPage(const text& page_name, int32_t depth, bool outside,
                            ProcessedPage& result) const {
  result.name = page_name;
  result.output.setLogSwitch(true);
  Output& output = result.output;
  if (!isPageType(page_name, generatorPageTypes(), true)) return;
  if (outside) {
    output.print(outsideLine(page_name.lower()));
    return;
  }
  // The name as the page or the user wrote it opens the file (see rewritePage); reports show the
  // name in lower case. The page is read once; its bytes serve the head reader, the merge and the
  // link scan. Its date comes with its bytes, without a message of its own: a page that cannot
  // be read is already named once, by the line that says it is not rewritten.
  const text full_path = resolver_.pathOf(page_name);
  const text shown = shown_path(full_path.lower());
  std::optional<head_reading> head;
  const auto build = [&](const PageText& read) {
    head = read_head(read.bytes, page_encoding_of(read.bytes));
    printPageHeader(output, shown, settings_.display ? &head->metas : nullptr, "Before:");
    result.processed = 1;
    MetaPage meta_page(full_path, read.bytes, *head, read.modified, settings_, output);
    return meta_page.buildMetas(settings_.display, read.why_not);
  };
  PageRewrite page = rewritePage(full_path, shown, page_step_, build);
  if (page.outcome == PageOutcome::missing) {
    output.print("Take note: " + page_name.lower() + " not found");
    return;
  }
  if (page.failed()) {
    output.print("Take note: " + page.problem);
    result.problem = page.problem;
  }
  if (page.change.changed && settings_.mode != RunMode::write) {
    result.change = std::move(page.change);
    const bool cards = !settings_.publishing.site_url.is_empty();
    if (options_.verbose)
      result.change.details =
          metaChangeLines(reviewedMetas(page.bytes, cards), reviewedMetas(page.new_bytes, cards));
  }
  if (depth <= 0) return;
  // The links are those of the page as the file now holds it: the bytes written, or the bytes
  // read when the page was not written. Only one of the two is kept for the link scan.
  const std::string on_disk = std::move(page.onDisk());
  page = PageRewrite();
  result.links = localLinks(page_name, on_disk);
  result.links_depth = depth - 1;
}

std::vector<Generator::FoundLink> Generator::localLinks(const text& page_name,
                                                        const std::string& page) const {
  std::vector<FoundLink> links;
  resolver_.forEachLink(page_name, page, [&](const PageLink& link) {
    if (!link.external && !link.name.is_empty()) links.push_back(linkTo(link));
  });
  return links;
}

void Generator::followLinks(const std::vector<FoundLink>& links, int32_t depth) {
  for (const FoundLink& link : links) {
    const Visit visit = visited_.visit(link.compared, link.name, link.page);
    if (visit != Visit::met) enqueue(link, depth, visit == Visit::outside);
  }
}

Generator::FoundLink Generator::linkTo(const PageLink& link) const {
  return {link.name, link.compared, isPageType(link.name, generatorPageTypes(), true)};
}

void Generator::enqueue(const FoundLink& link, int32_t depth, bool outside) {
  queued_pages_ += link.page;
  page_queue_.push_back({link.name, depth, outside});
}
