// MetaPage: the work on one processed page. It computes the description and keywords from the
// page's text, merges them with the page's existing meta tags and the configured defaults
// (mergeMetas), prints the result, and rewrites the page (rewriteMetas): a meta tag already in
// the head is rewritten where it stands, every missing one is inserted just before the line
// holding "</head>", and every other byte is kept. The page file is replaced atomically.
#pragma once

#include <cassert>
#include <string>
#include <string_view>
#include <utility>

#include "headwriter/encoding.h"
#include "headwriter/meta_tags.h"
#include "headwriter/stop_words.h"
#include "headwriter/word_table.h"
#include "runtime/array.h"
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
};

class MetaPage {
 public:
  // `path` is the page file's name on the disk, `shown_path` the name its messages print.
  // `bytes` are the page file's bytes, read line by line as a line_reader gives them;
  // `page_time` is the file's modification time as it was read (0 when it could not be read).
  // REQUIRES: `bytes` outlive the page object (it keeps a view of them).
  MetaPage(const text& path, const text& shown_path, std::string_view bytes, PageEncoding encoding,
           int64_t page_time, const GeneratorSettings& settings, Output& output);

  // Merges `existing_metas` (as the head meta reader gives them), prints the "Now:" block when
  // `display` or the view switch is on, and rewrites the page unless the view switch is on.
  // `refusal` is empty when the bytes are the file as it was and hold no NUL byte; otherwise
  // the page is left untouched and a line saying so, ending with `refusal`, is printed. With a
  // held `lock` (readPageForRewrite), the page is replaced through it, only while it is still the
  // file that was read; else by its path.
  void buildMetas(const array& existing_metas, bool display, const text& refusal,
                  page_lock* lock = nullptr);

  // The description: the first body segment longer than 150 characters, cut, or else the
  // longest segment; trimmed.
  text computeDescription();
  // The heaviest 50 words of existing keywords, description and body, heaviest first, joined
  // with ", "; the existing keywords themselves when they hold ten words or more.
  text computeKeywords(const text& existing_keywords, const text& description);
  void addWeight(std::string_view word, double weight);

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
  // addWeight for a word already trimmed and lowered, whose key_index::hash_of is `hash`;
  // `eligible` when it is known to be one.
  void addLoweredWeight(std::string_view word, uint64_t hash, double weight, bool eligible);
  // Counts one body word, already trimmed and lowered, whose key_index::hash_of is `hash`: adds 1
  // to its non-zero count, or gives an eligible new word the count 1; the first occurrence of a
  // word goes through countNewWord. Inline, since the body scan calls it for every word; defined
  // in meta_page.cpp, the only place that calls it.
  inline void countWord(std::string_view word, uint64_t hash);
  void countNewWord(std::string_view word, uint64_t hash);
  // The "Now:" block: an empty line, "Now:", and "NAME : value" for each merged meta whose name
  // and value are neither empty nor "false".
  void printNow(const array& new_metas);

  std::string_view bytes_;    // the page as read
  std::string output_bytes_;  // the page as rewritten
  text path_;
  text shown_path_;
  text keywords_;
  WordTable weights_;
  WordTable counts_;
  std::string lowered_word_;  // the word being added, trimmed and lowered
  text description_;
  text date_text_;

  PageEncoding encoding_;
  int64_t page_time_;
  const GeneratorSettings& settings_;
  Output& output_;
  bool written_ = false;
  bool not_written_ = false;
  bool would_change_ = false;
};
