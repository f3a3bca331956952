/*
 * Finds, reads and searches the stop-word lists kept as files beside the program. One function
 * builds the file name from the program's folder and the language, so checking a language and
 * loading its list look at the same file. A loaded list is held in two parts, because words are
 * looked up by hash while number forms compare by value.
 */
#include "headwriter/stop_words.h"

#include <algorithm>
#include <cassert>
#include <string>
#include <vector>

#include "runtime/files.h"
#include "sitehelpers/paths.h"

namespace {

// The file of the stop words for `language` beside the program.
text stopWordFile(const text& program_name, const text& language) {
  // "  Deutsch " is trimmed, lowered and cut to "de", which gives "small.de"; "d" has a single
  // character and gives "small.en".
  const text suffix =
      language.length() > 1 ? "." + language.trim().lower().slice(0, 2, false) : text(".en");
  return joinPath(splitPath(program_name).get(0).to_text(), "small" + suffix);
}

// The lists that come with the suite, by their two letters, and the names of their languages in
// lower case ("fran\347ais" as Windows' code page writes it).
struct ShippedList {
  // The names are compared byte for byte, so an accented name needs an entry for each encoding it
  // may arrive in, and one without the accent.
  std::string_view letters;
  std::vector<std::string_view> names;
};
const ShippedList kShippedLists[] = {
    {"en", {"english"}},
    {"fr", {"french", "fran\303\247ais", "fran\347ais", "francais"}},
    {"de", {"german", "deutsch"}},
    {"es", {"spanish", "espa\303\261ol", "espa\361ol", "espanol"}},
    {"it", {"italian", "italiano"}},
};

}  // namespace

text StopWords::languageProblem(const text& program_name, std::string_view language) {
  const text value(language);
  if (!value.truth()) return text();
  const text problem = "no stop-word list for language " + value;
  const std::string lowered = value.trim().lower().str();
  // The length is tested as well as the file, because a single letter such as "f" would otherwise
  // find small.en.
  if (lowered.size() < 2 || !file_exists(stopWordFile(program_name, value).chars())) return problem;
  if (lowered.size() == 2 || lowered[2] == '-' || lowered[2] == '_') return text();
  // "frnech" starts with "fr" but is not among the French names, so it is a problem. Letters that
  // are not in the table leave the loop and are accepted, since their file exists.
  for (const ShippedList& list : kShippedLists) {
    if (!lowered.starts_with(list.letters)) continue;
    const bool named = std::find(list.names.begin(), list.names.end(), lowered) != list.names.end();
    return named ? text() : problem;
  }
  return text();
}

void StopWords::load(const text& program_name, const text& language) {
  file_name_ = stopWordFile(program_name, language);
  const array lines = load_lines(file_name_.chars());
  // Both parts are emptied first, so that loading again replaces the list instead of adding to it.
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
  // A word can start with a digit and still be no number form; load put such a word in the index,
  // so it is looked up there.
  const text number(word);
  if (!number.is_number()) return index_.contains(word, hash);
  for (int32_t i = 0; i < number_words_.size(); ++i)
    if (number_words_.value_at(i).as_text() == number) return true;
  return false;
}

void StopWordsByLanguage::load(const text& program_name) {
  lists_.clear();
  const text folder = splitPath(program_name).get(0).to_text();
  // A program name without a folder, such as "headwriter", means the current directory.
  const dyn listing = dir_open(folder.is_empty() ? "." : folder.chars());
  if (listing.as_dir_handle() == nullptr) return;
  for (text name = dir_next(listing); !name.is_empty(); name = dir_next(listing)) {
    const std::string_view entry = name.view();
    // "small." has six characters, so a length of eight leaves exactly two for the language:
    // "small.fr" passes and "small.html" does not.
    if (entry.size() != 8 || !entry.starts_with("small.")) continue;
    const text letters = text(entry.substr(6)).lower();
    lists_[letters.str()].load(program_name, letters);
  }
  dir_close(listing);
}

// The result refers either to a list held here or to `fallback`, so it must not be used after
// another load or after `fallback` is gone.
const StopWords& StopWordsByLanguage::forLanguage(std::string_view language,
                                                  const StopWords& fallback) const {
  const std::string letters = text(trim_view(language)).lower().slice(0, 2, false).str();
  if (letters.size() < 2) return fallback;
  const auto found = lists_.find(letters);
  return found == lists_.end() ? fallback : found->second;
}
