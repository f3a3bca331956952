#include "linkpager/linkpager.h"

#include <cstdint>
#include <string>

#include "linkpager/dirlist.h"
#include "runtime/files.h"
#include "sitehelpers/page_file.h"
#include "sitehelpers/paths.h"
#include "sitehelpers/project.h"
#include "sitehelpers/standard_options.h"

namespace {

// A path as it can stand between the double quotes of an href, on one line, for a browser: a link
// has "/" between its parts, also where the path has the "\" of a Windows folder; a double quote in
// a file name would end the attribute and a line break would split the link line, so they are
// written as character references, which a browser reads back as the same characters. (A meta
// content, read back by the head reader, is written otherwise.)
text hrefForBrowser(const text& path) {
  const std::string link = with_separators(path.view(), '/');
  if (link.find_first_of("\"\r\n") == std::string::npos) return text(link);
  std::string result;
  for (char c : link) {
    if (c == '"')
      result += "&quot;";
    else if (c == '\n')
      result += "&#10;";
    else if (c == '\r')
      result += "&#13;";
    else
      result += c;
  }
  return text(result);
}

}  // namespace

void printLinkpagerUsage(std::FILE* to) {
  const text title = text(kLinkpagerTitle) + " - " + kWebAddress;
  printUsageLines(
      to, {"", title.view(), "Building a page of links, from html pages in a directory,",
           "that you can edit to control which pages to reference.",
           "usage:    linkpager directory listname", "example:  linkpager c:\\site sitelist.htm"});
}

bool scanDirectory(const text& directory, LinkList& list, Output& output) {
  // Allocated from the collector, where there is one.
  DirList* dir = new DirList;
  if (!dir->open(directory)) {
    delete dir;
    return false;
  }
  dir->rewind();
  for (text name = dir->next(); !name.is_empty(); name = dir->next()) {
    if (name.str() == "." || name.str() == "..") continue;
    const text extension = dir->splitExtension(name).get(1).to_text().lower();
    if (extension.is_empty() || !reportPageTypes().contains(extension)) continue;
    const text path = dir->joinPath(directory, name);
    if (file_kind(path.chars()).str() == "dir") continue;
    output.print(shown_path(path));
    list.count += 1;
    list.lines.push("<a href=\"" + hrefForBrowser(path) + "\">\n");
  }
  const bool listed = !dir->unreadable();
  dir->close();
  delete dir;
  return listed;
}

ExitStatus runLinkpager(const std::vector<text>& args) {
  if (holdsDashArgument(args)) {
    printLinkpagerUsage();
    return kExitUsage;
  }
  if (args.empty() || args.size() > 2) {
    printLinkpagerUsage();
    return kExitDone;
  }
  const text directory = args.size() == 2 ? args[0] : current_dir();
  const text list_name = args.back();
  Output output{text()};
  LinkList list;
  // A folder that cannot be listed leaves the list file as it was.
  if (!scanDirectory(directory, list, output)) {
    output.print(shown_path(directory) + " cannot be listed");
    return kExitFailed;
  }
  write_failure failure;
  const bool written = list.lines.save_text(list_name.chars(), &failure);
  if (!written) output.print(notWrittenLine(shown_path(list_name), failure));
  output.print(text(static_cast<int32_t>(list.count)) + " files found");
  return written ? kExitDone : kExitFailed;
}
