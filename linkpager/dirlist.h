// Path and DirList: the name operations and the directory listing that the link-list maker scans
// a directory with.
//
// Path carries the path operations of the site helpers and no data. DirList is one directory
// listing; built with the collector it is allocated from the garbage collector (new DirList) and
// derives from the collector's finalizable base, so a listing still open when its DirList is
// collected is closed then (see collector.h). Nothing here reads or writes a file.
#pragma once

#include "linkpager/collector.h"
#include "runtime/array.h"
#include "runtime/dyn.h"
#include "runtime/text.h"

class Path {
 public:
  // [base, extension], split at the last ".".
  array splitExtension(const text& name) const;
  // directory + "/" + name, without doubling a "/" (backslashes are not looked at).
  text joinPath(const text& directory, const text& name) const;
};

class DirList : public Path, public Collected {
 public:
  DirList() = default;
  DirList(const DirList&) = delete;
  DirList& operator=(const DirList&) = delete;
  ~DirList() override;

  // Opens the listing of `path`; false when it is not a directory: there is then no handle and
  // the listing is empty.
  bool open(const text& path);
  // Starts the listing over.
  void rewind();
  // The next entry name (a bare name), or the empty text at the end or without a handle.
  text next();
  // Whether the listing ended because the directory could not be read.
  bool unreadable() const;
  // Ends the listing; "Unable to close directory" on standard output when there is no handle or
  // the system fails to close it.
  void close();

  const text& path() const { return path_; }

 private:
  dyn handle_;  // the handle of dir_open; nil once closed
  text path_;
};
