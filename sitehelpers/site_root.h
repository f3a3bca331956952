// A run's site: the folder of its start page and, when the run has one, the site's root, the
// folder that the run keeps to. The root is the folder that --root names, else the one that the
// setting `root` names, else the nearest folder at or above the start page's that holds ".git";
// without one, nothing is kept out.
//
// Inside a root, nothing outside it is followed, read or written: a name whose path, as its "../"
// parts and symbolic links (followed as far as the parts exist) take it, reaches a folder that is
// neither inside the root nor one of the folders above it, or ends outside the root, is outside the
// site. That is told without looking at anything outside, so that no answer about such a name
// depends on what is there. The places of names also tell which names lead to one file.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "runtime/text.h"

// What looking for a site's root came to.
enum class RootSearch { none, found, missing };

// The real path of the site's root, in `root`, for a start page in `start_directory` (as the page
// argument gives it): the folder `named` (by --root or the setting `root`, a leading "~/" taken
// from the home directory) when it is not empty, else the nearest folder at or above the start
// folder that holds ".git". `missing` when the folder named is none; `none` when none holds ".git".
RootSearch findSiteRoot(const text& named, const text& start_directory, text& root);

// The line that tells of a name outside the site, the same in both tools' reports.
text outsideLine(const text& shown_name);
// Why a log or a list is not written where a symbolic link would take it out of the site.
inline constexpr const char* kLeadsOutside = "it leads outside the site";

class Site {
 public:
  Site() = default;
  // `start_directory` as the page argument gives it; `root` the real path of the site's root, or
  // empty for none.
  Site(const text& start_directory, const text& root);

  bool hasRoot() const { return !root_.empty(); }
  // The root relative to the start folder ("../" when it is the start folder's parent), where
  // root-relative links lead: empty for the start folder itself, or without a root.
  const text& rootDirectory() const { return root_directory_; }

  // Where a file is: its real path (symbolic links followed as far as the parts of the path exist,
  // the rest as written), whether that leaves the root, and whether, inside, a file or folder is
  // there (the answer of file_exists, which is never asked of a name outside).
  struct Place {
    std::string real;
    bool outside = false;
    bool exists = false;
    // Some part of the name exists only in other letters (on a system whose names tell letter
    // case apart), which a web server would not find.
    bool other_case = false;
  };
  // The place of the file that `name` names from the start folder (letters as written; a part
  // that does not exist so is found without regard to letter case, as the tools open it).
  // REQUIRES: the start folder exists.
  Place placeOf(const text& name);
  // Whether the file at `path` (from the current folder) stands inside the root by its name, but
  // leads out of it through a symbolic link: a log or a list is never written there.
  bool leadsOutside(const text& path) const;

 private:
  // A path being resolved, one part at a time.
  struct Walk {
    std::string real;  // the path so far: real while `exists`, then as written
    // The same place as the tools name it (the start directory and the parts so far, as found),
    // which the system looks up faster than a long real path; empty while the walk follows the
    // path that a symbolic link holds.
    std::string disk;
    bool exists = true;       // every part so far names an entry
    bool outside = false;     // the walk has left the root
    bool other_case = false;  // a part was found only in other letters
    int links = 0;            // symbolic links followed so far
  };
  struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  // Walks on through the parts of `path` ("/" or "\" between them).
  void walkThrough(Walk& walk, std::string_view path) const;
  // One part: ".", "..", or a name, which a symbolic link replaces by its target's parts.
  void step(Walk& walk, std::string_view part) const;
  // Whether the walk may go to `path` inside a root: a folder inside it or on the way to it.
  bool mayLookAt(std::string_view path) const;
  // The walk to the folder `directory` of the start folder; each folder is walked once.
  const Walk& walkToDirectory(std::string_view directory);

  std::string start_;       // the real path of the start folder
  std::string start_disk_;  // the start folder as the tools name it
  std::string root_;        // the real path of the root; empty for none
  text root_directory_;
  std::unordered_map<std::string, Walk, StringHash, std::equal_to<>>
      directories_;  // by folder name
};
