/*
 * Gives the tools their file and folder operations as calls on current_disk() and platform,
 * turning a null path into an empty one or an early failure before either is asked. Reading goes
 * from read_bytes through lines_from_bytes into an array; writing joins an array's values into one
 * string for save_bytes. A page to be rewritten goes through lock_page, read_locked_bytes and
 * save_locked_bytes, in that order, sharing the lock's held_. A directory listing lives in a
 * dir_handle that dir_open allocates, dir_next advances and dir_close deletes.
 */
#include "runtime/files.h"

#include <cstdio>
#include <string>

#include "runtime/platform.h"

array lines_from_bytes(std::string_view bytes) {
  array lines;
  line_reader reader(bytes);
  for (std::string_view line; reader.next(line);) lines.push(text(line));
  return lines;
}

void array::load(const char* path) {
  std::string bytes;
  // The array is assigned only after a complete read, so a failed read keeps the old elements,
  // while an empty file replaces them with none.
  if (read_bytes(path, bytes) != read_result::read) return;
  *this = lines_from_bytes(bytes);
}

namespace {

// The print form of every value, nothing between them: what array::save writes.
std::string printed_values(const std::deque<dyn>& values) {
  std::string bytes;
  for (const dyn& value : values)
    bytes += value.is(kind::text) ? value.as_text().str() : value.printed().str();
  return bytes;
}

}  // namespace

bool array::save(const char* path, write_failure* failure) const {
  return save_bytes(path, printed_values(values_), failure);
}

bool array::save_text(const char* path, write_failure* failure) const {
  // The conversion sees the joined content as a whole, not value by value.
  return save_bytes(path, platform::text_file_bytes(printed_values(values_)), failure);
}

text array::join(const char* separator) const {
  text result;
  for (const dyn& value : values_) {
    if (!value.is(kind::text)) continue;
    // This looks at the result so far, not the position, so leading empty texts bring no
    // separator: "", "x", "", "y" with ", " gives "x, , y".
    if (!result.is_empty()) result += separator;
    result += value.as_text();
  }
  return result;
}

array load_lines(const char* path) {
  array lines;
  lines.load(path);
  return lines;
}

std::string load_bytes(const char* path) {
  std::string bytes;
  // The caller cannot tell a failed read from an empty file here; read_bytes can.
  if (read_bytes(path, bytes) != read_result::read) return std::string();
  return bytes;
}

read_result read_bytes(const char* path, std::string& bytes, int64_t* modified,
                       std::string* why_not) {
  return current_disk().read(path ? path : "", bytes, modified, why_not);
}

bool save_bytes(const char* path, std::string_view bytes, write_failure* failure) {
  return current_disk().write(path ? path : "", bytes, failure);
}

bool lock_page(const char* path, page_lock& lock) {
  // An earlier lock is let go first, so a reused page_lock does not wait for one page while
  // holding another.
  lock.held_.reset();
  return current_disk().lock(path ? path : "", 5, lock.held_);
}

read_result read_locked_bytes(page_lock& lock, std::string& bytes, int64_t* modified,
                              std::string* why_not) {
  // held_ is dereferenced unchecked, and lock_page can return true with nothing held, so callers
  // must test held() as well.
  return current_disk().read_locked(*lock.held_, bytes, modified, why_not);
}

bool save_locked_bytes(page_lock& lock, std::string_view bytes, write_failure* failure) {
  return current_disk().write_locked(*lock.held_, bytes, failure);
}

bool file_exists(const char* path) {
  return path && current_disk().exists(path);
}

text file_kind(const char* path) {
  if (!path || !*path) return text("unknow");
  // Directories are asked about first, so one that could also be opened for reading is not
  // reported as "file".
  if (current_disk().is_directory(path)) return text("dir");
  if (current_disk().can_read(path)) return text("file");
  return text("unknow");
}

int32_t file_time(const char* path) {
  int64_t seconds = 0;
  if (!path || !current_disk().modification_time(path, seconds)) {
    // The tools' own message, printed here by design rather than by the caller.
    platform::write_standard(platform::console_stream::error,
                             "Cannot open " + platform::shown_path(path ? path : "") + "\n");
    return 0;
  }
  return static_cast<int32_t>(seconds);
}

text date_text(const char* /*format*/, int64_t time) {
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  int year = 0;
  int month = 0;
  int day = 0;
  // The month check guards the index into kMonths; the placeholder returned here has the 11
  // characters of a normal date.
  if (!platform::local_date(time, year, month, day) || year < 1000 || month < 1 || month > 12)
    return text("  -   -20  ");
  // The day padded with a space, then the year. A year of this century is written "20" and its
  // last two digits, as the tools always wrote it; any other year (a page kept with its date
  // from 1999, say) is written with its own digits rather than moved into this century.
  char result[32];
  // For 2005, year % 100 is 5, and %02d writes it as "05", which keeps the year at four digits.
  if (year >= 2000 && year <= 2099)
    std::snprintf(result, sizeof result, "%2d-%s-20%02d", day, kMonths[month - 1], year % 100);
  else
    std::snprintf(result, sizeof result, "%2d-%s-%d", day, kMonths[month - 1], year);
  return text(result);
}

bool remove_file(const char* path) {
  return path && current_disk().remove(path);
}

text existing_name(const char* path) {
  return text(current_disk().resolve(path ? path : ""));
}

text file_identity(const char* path, int64_t* size) {
  std::string identity;
  if (size) *size = 0;
  return current_disk().identity(path ? path : "", identity, size) ? text(identity) : text();
}

text real_dir(const char* path) {
  return text(current_disk().real_directory(path ? path : ""));
}

bool keepers_of_file(const char* path, file_keepers& keepers) {
  return platform::keepers_of(path ? path : "", keepers);
}

entry_found find_entry(const char* path) {
  return platform::find_entry(path ? path : "");
}

text program_path(const text& argument_zero) {
  return text(platform::program_path(argument_zero.view()));
}

text current_dir() {
  return text(platform::current_directory());
}

bool is_rooted(const text& name) {
  return platform::is_rooted(name.view());
}

text shown_path(const text& path) {
  return text(platform::shown_path(path.view()));
}

text from_root(const text& name) {
  return is_rooted(name) ? name : text(platform::current_directory()) + "/" + name;
}

text from_home(const text& name) {
  if (!name.view().starts_with("~/")) return name;
  const std::string home = platform::home_directory();
  if (home.empty()) return name;
  // The slice starts at index 1, so the slash of "~/" stays and joins the home directory to the
  // rest.
  return text(home) + name.slice(1, -1, true);
}

text log_file_path(std::string_view program_name, const std::optional<text>& logfile_setting) {
  // Only an absent setting selects the fixed path; an empty one counts as given and comes back
  // empty.
  if (!logfile_setting) return text(platform::fixed_log_path(program_name));
  return from_home(*logfile_setting);
}

dyn dir_open(const char* path) {
  if (!path || !*path || !current_disk().is_directory(path))
    return dyn(static_cast<dir_handle*>(nullptr));
  // Nothing is listed yet: the first dir_next opens the listing, so a refusal shows only there.
  dir_handle* handle = new dir_handle;
  handle->path = text(path);
  return dyn(handle);
}

text dir_next(const dyn& handle) {
  dir_handle* h = handle.is(kind::dir_handle) ? handle.as_dir_handle() : nullptr;
  if (!h || h->position == -1) return text();
  // Position 0 means that no listing is open, both after dir_open and after dir_rewind.
  if (h->position == 0) {
    h->search = current_disk().list(h->path.chars());
    if (!h->search) {
      h->position = -1;
      h->unreadable = true;
      return text();
    }
  }
  std::string name;
  if (!h->search->next(name)) {
    h->search->close();
    h->search.reset();
    // With -1 later calls return at the top, until dir_rewind sets 0 again.
    h->position = -1;
    return text();
  }
  h->position += 1;
  h->current = text(name);
  return h->current;
}

bool dir_unreadable(const dyn& handle) {
  const dir_handle* h = handle.is(kind::dir_handle) ? handle.as_dir_handle() : nullptr;
  return h && h->unreadable;
}

void dir_rewind(const dyn& handle) {
  dir_handle* h = handle.is(kind::dir_handle) ? handle.as_dir_handle() : nullptr;
  if (!h) return;
  if (h->search) h->search->close();
  h->search.reset();
  h->position = 0;
}

bool dir_close(const dyn& handle) {
  dir_handle* h = handle.is(kind::dir_handle) ? handle.as_dir_handle() : nullptr;
  // A handle whose listing never started or has already ended closes successfully; only an open
  // listing can make this fail.
  bool ok = h != nullptr;
  if (h && h->search) ok = h->search->close();
  // The handle is freed even when closing fails, and deleting null does nothing.
  delete h;
  // The tools' message, by design.
  if (!ok)
    platform::write_standard(platform::console_stream::output, "Unable to close directory\n");
  return ok;
}
