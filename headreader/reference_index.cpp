#include "headreader/reference_index.h"

#include <algorithm>

uint32_t ReferenceIndex::addPage(const text& shown) {
  pages_.push_back(shown);
  return static_cast<uint32_t>(pages_.size() - 1);
}

void ReferenceIndex::add(uint32_t target, const std::string* fragment, Problem problem,
                         const text& shown, const text& found_name, const Spot& spot,
                         std::string_view written) {
  std::string key = std::to_string(target);
  if (fragment) key += "#" + *fragment;
  const auto [found, added] = entries_.try_emplace(std::move(key));
  Entry& entry = found->second;
  if (added) {
    entry.finding.target = shown;
    entry.finding.problem = problem;
    entry.finding.found = found_name;
    entry.finding.pending = fragment != nullptr;
    entry.number = target;
    if (fragment) entry.fragment = *fragment;
    entry.target_ignored = ignore_.matches(shown.view());
  }
  Finding& finding = entry.finding;
  if (entry.target_ignored || ignore_.matches(written)) {
    ++finding.ignored;
    return;
  }
  if (entry.last_page != spot.page) {
    ++finding.pages;
    entry.last_page = spot.page;
  }
  if (every_spot_ || finding.spots.empty()) finding.spots.push_back(spot);
}

void ReferenceIndex::settle(
    const std::function<bool(uint32_t target, std::string_view fragment)>& holds) {
  for (auto entry = entries_.begin(); entry != entries_.end();) {
    Finding& finding = entry->second.finding;
    if (finding.pending && holds(entry->second.number, entry->second.fragment)) {
      entry = entries_.erase(entry);
      continue;
    }
    finding.pending = false;
    ++entry;
  }
}

std::vector<const Finding*> ReferenceIndex::told() const {
  std::vector<const Finding*> told;
  for (const auto& [key, entry] : entries_)
    if (!entry.finding.pending && entry.finding.pages > 0) told.push_back(&entry.finding);
  std::sort(told.begin(), told.end(),
            [](const Finding* a, const Finding* b) { return a->target.view() < b->target.view(); });
  return told;
}

uint32_t ReferenceIndex::ignoredTargets() const {
  uint32_t ignored = 0;
  for (const auto& [key, entry] : entries_)
    ignored += !entry.finding.pending && entry.finding.pages == 0 && entry.finding.ignored > 0;
  return ignored;
}
