/*
 * Gathers references in a map with one entry per target or target fragment, then empties it into a
 * sorted list. The add calls fill the map, settle decides the pending entries and takeFindings
 * drains it; an entry still pending then is dropped uncounted.
 */
#include "headreader/reference_index.h"

#include <algorithm>
#include <cstring>

namespace {

std::string keyOf(uint32_t target, const std::string* fragment) {
  std::string key(sizeof target, '\0');
  std::memcpy(key.data(), &target, sizeof target);
  // An empty fragment still adds "#", so its five-byte key differs from the target's own four-byte
  // one.
  if (fragment) key += "#" + *fragment;
  return key;
}

uint32_t targetOf(const std::string& key) {
  uint32_t target = 0;
  std::memcpy(&target, key.data(), sizeof target);
  return target;
}

// The fragment of a key: its text after the target's number and the "#".
std::string_view fragmentOf(const std::string& key) {
  // Needs a key with "#": on a bare four-byte key substr(5) throws, so callers test pending or the
  // key's size first.
  return std::string_view(key).substr(sizeof(uint32_t) + 1);
}

}  // namespace

uint32_t ReferenceIndex::addPage(const text& shown) {
  pages_.push_back(shown);
  return static_cast<uint32_t>(pages_.size() - 1);
}

void ReferenceIndex::add(uint32_t target, const std::string* fragment, Problem problem,
                         const Spot& spot, std::string_view written) {
  const auto [found, added] = entries_.try_emplace(keyOf(target, fragment));
  Entry& entry = found->second;
  if (added) {
    entry.problem = problem;
    entry.pending = fragment != nullptr;
  }
  // The entry exists by now, so a target with only ignored references still reaches takeFindings,
  // with kept at 0.
  if (ignore_.matches(written)) {
    ++entry.ignored;
    return;
  }
  // A page's references come together, so comparing with the last page suffices: pages 0, 0, 2
  // count as 2.
  if (entry.last_page != spot.page) {
    ++entry.pages;
    entry.last_page = spot.page;
  }
  if (entry.kept++ == 0)
    entry.first = spot;
  else if (every_spot_)
    entry.others.push_back(spot);
}

void ReferenceIndex::settle(
    const std::function<bool(uint32_t target, std::string_view fragment)>& holds) {
  for (auto entry = entries_.begin(); entry != entries_.end();) {
    if (entry->second.pending && holds(targetOf(entry->first), fragmentOf(entry->first))) {
      entry = entries_.erase(entry);
      continue;
    }
    entry->second.pending = false;
    ++entry;
  }
}

Findings ReferenceIndex::takeFindings(const std::function<TargetName(uint32_t target)>& name_of) {
  Findings findings;
  // Erasing in the loop header frees an entry on continue too, so the entries shrink as the
  // findings grow.
  for (auto at = entries_.begin(); at != entries_.end(); at = entries_.erase(at)) {
    const std::string& key = at->first;
    const Entry& entry = at->second;
    if (entry.pending) continue;
    TargetName name = name_of(targetOf(key));
    if (key.size() > sizeof(uint32_t)) name.shown += "#" + text(fragmentOf(key));
    // A target that a rule names is ignored with every reference to it.
    if (entry.kept == 0 || ignore_.matches(name.shown.view())) {
      ++findings.ignored;
      continue;
    }
    Finding finding{name.shown, entry.problem, name.found, entry.pages, {entry.first}};
    finding.spots.insert(finding.spots.end(), entry.others.begin(), entry.others.end());
    findings.told.push_back(std::move(finding));
  }
  entries_ = {};
  std::sort(findings.told.begin(), findings.told.end(),
            [](const Finding& a, const Finding& b) { return a.target.view() < b.target.view(); });
  return findings;
}
