/*
 * Wraps one directory handle of the runtime, and passes the path operations on to the site
 * helpers.
 */
#include "linkpager/dirlist.h"

#include "runtime/files.h"
#include "sitehelpers/paths.h"

array Path::splitExtension(const text& name) const {
  // The leading :: picks the free function; without it the method would call itself.
  return ::splitExtension(name);
}

text Path::joinPath(const text& directory, const text& name) const {
  return ::joinPath(directory, name);
}

DirList::~DirList() {
  // A listing left open is released quietly; only close() reports a missing handle.
  if (handle_.is(kind::dir_handle) && handle_.as_dir_handle() != nullptr) dir_close(handle_);
}

bool DirList::open(const text& path) {
  path_ = path;
  handle_ = dir_open(path.chars());
  return handle_.as_dir_handle() != nullptr;
}

void DirList::rewind() {
  dir_rewind(handle_);
}

text DirList::next() {
  return dir_next(handle_);
}

bool DirList::unreadable() const {
  return dir_unreadable(handle_);
}

void DirList::close() {
  dir_close(handle_);
  // With the handle dropped, the destructor does not close the listing a second time.
  handle_ = dyn();
}
