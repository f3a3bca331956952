/*
 * Makes an editable file of links to the pages in one directory, without descending into its
 * subdirectories. The arguments become options, the scan collects one line for each page, and the
 * lines are saved only after the whole directory has been read.
 */
#include "linkpager/linkpager.h"

#include <cstdint>
#include <string>

#include "linkpager/dirlist.h"
#include "runtime/files.h"
#include "sitehelpers/href.h"
#include "sitehelpers/page_rewrite.h"
#include "sitehelpers/paths.h"
#include "sitehelpers/project.h"
#include "sitehelpers/site_root.h"
#include "sitehelpers/standard_options.h"

void printLinkpagerUsage(std::FILE* to) {
  const text title = text(kLinkpagerTitle) + " - " + kWebAddress;
  printUsageLines(
      to, {"", title.view(), "Building a page of links, from html pages in a directory,",
           "that you can edit to control which pages to reference.",
           "usage:    linkpager directory listname", "example:  linkpager c:\\site sitelist.htm"});
}

// Returns false when the directory cannot be opened or when reading it breaks off. In the second
// case `list` may already hold some of the links, so the caller must not save it.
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
    // The extension is lowered before the lookup, so "PAGE.HTML" is judged as "page.html" is.
    const text extension = dir->splitExtension(name).get(1).to_text().lower();
    if (extension.is_empty() || !reportPageTypes().contains(extension)) continue;
    const text path = dir->joinPath(directory, name);
    // A directory can be named like a page, such as "old.html", and gets no link.
    if (file_kind(path.chars()).str() == "dir") continue;
    output.print(shown_path(path));
    list.count += 1;
    // A link has "/" between its parts, also where the path has the "\\" of a Windows folder.
    list.lines.push("<a href=\"" + text(hrefValue(with_separators(path.view(), '/'))) + "\">\n");
  }
  // This is asked before close, which drops the handle that the answer comes from.
  const bool listed = !dir->unreadable();
  dir->close();
  delete dir;
  return listed;
}

bool parseLinkpagerOptions(const std::vector<text>& args, LinkpagerOptions* options,
                           std::string* err) {
  if (!refuseOptionArguments(args, {}, err)) return false;
  *options = LinkpagerOptions();
  // The first argument is the program's name and is not counted.
  const size_t given = args.size() - 1;
  options->usage = given < 1 || given > 2;
  if (options->usage) return true;
  // With two arguments the directory comes first; a single one is the list name, and the current
  // directory is scanned.
  options->directory = given == 2 ? args[1] : current_dir();
  options->list_name = args.back();
  return true;
}

ExitStatus runLinkpager(const LinkpagerOptions& options) {
  if (options.usage) {
    printLinkpagerUsage();
    return kExitDone;
  }
  Output output{text()};
  LinkList list;
  // A folder that cannot be listed leaves the list file as it was.
  if (!scanDirectory(options.directory, list, output)) {
    output.print(shown_path(options.directory) + " cannot be listed");
    return kExitFailed;
  }
  // The list lands in the site only where its name puts it, never through a link out of it.
  text root;
  findSiteRoot(text(), options.directory, root);
  write_failure failure;
  const bool leads_outside = Site(options.directory, root).leadsOutside(options.list_name);
  if (leads_outside) failure.reason = kLeadsOutside;
  // Nothing is saved when the name leads outside; the reason set above then goes into the same
  // message as a failed save.
  const bool written = !leads_outside && list.lines.save_text(options.list_name.chars(), &failure);
  if (!written) output.print(notWrittenLine(shown_path(options.list_name), failure));
  output.print(text(static_cast<int32_t>(list.count)) + " files found");
  return written ? kExitDone : kExitFailed;
}
