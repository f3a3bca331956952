#include "headwriter/stop_words.h"

#include <cassert>

#include "runtime/files.h"
#include "sitehelpers/paths.h"

void StopWords::load(const text& program_name, const text& language) {
  const text suffix =
      language.length() > 1 ? "." + language.trim().lower().slice(0, 2, false) : text(".en");
  file_name_ = joinPath(splitPath(program_name).get(0).to_text(), "small" + suffix);
  const array lines = load_lines(file_name_.chars());
  index_.clear();
  number_words_ = array();
  for (int32_t i = 0; i < lines.size(); ++i) {
    const text word = lines.value_at(i).to_text().trim();
    if (word.is_number())
      number_words_.push(word);
    else
      index_.set(word.view(), 1);
  }
}

bool StopWords::contains(std::string_view word, uint64_t hash) const {
  assert(hash == key_index::hash_of(word));
  // A number form is empty or starts with a digit; only those compare by value.
  if (!word.empty() && (word[0] < '0' || word[0] > '9')) return index_.contains(word, hash);
  const text number(word);
  if (!number.is_number()) return index_.contains(word, hash);
  for (int32_t i = 0; i < number_words_.size(); ++i)
    if (number_words_.value_at(i).as_text() == number) return true;
  return false;
}
