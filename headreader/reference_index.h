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

// A target and the references that lead to it.
struct Finding {
  text target;  // its path from the current folder, followed by "#" and its fragment for a fragment
  Problem problem = Problem::none;
  text found;            // for letter_case: the path under which it exists
  bool pending = false;  // a fragment, not yet looked for
  // The pages whose references lead to it (ignored ones left out), and where the first of those
  // references stands, or, when the index keeps every one, where each stands, in order.
  uint32_t pages = 0;
  std::vector<Spot> spots;
  uint32_t ignored = 0;  // references that an ignore rule left out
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

  // Adds a reference, written `written` by its page, at `spot`, to the finding of the target
  // numbered `target` (by the caller): for `fragment`, a fragment that is pending until settle,
  // when given; else for a problem of the target itself. `shown` and `found` are the finding's
  // target and found when it is new.
  // REQUIRES: every reference of a page is added before those of the next page.
  void add(uint32_t target, const std::string* fragment, Problem problem, const text& shown,
           const text& found, const Spot& spot, std::string_view written);

  // Decides the pending findings once every page is read: those of a target and fragment that
  // `holds` finds are dropped, the others are missing fragments.
  void settle(const std::function<bool(uint32_t target, std::string_view fragment)>& holds);

  // The broken targets that are told, by target name in byte order.
  std::vector<const Finding*> told() const;
  // How many broken targets had all their references ignored.
  uint32_t ignoredTargets() const;

 private:
  const IgnoreRules ignore_;
  const bool every_spot_;
  std::vector<text> pages_;
  // A finding and what the index keeps to make it.
  struct Entry {
    Finding finding;
    uint32_t number = 0;          // the target's number
    std::string fragment;         // as compared, for a fragment
    bool target_ignored = false;  // the target as named matches an ignore rule
    uint32_t last_page = UINT32_MAX;
  };
  // By the target's number, then "#" and the fragment for a fragment.
  std::unordered_map<std::string, Entry> entries_;
};
