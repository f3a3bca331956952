#include "sitehelpers/unified_diff.h"

#include <algorithm>
#include <vector>

namespace {

constexpr size_t kContext = 3;

// The lines of `s`, each with its line feed (the last one may have none).
std::vector<std::string_view> splitLines(std::string_view s) {
  std::vector<std::string_view> lines;
  for (size_t from = 0; from < s.size();) {
    const size_t newline = s.find('\n', from);
    const size_t end = newline == std::string_view::npos ? s.size() : newline + 1;
    lines.push_back(s.substr(from, end - from));
    from = end;
  }
  return lines;
}

enum class Op { keep, remove, add };

struct Edit {
  Op op;
  std::string_view line;
};

// The shortest edit script from `a` to `b` (Myers' greedy algorithm), over the lines between
// the common start and the common end, which are kept.
std::vector<Edit> editScript(const std::vector<std::string_view>& a,
                             const std::vector<std::string_view>& b) {
  size_t head = 0;
  while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
  size_t tail = 0;
  while (tail < a.size() - head && tail < b.size() - head &&
         a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
    ++tail;
  const int n = static_cast<int>(a.size() - head - tail);
  const int m = static_cast<int>(b.size() - head - tail);
  const auto A = [&](int i) { return a[head + static_cast<size_t>(i)]; };
  const auto B = [&](int j) { return b[head + static_cast<size_t>(j)]; };

  // v[k + offset]: the furthest x on diagonal k after d edits; trace keeps v before each d.
  const int offset = n + m + 1;
  std::vector<int> v(static_cast<size_t>(2 * offset + 1), 0);
  std::vector<std::vector<int>> trace;
  const auto at = [&](std::vector<int>& w, int k) -> int& {
    return w[static_cast<size_t>(k + offset)];
  };
  int d = 0;
  for (;; ++d) {
    trace.push_back(v);
    bool done = false;
    for (int k = -d; k <= d && !done; k += 2) {
      int x =
          (k == -d || (k != d && at(v, k - 1) < at(v, k + 1))) ? at(v, k + 1) : at(v, k - 1) + 1;
      int y = x - k;
      while (x < n && y < m && A(x) == B(y)) ++x, ++y;
      at(v, k) = x;
      done = x >= n && y >= m;
    }
    if (done) break;
  }

  // Back from the end, along the path the trace records.
  std::vector<Edit> middle;
  int x = n, y = m;
  for (; d > 0; --d) {
    std::vector<int>& w = trace[static_cast<size_t>(d)];
    const int k = x - y;
    const int prev_k = (k == -d || (k != d && at(w, k - 1) < at(w, k + 1))) ? k + 1 : k - 1;
    const int prev_x = at(w, prev_k);
    const int prev_y = prev_x - prev_k;
    while (x > prev_x && y > prev_y) middle.push_back({Op::keep, A(--x)}), --y;
    if (x == prev_x)
      middle.push_back({Op::add, B(--y)});
    else
      middle.push_back({Op::remove, A(--x)});
  }
  while (x > 0) middle.push_back({Op::keep, A(--x)}), --y;

  std::vector<Edit> script;
  for (size_t i = 0; i < head; ++i) script.push_back({Op::keep, a[i]});
  script.insert(script.end(), middle.rbegin(), middle.rend());
  for (size_t i = a.size() - tail; i < a.size(); ++i) script.push_back({Op::keep, a[i]});
  return script;
}

// "start,count" of a hunk's range as diff prints it: the count left out when it is 1, and the
// line before the range as its start when it is empty.
std::string range(size_t start, size_t count) {
  if (count == 1) return std::to_string(start + 1);
  return std::to_string(count == 0 ? start : start + 1) + "," + std::to_string(count);
}

void appendLine(std::string& out, char mark, std::string_view line) {
  out += mark;
  out += line;
  if (!line.ends_with('\n')) out += "\n\\ No newline at end of file\n";
}

}  // namespace

std::string unifiedDiff(std::string_view path, std::string_view before, std::string_view after) {
  if (before == after) return std::string();
  const std::vector<Edit> script = editScript(splitLines(before), splitLines(after));
  std::string out = "--- a/" + std::string(path) + "\n+++ b/" + std::string(path) + "\n";
  size_t i = 0;
  size_t old_line = 0, new_line = 0;  // the lines of each side before script[i]
  while (i < script.size()) {
    // The next change, and the hunk around it: context before, then changes whose gaps of kept
    // lines are short enough to share their context, then context after.
    size_t first = i;
    while (first < script.size() && script[first].op == Op::keep) ++first;
    if (first == script.size()) break;
    const size_t lead = std::min(kContext, first - i);
    size_t start = first - lead;
    old_line += start - i;
    new_line += start - i;
    size_t end = first;
    for (size_t kept = 0; end < script.size(); ++end) {
      kept = script[end].op == Op::keep ? kept + 1 : 0;
      if (kept > 2 * kContext) break;
    }
    // Trailing kept lines beyond the context are left for the next hunk.
    size_t trailing = 0;
    while (end > first && script[end - 1].op == Op::keep) --end, ++trailing;
    end += std::min(kContext, trailing);
    size_t old_count = 0, new_count = 0;
    for (size_t j = start; j < end; ++j) {
      old_count += script[j].op != Op::add;
      new_count += script[j].op != Op::remove;
    }
    out += "@@ -" + range(old_line, old_count) + " +" + range(new_line, new_count) + " @@\n";
    for (size_t j = start; j < end; ++j)
      appendLine(out,
                 script[j].op == Op::keep  ? ' '
                 : script[j].op == Op::add ? '+'
                                           : '-',
                 script[j].line);
    old_line += old_count;
    new_line += new_count;
    i = end;
  }
  return out;
}
