#include "headreader/findings_output.h"

#include <vector>

#include "sitehelpers/json_text.h"

namespace {

// What is wrong with the target, in the words of a finding.
std::string problemWords(const Finding& finding) {
  switch (finding.problem) {
    case Problem::missing:
      return "missing";
    case Problem::letter_case:
      return "differs in letter case from " + finding.found.str();
    case Problem::no_index:
      return "folder without index.html";
    case Problem::outside:
      return "outside the site";
    case Problem::fragment:
      return "missing fragment";
    case Problem::none:
      break;
  }
  return std::string();
}

// The problem as a JSON key word.
const char* problemKey(Problem problem) {
  switch (problem) {
    case Problem::missing:
      return "missing";
    case Problem::letter_case:
      return "letter_case";
    case Problem::no_index:
      return "no_index";
    case Problem::outside:
      return "outside";
    case Problem::fragment:
      return "missing_fragment";
    case Problem::none:
      break;
  }
  return "";
}

std::string pagesWords(uint32_t pages) {
  return "linked from " + std::to_string(pages) + (pages == 1 ? " page" : " pages");
}

std::string spotText(const ReferenceIndex& index, const Spot& spot) {
  return index.pageName(spot.page).str() + ":" + std::to_string(spot.at.line) + ":" +
         std::to_string(spot.at.column);
}

// The text of a workflow command's message or, with `property`, of one of its properties: what
// would end it written as percent escapes.
std::string githubEscaped(std::string_view text, bool property) {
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

void appendText(std::string& out, const ReferenceIndex& index, const Finding& finding,
                bool every_spot) {
  out += finding.target.str() + ": " + problemWords(finding) + ", " + pagesWords(finding.pages);
  if (!every_spot) {
    out += " (first: " + spotText(index, finding.spots.front()) + ")\n";
    return;
  }
  out += "\n";
  for (const Spot& spot : finding.spots) out += "  " + spotText(index, spot) + "\n";
}

void appendGithub(std::string& out, const ReferenceIndex& index, const Finding& finding,
                  bool every_spot) {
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

void appendJson(std::string& out, const ReferenceIndex& index, const Finding& finding) {
  out += "{\"target\":";
  appendJsonString(out, finding.target.view());
  out += ",\"problem\":\"" + std::string(problemKey(finding.problem)) + "\"";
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

std::string findingsText(const Findings& findings, const ReferenceIndex& index,
                         FindingsFormat format, bool every_spot) {
  std::string out;
  for (const Finding& finding : findings.told) {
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
  }
  return out;
}

std::string summaryLine(const Findings& findings, const ReferenceIndex& index, int64_t unreached) {
  const size_t broken = findings.told.size();
  std::string line = "Checked " + std::to_string(index.pageCount()) +
                     (index.pageCount() == 1 ? " page: " : " pages: ") + std::to_string(broken) +
                     (broken == 1 ? " broken target" : " broken targets");
  if (findings.ignored > 0) line += ", " + std::to_string(findings.ignored) + " ignored";
  if (unreached >= 0)
    line += "; " + std::to_string(unreached) + (unreached == 1 ? " page" : " pages") +
            " that no link reaches";
  return line + "\n";
}
