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
#include <string>
#include <string_view>
#include <unordered_set>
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
#include "sitehelpers/page_file.h"
#include "sitehelpers/page_header.h"
#include "sitehelpers/paths.h"
#include "sitehelpers/progress_line.h"
#include "sitehelpers/standard_options.h"
#include "sitehelpers/unified_diff.h"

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
  if (page.not_written) failures_ = true;
  if (settings_.mode != RunMode::write) reportChange(page);
  followLinks(page.links, page.links_depth);
}

void Generator::reportChange(const ProcessedPage& page) {
  if (page.not_written) {
    // The lines that say why, which a run would print.
    const array& lines = page.output.logLines();
    for (int32_t i = 0; i < lines.size(); ++i)
      if (lines.value_at(i).as_text().view().starts_with("Take note: "))
        writeShown(stderr, lines.value_at(i).as_text().view());
  }
  if (!page.would_change) return;
  changes_ = true;
  if (settings_.mode == RunMode::check) {
    writeShown(stdout, quotedName(page.patch_name.view()) + "\n");
    for (const std::string& line : page.meta_changes) writeShown(stdout, "  " + line + "\n");
  } else {
    writeShown(stdout, page.diff, true);
  }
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
  // The name as the page or the user wrote it opens the file; a page found without regard to
  // letter case is rewritten under the name it has. Reports show the name in lower case.
  const text full_path = resolver_.pathOf(page_name);
  const text disk_path = existing_name(full_path.chars());
  const text shown = shown_path(full_path.lower());
  // The page is read once; its bytes serve the head reader, the merge and the link scan.
  // The page's date comes with its bytes, without a message of its own: a page that cannot be
  // read is already named once, by the line that says it is not rewritten.
  std::string bytes;
  int64_t page_time = 0;
  text refusal;
  // A run that writes holds the page's lock until the page is replaced (below), so that another
  // run of the suite does not replace it in between; one that only shows (-v) takes none, and
  // changes nothing beside the page either.
  page_lock lock;
  const bool writes = settings_.mode == RunMode::write && !settings_.view;
  if (readPageForRewrite(disk_path, bytes, &refusal, &page_time, writes ? &lock : nullptr) ==
      PageRead::missing) {
    output.print("Take note: " + page_name.lower() + " not found");
    return;
  }
  const head_reading head = read_head(bytes, page_encoding_of(bytes));
  printPageHeader(output, shown, settings_.display ? &head.metas : nullptr, "Before:");
  result.processed = 1;

  // The links are those of the page as the file now holds it: the bytes written, or the bytes
  // read when the page was not written. Only one of the two is kept for the link scan.
  std::string on_disk;
  bool written = false;
  {
    MetaPage page(disk_path, shown, bytes, head, page_time, settings_, output);
    page.buildMetas(settings_.display, refusal, &lock);
    result.not_written = page.notWritten();
    written = page.written();
    if (settings_.mode != RunMode::write && page.wouldChange()) {
      result.would_change = true;
      result.patch_name = patchName(disk_path, current_folder_);
      if (settings_.mode == RunMode::diff)
        result.diff = unifiedDiff(result.patch_name.view(), bytes, page.newBytes());
      const bool cards = !settings_.publishing.site_url.is_empty();
      if (options_.verbose)
        result.meta_changes =
            metaChangeLines(reviewedMetas(bytes, cards), reviewedMetas(page.newBytes(), cards));
    }
    if (depth > 0 && written) on_disk = page.takeWrittenBytes();
  }
  if (depth <= 0) return;
  if (written)
    bytes = std::string();
  else
    on_disk = std::move(bytes);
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
