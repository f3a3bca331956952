// MetaPage: the work on one processed page, step by step. It works out the page's description
// and keywords (description.h, keywords.h), merges them with the page's meta tags and the
// configured defaults and settles them (meta_tags.h), prints the result, and rewrites the page
// (rewriteMetas), which it then writes: the page file is replaced atomically.
#pragma once

#include <cassert>
#include <string>
#include <string_view>
#include <utility>

#include "headwriter/meta_tags.h"
#include "headwriter/publishing.h"
#include "headwriter/stop_words.h"
#include "runtime/array.h"
#include "runtime/head_metas.h"
#include "runtime/text.h"
#include "sitehelpers/output.h"
#include "sitehelpers/settings.h"

class page_lock;  // a page held from its reading to its replacing (files.h)

// What a run does with the pages it works out: rewrite them, or only tell which it would change
// (--check) or how (--diff), writing nothing.
enum class RunMode { write, check, diff };

// The run-wide values that the page processing reads.
struct GeneratorSettings {
  bool display = true;  // print the "Before:" and "Now:" blocks
  bool force = false;   // replace existing metas by generated or configured values
  bool view = false;    // print the "Now:" block, write nothing
  RunMode mode = RunMode::write;
  MetaDefaults defaults;
  StopWords stop_words;
  PublishingSettings publishing;
  StopWordsByLanguage page_stop_words;  // in the summary mode, for the pages that name theirs
  // The start page's folder as the command line gives it, which begins every page's path, and,
  // with a site's address, the address of that folder ("https://example.org/docs/").
  text start_directory;
  std::string start_url;
};

class MetaPage {
 public:
  // `path` is the page file's name on the disk, `shown_path` the name its messages print.
  // `bytes` are the page file's bytes, `head` their head as read_head reads it; `page_time` is
  // the file's modification time as it was read (0 when it could not be read).
  // REQUIRES: `bytes` and `head` outlive the page object (it keeps a view of them).
  MetaPage(const text& path, const text& shown_path, std::string_view bytes,
           const head_reading& head, int64_t page_time, const GeneratorSettings& settings,
           Output& output);

  // Merges the page's metas, prints the "Now:" block when `display` or the view switch is on,
  // and rewrites the page unless the view switch is on. `refusal` is empty when the bytes are the
  // file as it was and hold no NUL byte; otherwise, and when a quote left open in the head runs
  // past its end, the page is left untouched and a line saying so, with the reason, is printed.
  // With a held `lock` (readPageForRewrite), the page is replaced through it, only while it is
  // still the file that was read; else by its path.
  void buildMetas(bool display, const text& refusal, page_lock* lock = nullptr);

  // Whether the page should have been written and could not be.
  bool notWritten() const { return not_written_; }
  // Whether buildMetas wrote the page.
  bool written() const { return written_; }
  // Whether a run that writes would change the page (known after buildMetas in every mode but a
  // view that writes).
  bool wouldChange() const { return would_change_; }
  // The bytes that a run would write (or wrote), when they differ from the page's.
  const std::string& newBytes() const { return output_bytes_; }
  // The bytes that buildMetas wrote, handed over: what the file now holds.
  // REQUIRES: written().
  std::string takeWrittenBytes() {
    assert(written());
    return std::move(output_bytes_);
  }

 private:
  // The merged and settled metas of the page.
  MergedHead newMetas() const;
  // Adds to `merged` the page's cards, of its `title` and `type` (see pageType), and its
  // canonical link, from its address in the site.
  void addCardsTo(MergedHead& merged, const text& title, const text& type) const;
  // The "Now:" block: an empty line, "Now:", and "NAME : value" for each merged meta whose name
  // and value are neither empty nor "false", then "CANONICAL LINK : address" when it has one.
  void printNow(const MergedHead& merged);
  // Replaces the page file with output_bytes_, or says why it could not.
  void writePage(page_lock* lock);

  std::string_view bytes_;    // the page as read
  const head_reading& head_;  // its head
  std::string output_bytes_;  // the page as rewritten
  text path_;
  text shown_path_;
  int64_t page_time_;
  const GeneratorSettings& settings_;
  Output& output_;
  bool written_ = false;
  bool not_written_ = false;
  bool would_change_ = false;
};
