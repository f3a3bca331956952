#include "headreader/check_command.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "headreader/findings_output.h"
#include "headreader/ignore_rules.h"
#include "headreader/site_check.h"
#include "runtime/files.h"
#include "sitehelpers/output.h"
#include "sitehelpers/paths.h"
#include "sitehelpers/settings.h"

namespace {

// Ends a run that cannot check its start: the line on standard error, the status 2.
ExitStatus refused(const text& start, const char* why) {
  writeShown(stderr, (shown_path(start) + " " + why + "\n").view());
  return kExitFailed;
}

// The pages under the folder `folder` (as the tools name it), by their names from it after
// `prefix`: each folder's entries in byte order, a subfolder's pages where its name stands. Hidden
// entries (".git") are left out, and so is a folder reached through a symbolic link, which could
// lead back up the tree.
void collectPages(const text& folder, const text& prefix, std::vector<text>& pages) {
  const dyn listing = dir_open(folder.chars());
  std::vector<text> names;
  for (text name = dir_next(listing); !name.is_empty(); name = dir_next(listing))
    if (name.view()[0] != '.') names.push_back(name);
  dir_close(listing);
  std::sort(names.begin(), names.end(),
            [](const text& a, const text& b) { return a.view() < b.view(); });
  for (const text& name : names) {
    const text path = joinPath(folder, name);
    if (current_disk().is_directory(path.view())) {
      if (find_entry(path.chars()).link_target.empty())
        collectPages(path, prefix + name + "/", pages);
    } else if (isPageType(name, reportPageTypes(), true)) {
      pages.push_back(prefix + name);
    }
  }
}

// The ignore rules of the command line and of the site's own headwriter.ini (found from the start
// folder up to the root, as headwriter finds it).
IgnoreRules ignoreRules(const HeadreaderOptions& options, const text& start_directory,
                        const text& root) {
  IgnoreRules rules;
  for (const text& pattern : options.ignore) rules.add(pattern);
  const text file = siteSettingsFile(start_directory, current_dir(), "headwriter.ini", root);
  if (file.is_empty()) return rules;
  Output silent{text()};
  silent.setSilent(true);
  const array settings =
      readSettingsFile(file, silent, SettingsSeparator::colonOrEquals, SettingsSource::site,
                       {kGeneratorKeys, nullptr, {"ignore"}});
  const dyn& patterns = settings.get("ignore");
  if (patterns.is(kind::array))
    for (int32_t i = 0; i < patterns.as_array().size(); ++i)
      rules.add(patterns.as_array().value_at(i).to_text());
  return rules;
}

}  // namespace

ExitStatus runCheck(const HeadreaderOptions& options, const text& root) {
  const text& start = options.page;
  const bool folder = current_disk().is_directory(start.view());
  // A folder's pages are named from the folder, a page from its own folder.
  text start_directory = splitPath(start).get(0).to_text();
  text start_name = splitPath(start).get(1).to_text();
  if (folder) {
    const bool current = normalizePath(start).view() == ".";
    start_directory = current ? text() : start;
    if (!current && !isSeparator(start.view().back())) start_directory += "/";
    start_name = ".";
  }
  if (!file_exists(start_directory.is_empty() ? "." : start_directory.chars()))
    return refused(start, "not found");
  SiteCheck check(start_directory, root, ignoreRules(options, start_directory, root),
                  options.verbose);
  // Whether a start outside the site is there is never told.
  if (check.placeOf(start_name).outside) return refused(start, "is outside the site");
  if (!file_exists(start.chars())) return refused(start, "not found");
  std::vector<text> starts;
  if (folder)
    collectPages(start_directory.is_empty() ? text(".") : start_directory, text(), starts);
  else if (isPageType(start_name, reportPageTypes(), true))
    starts.push_back(start_name);
  if (starts.empty()) return refused(start, folder ? "holds no page" : "is not a page");

  check.run(starts);
  // A start that is there but cannot be read (no right to, a FIFO) is checked by nothing.
  if (check.index().pageCount() == 0) return refused(start, "could not be read");
  const Findings findings = check.takeFindings();
  printFindings(findings, check.index(), options.findings, options.verbose);
  const int64_t unreached = folder ? int64_t{check.unreachedStarts()} : -1;
  if (!findings.told.empty() || findings.ignored > 0 || unreached > 0) {
    std::fflush(stdout);  // the findings come first where both streams go to one place
    writeShown(stderr, summaryLine(findings, check.index(), unreached));
  }
  return findings.told.empty() ? kExitDone : kExitChanges;
}
