#include "linkpager.h"

#include <cstdint>

#include "dirlist.h"
#include "files.h"
#include "paths.h"

void printLinkpagerUsage(Output& output) {
  output.print("");
  output.print("Linkpager - http://headwriter.example.org/");
  output.print("Building a page of links, from html pages in a directory,");
  output.print("that you can edit to control which pages to reference.");
  output.print("usage:    linkpager directory listname");
  output.print("example:  linkpager c:\\site sitelist.htm");
}

void scanDirectory(const text& directory, LinkList& list, Output& output) {
  // Allocated from the collector, which reclaims it once the scan has let it go.
  DirList* dir = new DirList;
  dir->open(directory);
  dir->rewind();
  for (text name = dir->next(); !name.is_empty(); name = dir->next()) {
    if (name.str() == "." || name.str() == "..") continue;
    const text extension = dir->splitExtension(name).get(1).to_text().lower();
    if (extension.is_empty() || !reportPageTypes().contains(extension)) continue;
    const text path = dir->joinPath(directory, name);
    if (file_kind(path.chars()).str() == "dir") continue;
    output.print(path);
    list.count += 1;
    list.lines.push("<a href=\"" + path + "\">\n");
  }
  dir->close();
}

int runLinkpager(const std::vector<text>& args) {
  Output output{text()};
  if (args.empty() || args.size() > 2) {
    printLinkpagerUsage(output);
    return 0;
  }
  const text directory = args.size() == 2 ? args[0] : current_dir();
  const text list_name = args.back();
  LinkList list;
  scanDirectory(directory, list, output);
  const bool written = list.lines.save(list_name.chars());
  if (!written) output.print(list_name + " not written");
  output.print(text(static_cast<int32_t>(list.count)) + " files found");
  return written ? 0 : kLinkpagerWriteFailed;
}
