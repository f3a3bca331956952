// The names that differ from a file's only in letter case, which every tool that reads pages must
// treat alike on a system that tells the cases apart: a name opens the file exactly as it is
// written when there is one, and otherwise the one file that matches it without regard to case.
// Each tool's black-box tests run their own checks over these cases.
#pragma once

#include <cctype>
#include <string>
#include <vector>

namespace blackbox {

struct LetterCaseName {
  const char* what;
  std::string written;  // the name that a link or a list gives
  std::string opened;   // the file it opens
  std::string other;    // a second file whose name differs only in letter case; empty for none
};

inline const std::vector<LetterCaseName>& letterCaseNames() {
  static const std::vector<LetterCaseName> names = {
      {"two folders, the capital one written", "Site/a.html", "Site/a.html", "site/a.html"},
      {"two folders, the lower-case one written", "site/a.html", "site/a.html", "Site/a.html"},
      {"two pages, the capital one written", "A.html", "A.html", "a.html"},
      {"a name in another case than the file's", "NEWS.HTML", "news.html", ""},
  };
  return names;
}

// The name in lower case, as the tools show and compare names.
inline std::string lowered(std::string name) {
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace blackbox
