// Whether a file's permission bits let a user replace it, as the platform layer on POSIX judges it
// before it writes a file. A pure rule, so that its tests cover root's side and every other
// user's whoever runs them. For the platform layer only.
#pragma once

namespace platform {

// How the user who writes stands to the file.
enum class writer_class { root, owner, group_member, other };

// Root may write anything, so for root a file is read-only when its owner has no write bit, as
// the owner sees it; any other user is judged by the write bit of his class. `mode` is a file's
// st_mode.
inline bool bits_allow_writing(unsigned mode, writer_class writer) {
  switch (writer) {
    case writer_class::root:
    case writer_class::owner:
      return mode & 0200;
    case writer_class::group_member:
      return mode & 0020;
    case writer_class::other:
      return mode & 0002;
  }
  return false;
}

}  // namespace platform
