#include "sitehelpers/unified_diff.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

constexpr size_t kContext = 3;

// The start of the line after the one that begins at `from` in `s`.
size_t nextLine(std::string_view s, size_t from) {
  const size_t newline = s.find('\n', from);
  return newline == std::string_view::npos ? s.size() : newline + 1;
}

// The start of the line of `s` that ends at `end` (just after its line feed, or at the end of
// `s`), a line not beginning before `floor`. REQUIRES: floor < end, and floor starts a line.
size_t lineStart(std::string_view s, size_t end, size_t floor) {
  if (end - floor < 2) return floor;
  const size_t newline = s.rfind('\n', end - 2);
  return newline == std::string_view::npos || newline < floor ? floor : newline + 1;
}

// The lines of a part of a file, each with its line feed (the last one may have none), kept as
// their offsets: four bytes a line, whatever the line holds.
class Lines {
 public:
  explicit Lines(std::string_view part) : part_(part) {
    assert(part.size() < std::numeric_limits<uint32_t>::max());
    for (size_t from = 0; from < part.size(); from = nextLine(part, from))
      starts_.push_back(static_cast<uint32_t>(from));
    starts_.push_back(static_cast<uint32_t>(part.size()));
  }
  int64_t size() const { return static_cast<int64_t>(starts_.size()) - 1; }
  std::string_view operator[](int64_t i) const {
    const size_t at = static_cast<size_t>(i);
    return part_.substr(starts_[at], starts_[at + 1] - starts_[at]);
  }

 private:
  std::string_view part_;
  std::vector<uint32_t> starts_;
};

// The x that paths have reached on a range of diagonals k = x - y.
class Row {
 public:
  Row(int64_t first, int64_t last) : first_(first), x_(static_cast<size_t>(last - first + 1)) {}
  int32_t& operator[](int64_t k) { return x_[static_cast<size_t>(k - first_)]; }
  int32_t operator[](int64_t k) const { return x_[static_cast<size_t>(k - first_)]; }
  int64_t first() const { return first_; }
  int64_t last() const { return first_ + static_cast<int64_t>(x_.size()) - 1; }

 private:
  int64_t first_;
  std::vector<int32_t> x_;
};

enum class Op : uint8_t { keep, remove, add };

// The shortest edit script from lines a[from, from + n) to b[from, from + m), by Myers' greedy
// search: after d edits, the path on each diagonal k comes from diagonal k + 1 (a line added) or
// k - 1 (a line removed), whichever reached further (the line removed when they reached as far),
// and then follows the lines that are equal. The script is the path that first reaches the end,
// traced back through the rows of every d.
//
// Keeping the rows of every d would take space of the square of the edits. Instead the rows are
// computed again: a pass from the row of d = lo to hi (over the diagonals from which the path at
// hi can come) carries, for each diagonal, the diagonal its path took at the middle d, which
// splits the trace in two halves that are traced alike. The space is linear, the time about twice
// that of one search, and the script the one the rows of every d would give.
class EditScript {
 public:
  EditScript(const Lines& a, const Lines& b, int64_t from, int64_t n, int64_t m)
      : a_(a), b_(b), from_(from), n_(n), m_(m) {}

  // The edits, in order.
  std::vector<Op> edits() {
    const int64_t d_end = editCount();
    diagonal_.assign(static_cast<size_t>(d_end + 1), 0);
    reached_.assign(static_cast<size_t>(d_end + 1), 0);
    Row start(0, 0);
    start[0] = slide(0, 0);
    reached_[0] = start[0];
    diagonal_[static_cast<size_t>(d_end)] = n_ - m_;
    reached_[static_cast<size_t>(d_end)] = static_cast<int32_t>(n_);
    if (d_end > 0) trace(0, d_end, start, n_ - m_);

    std::vector<Op> ops(static_cast<size_t>(reached_[0]), Op::keep);
    for (size_t d = 1; d <= static_cast<size_t>(d_end); ++d) {
      const bool added = diagonal_[d] == diagonal_[d - 1] - 1;
      ops.push_back(added ? Op::add : Op::remove);
      const int64_t x = reached_[d - 1] + (added ? 0 : 1);
      ops.insert(ops.end(), static_cast<size_t>(reached_[d] - x), Op::keep);
    }
    return ops;
  }

 private:
  // The end of the run of equal lines from (x, x - k).
  int32_t slide(int64_t x, int64_t k) const {
    int64_t y = x - k;
    while (x < n_ && y < m_ && a_[from_ + x] == b_[from_ + y]) ++x, ++y;
    return static_cast<int32_t>(x);
  }

  // Whether the path on diagonal k after d edits comes from diagonal k + 1; `row` holds the x
  // reached after d - 1 edits on the diagonals next to k.
  static bool fromAbove(const Row& row, int64_t d, int64_t k) {
    return k == -d || (k != d && row[k - 1] < row[k + 1]);
  }

  // The path on diagonal k after d edits: its x, after the lines that are equal.
  int32_t step(const Row& row, int64_t d, int64_t k) const {
    return slide(fromAbove(row, d, k) ? row[k + 1] : row[k - 1] + 1, k);
  }

  // The number of edits of the shortest script: the d at which a path first reaches the end.
  int64_t editCount() const {
    Row row(-1, 1);
    for (int64_t d = 0;; ++d) {
      if (d + 1 > row.last()) row = wider(row, 2 * (d + 1));
      for (int64_t k = -d; k <= d; k += 2) {
        row[k] = step(row, d, k);
        if (row[k] >= n_ && row[k] - k >= m_) return d;
      }
    }
  }

  static Row wider(const Row& row, int64_t reach) {
    Row more(-reach, reach);
    for (int64_t k = row.first(); k <= row.last(); ++k) more[k] = row[k];
    return more;
  }

  // Fills diagonal_ and reached_ for every d in [lo, hi), the path being on diagonal k_hi after
  // hi edits. `at_lo` holds the x reached after lo edits, at least on the diagonals from which
  // (hi, k_hi) can be reached. REQUIRES: lo < hi.
  void trace(int64_t lo, int64_t hi, const Row& at_lo, int64_t k_hi) {
    if (hi - lo == 1) {
      const int64_t k = fromAbove(at_lo, hi, k_hi) ? k_hi + 1 : k_hi - 1;
      diagonal_[static_cast<size_t>(lo)] = k;
      reached_[static_cast<size_t>(lo)] = at_lo[k];
      return;
    }
    const int64_t mid = lo + (hi - lo) / 2;
    // After d edits only the diagonals within hi - d of k_hi lead to (hi, k_hi).
    const auto lowest = [&](int64_t d) { return std::max(-d, k_hi - (hi - d)); };
    const auto highest = [&](int64_t d) { return std::min(d, k_hi + (hi - d)); };
    const int64_t first = std::max(-hi, k_hi - (hi - lo)), last = std::min(hi, k_hi + (hi - lo));
    Row row(first, last);
    for (int64_t k = lowest(lo); k <= highest(lo); k += 2) row[k] = at_lo[k];
    Row at_mid(lowest(mid), highest(mid));
    Row mid_diagonal(first, last);  // for each diagonal, the diagonal its path took at mid
    for (int64_t d = lo + 1; d < hi; ++d) {
      for (int64_t k = lowest(d); k <= highest(d); k += 2) {
        if (d > mid) mid_diagonal[k] = mid_diagonal[fromAbove(row, d, k) ? k + 1 : k - 1];
        row[k] = step(row, d, k);
        if (d == mid) {
          mid_diagonal[k] = static_cast<int32_t>(k);
          at_mid[k] = row[k];
        }
      }
    }
    const int64_t before_hi = fromAbove(row, hi, k_hi) ? k_hi + 1 : k_hi - 1;
    const int64_t k_mid = mid_diagonal[before_hi];
    trace(mid, hi, at_mid, k_hi);
    trace(lo, mid, at_lo, k_mid);
  }

  const Lines& a_;
  const Lines& b_;
  int64_t from_, n_, m_;
  std::vector<int64_t> diagonal_;  // by d: the diagonal the path is on after d edits
  std::vector<int32_t> reached_;   // by d: the x it reaches there
};

// "start,count" of a hunk's range as diff prints it: the count left out when it is 1, and the
// line before the range as its start when it is empty.
std::string range(size_t start, size_t count) {
  if (count == 1) return std::to_string(start + 1);
  return std::to_string(count == 0 ? start : start + 1) + "," + std::to_string(count);
}

// The line "--- a/PATH" (or "+++ b/PATH") of a diff's header.
std::string headerLine(std::string_view mark, std::string_view side, std::string_view path) {
  const std::string name = quotedName(std::string(side) + std::string(path));
  const bool blank = name.find(' ') != std::string::npos;
  return std::string(mark) + name + (blank ? "\t\n" : "\n");
}

void appendLine(std::string& out, char mark, std::string_view line) {
  out += mark;
  out += line;
  if (!line.ends_with('\n')) out += "\n\\ No newline at end of file\n";
}

}  // namespace

std::string unifiedDiff(std::string_view path, std::string_view before, std::string_view after) {
  if (before == after) return std::string();
  // The lines that both begin with and end with are found on the bytes, without a table of lines,
  // so that a big file with a small change costs no more than its bytes.
  size_t head = 0, head_end = 0;
  for (;;) {
    const size_t next = nextLine(before, head_end);
    if (head_end == before.size() || next != nextLine(after, head_end) ||
        before.substr(head_end, next - head_end) != after.substr(head_end, next - head_end))
      break;
    ++head, head_end = next;
  }
  size_t tail = 0, tail_before = before.size(), tail_after = after.size();
  while (tail_before > head_end && tail_after > head_end) {
    const size_t a = lineStart(before, tail_before, head_end);
    const size_t b = lineStart(after, tail_after, head_end);
    if (before.substr(a, tail_before - a) != after.substr(b, tail_after - b)) break;
    ++tail, tail_before = a, tail_after = b;
  }
  // Only the changed lines and the context around them are split into lines.
  const size_t lead = std::min(kContext, head), trail = std::min(kContext, tail);
  size_t from = head_end;
  for (size_t i = 0; i < lead; ++i) from = lineStart(before, from, 0);
  size_t to_before = tail_before, to_after = tail_after;
  for (size_t i = 0; i < trail; ++i)
    to_before = nextLine(before, to_before), to_after = nextLine(after, to_after);
  const Lines a(before.substr(from, to_before - from));
  const Lines b(after.substr(from, to_after - from));
  const auto kept = static_cast<int64_t>(lead);
  std::vector<Op> script(lead, Op::keep);
  const std::vector<Op> middle =
      EditScript(a, b, kept, a.size() - kept - static_cast<int64_t>(trail),
                 b.size() - kept - static_cast<int64_t>(trail))
          .edits();
  script.insert(script.end(), middle.begin(), middle.end());
  script.insert(script.end(), trail, Op::keep);

  std::string out = headerLine("--- ", "a/", path) + headerLine("+++ ", "b/", path);
  size_t i = 0;
  // The lines of each side before script[i], counted from the first line of `a` and `b`, which
  // is line `first_line` of the file.
  const size_t first_line = head - lead;
  size_t old_line = 0, new_line = 0;
  while (i < script.size()) {
    // The next change, and the hunk around it: context before, then changes whose gaps of kept
    // lines are short enough to share their context, then context after.
    size_t first = i;
    while (first < script.size() && script[first] == Op::keep) ++first;
    if (first == script.size()) break;
    const size_t start = first - std::min(kContext, first - i);
    old_line += start - i;
    new_line += start - i;
    size_t end = first;
    for (size_t kept_lines = 0; end < script.size(); ++end) {
      kept_lines = script[end] == Op::keep ? kept_lines + 1 : 0;
      if (kept_lines > 2 * kContext) break;
    }
    // Trailing kept lines beyond the context are left for the next hunk.
    size_t trailing = 0;
    while (end > first && script[end - 1] == Op::keep) --end, ++trailing;
    end += std::min(kContext, trailing);
    size_t old_count = 0, new_count = 0;
    for (size_t j = start; j < end; ++j) {
      old_count += script[j] != Op::add;
      new_count += script[j] != Op::remove;
    }
    out += "@@ -" + range(first_line + old_line, old_count) + " +" +
           range(first_line + new_line, new_count) + " @@\n";
    for (size_t j = start, x = old_line, y = new_line; j < end; ++j) {
      const Op op = script[j];
      appendLine(out,
                 op == Op::keep  ? ' '
                 : op == Op::add ? '+'
                                 : '-',
                 op == Op::add ? b[static_cast<int64_t>(y)] : a[static_cast<int64_t>(x)]);
      x += op != Op::add;
      y += op != Op::remove;
    }
    old_line += old_count;
    new_line += new_count;
    i = end;
  }
  return out;
}

std::string quotedName(std::string_view name) {
  const auto special = [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '"' || c == '\\';
  };
  if (std::none_of(name.begin(), name.end(), special) && !name.ends_with(' '))
    return std::string(name);
  static constexpr std::string_view kLetters = "\a\b\t\n\v\f\r";  // written \a ... \r
  std::string quoted = "\"";
  for (const char c : name) {
    const size_t letter = kLetters.find(c);
    if (letter != std::string_view::npos) {
      quoted += '\\';
      quoted += "abtnvfr"[letter];
    } else if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (special(c)) {
      const auto byte = static_cast<unsigned char>(c);
      quoted += '\\';
      quoted += static_cast<char>('0' + (byte >> 6));
      quoted += static_cast<char>('0' + ((byte >> 3) & 7));
      quoted += static_cast<char>('0' + (byte & 7));
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}
