// The broken targets that the link check finds, each with the references that lead to it. A
// target is broken for a problem of its own (missing, in other letters, a folder without index
// page, outside the site) or, for a fragment, when the page it names holds no such anchor; that is
// told only once every page is read, so such a target stays pending until then.
//
// A reference that an ignore rule matches, as the page writes it or by its target as the
// findings name it, is counted, not told: a target all of whose references are ignored is an
// ignored target.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "headreader/ignore_rules.h"
#include "headreader/line_column.h"
#include "runtime/text.h"

enum class Problem { none, missing, letter_case, no_index, outside, fragment };

// Where a reference stands: the page that holds it, as ReferenceIndex numbers pages, and the line
// and column of its value there.
struct Spot {
  uint32_t page = 0;
  LineAndColumn at;
};

// A broken target and the references that lead to it.
struct Finding {
  text target;  // its path from the current folder, followed by "#" and its fragment for a fragment
  Problem problem = Problem::none;
  text found;  // for letter_case: the path under which it exists
  // The pages whose references lead to it (ignored ones left out), and where the first of those
  // references stands, or, when the index keeps every one, where each stands, in order.
  uint32_t pages = 0;
  std::vector<Spot> spots;
};

// What the index tells once every page is read.
struct Findings {
  std::vector<Finding> told;  // by target, in byte order
  uint32_t ignored = 0;       // broken targets all of whose references are ignored
};

class ReferenceIndex {
 public:
  // `every_spot`: keep where each reference stands, not only the first.
  ReferenceIndex(IgnoreRules ignore, bool every_spot)
      : ignore_(std::move(ignore)), every_spot_(every_spot) {}

  // Numbers a page read, in the order they are read, under the name the findings show.
  uint32_t addPage(const text& shown);
  const text& pageName(uint32_t page) const { return pages_[page]; }
  uint32_t pageCount() const { return static_cast<uint32_t>(pages_.size()); }

  // Adds a reference, written `written` by its page, at `spot`, to the target numbered `target`
  // (by the caller): for `fragment`, when given, a fragment that is pending until settle; else
  // for `problem`, a problem of the target itself.
  // REQUIRES: every reference of a page is added before those of the next page.
  void add(uint32_t target, const std::string* fragment, Problem problem, const Spot& spot,
           std::string_view written);

  // Decides the pending fragments once every page is read: those of a target that `holds` finds
  // are dropped, the others are missing fragments.
  void settle(const std::function<bool(uint32_t target, std::string_view fragment)>& holds);

  // What a target numbered by the caller is called: its path from the current folder and, for
  // letter_case, the path under which it exists.
  struct TargetName {
    text shown;
    text found;
  };
  // The broken targets, named by `name_of`; the index keeps none of them after (a site may have
  // a million, and this way they are held only once).
  Findings takeFindings(const std::function<TargetName(uint32_t target)>& name_of);

 private:
  // What the index keeps of a target (or of one of its fragments) and its references: for many
  // thousands of fragments that wait for their pages, as little as will do.
  struct Entry {
    Problem problem = Problem::none;
    bool pending = false;
    uint32_t pages = 0;    // of the references kept
    uint32_t kept = 0;     // references that no rule ignores as written
    uint32_t ignored = 0;  // those that one does
    uint32_t last_page = UINT32_MAX;
    Spot first;                // the first reference kept
    std::vector<Spot> others;  // with every_spot, the others kept
  };

  const IgnoreRules ignore_;
  const bool every_spot_;
  std::vector<text> pages_;
  // By the target's number (its four bytes), then "#" and the fragment for a fragment.
  std::unordered_map<std::string, Entry> entries_;
};
