/*
 * Turns the findings of a link check into lines on standard output and builds the sentence that
 * closes the check. The printing function walks the told findings in order, has one appender per
 * format add a finding to a shared buffer, and writes that buffer before taking the next. The text
 * and annotation forms share the same wording helpers, so they describe a broken target alike,
 * while the JSON form uses the table's key words. Nothing is kept between calls; page names come
 * from the index passed in.
 */
#include "headreader/findings_output.h"

#include <vector>

#include "runtime/files.h"
#include "sitehelpers/json_text.h"
#include "sitehelpers/output.h"

namespace {

// What is wrong with a target: in the words of a finding, and as a JSON key word.
struct ProblemNames {
  Problem problem;
  const char* words;
  const char* key;
};
// The words for letter_case end in a blank because the name found is put right after them. A new
// Problem value needs a row here, or it is reported as missing.
constexpr ProblemNames kProblemNames[] = {
    {Problem::missing, "missing", "missing"},
    {Problem::letter_case, "differs in letter case from ", "letter_case"},
    {Problem::no_index, "folder without index.html", "no_index"},
    {Problem::outside, "outside the site", "outside"},
    {Problem::fragment, "missing fragment", "missing_fragment"},
};

const ProblemNames& namesOf(Problem problem) {
  for (const ProblemNames& names : kProblemNames)
    if (names.problem == problem) return names;
  return kProblemNames[0];  // no finding has none
}

// Only letter_case adds the name found, as in "differs in letter case from img/logo.png"; the
// other problems use their table words unchanged.
std::string problemWords(const Finding& finding) {
  const std::string words = namesOf(finding.problem).words;
  return finding.problem == Problem::letter_case ? words + finding.found.str() : words;
}

std::string pagesWords(uint32_t pages) {
  return "linked from " + std::to_string(pages) + (pages == 1 ? " page" : " pages");
}

// Where a reference stands, as a message shows a page's path (see shown_path).
std::string spotText(const ReferenceIndex& index, const Spot& spot) {
  return shown_path(index.pageName(spot.page)).str() + ":" + std::to_string(spot.at.line) + ":" +
         std::to_string(spot.at.column);
}

// The text of a workflow command's message or, with `property`, of one of its properties: what
// would end it written as percent escapes.
std::string githubEscaped(std::string_view text, bool property) {
  // One pass over the original characters keeps the added percent signs from being escaped again:
  // as a property, "5%,a" becomes "5%25%2Ca".
  std::string escaped;
  for (char c : text) {
    if (c == '%')
      escaped += "%25";
    else if (c == '\r')
      escaped += "%0D";
    else if (c == '\n')
      escaped += "%0A";
    else if (property && c == ':')
      escaped += "%3A";
    else if (property && c == ',')
      escaped += "%2C";
    else
      escaped += c;
  }
  return escaped;
}

// Gives, for example, "b.html: missing, linked from 1 page (first: index.html:3:10)". The short
// form reads the first spot, so a finding must have at least one.
void appendText(std::string& out, const ReferenceIndex& index, const Finding& finding,
                bool every_spot) {
  out += shown_path(finding.target).str() + ": " + problemWords(finding) + ", " +
         pagesWords(finding.pages);
  if (!every_spot) {
    out += " (first: " + spotText(index, finding.spots.front()) + ")\n";
    return;
  }
  out += "\n";
  for (const Spot& spot : finding.spots) out += "  " + spotText(index, spot) + "\n";
}

void appendGithub(std::string& out, const ReferenceIndex& index, const Finding& finding,
                  bool every_spot) {
  // The message is escaped once as a whole and reused for each spot. Its colons and commas may
  // stay, unlike those in the file property below.
  const std::string message = githubEscaped(
      finding.target.str() + ": " + problemWords(finding) + ", " + pagesWords(finding.pages),
      false);
  for (const Spot& spot : finding.spots) {
    out += "::error file=" + githubEscaped(index.pageName(spot.page).view(), true) +
           ",line=" + std::to_string(spot.at.line) + ",col=" + std::to_string(spot.at.column) +
           "::" + message + "\n";
    if (!every_spot) break;
  }
}

// Takes no every_spot, since all references are listed in either case.
void appendJson(std::string& out, const ReferenceIndex& index, const Finding& finding) {
  out += "{\"target\":";
  appendJsonString(out, finding.target.view());
  out += ",\"problem\":\"" + std::string(namesOf(finding.problem).key) + "\"";
  // The "found" member is present only for this problem, so a reader must treat it as optional.
  if (finding.problem == Problem::letter_case) {
    out += ",\"found\":";
    appendJsonString(out, finding.found.view());
  }
  out += ",\"pages\":" + std::to_string(finding.pages) + ",\"references\":[";
  for (size_t i = 0; i < finding.spots.size(); ++i) {
    out += i ? ",{\"page\":" : "{\"page\":";
    appendJsonString(out, index.pageName(finding.spots[i].page).view());
    out += ",\"line\":" + std::to_string(finding.spots[i].at.line) +
           ",\"column\":" + std::to_string(finding.spots[i].at.column) + "}";
  }
  out += "]}\n";
}

}  // namespace

void printFindings(const Findings& findings, const ReferenceIndex& index, FindingsFormat format,
                   bool every_spot) {
  std::string out;
  for (const Finding& finding : findings.told) {
    // Without this, each write would repeat the findings before it.
    out.clear();
    switch (format) {
      case FindingsFormat::text:
        appendText(out, index, finding, every_spot);
        break;
      case FindingsFormat::github:
        appendGithub(out, index, finding, every_spot);
        break;
      case FindingsFormat::json:
        appendJson(out, index, finding);
        break;
    }
    writeShown(stdout, out);
  }
}

std::string summaryLine(const Findings& findings, const ReferenceIndex& index, int64_t unreached) {
  const size_t broken = findings.told.size();
  std::string line = "Checked " + std::to_string(index.pageCount()) +
                     (index.pageCount() == 1 ? " page: " : " pages: ") + std::to_string(broken) +
                     (broken == 1 ? " broken target" : " broken targets");
  if (findings.ignored > 0) line += ", " + std::to_string(findings.ignored) + " ignored";
  // Zero is still told, as "; 0 pages that no link reaches"; only a negative count leaves the
  // clause out, whereas zero ignored targets go unmentioned.
  if (unreached >= 0)
    line += "; " + std::to_string(unreached) + (unreached == 1 ? " page" : " pages") +
            " that no link reaches";
  return line + "\n";
}
