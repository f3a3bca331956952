#include "headwriter/meta_changes.h"

#include "runtime/text.h"

namespace {

constexpr size_t kShownCharacters = 80;

// The content of the meta named `name` in any letter case, or null when there is none.
const text* contentOf(const array& metas, const text& name) {
  const text lowered = name.lower();
  for (int32_t i = 0; i < metas.size(); ++i)
    if (metas.key_at(i).lower().view() == lowered.view()) return &metas.value_at(i).as_text();
  return nullptr;
}

// The value on one line, without the blanks at its ends, cut after kShownCharacters characters
// (a UTF-8 sequence counts once and is never split).
std::string shown(const text* value) {
  if (value == nullptr) return "(none)";
  std::string line;
  size_t characters = 0;
  for (char c : trim_view(value->view())) {
    if (!is_utf8_continuation(c) && ++characters > kShownCharacters) return line + "...";
    line += c == '\n' || c == '\r' || c == '\t' ? ' ' : c;
  }
  return line;
}

}  // namespace

std::vector<std::string> metaChangeLines(const array& before, const array& after) {
  std::vector<std::string> lines;
  const auto compare = [&](const text& name, const text* old_value, const text* new_value) {
    if (old_value && new_value && old_value->view() == new_value->view()) return;
    lines.push_back(name.str() + ": " + shown(old_value) + " -> " + shown(new_value));
  };
  for (int32_t i = 0; i < after.size(); ++i)
    compare(after.key_at(i), contentOf(before, after.key_at(i)), &after.value_at(i).as_text());
  for (int32_t i = 0; i < before.size(); ++i)
    if (!contentOf(after, before.key_at(i)))
      compare(before.key_at(i), &before.value_at(i).as_text(), nullptr);
  return lines;
}
