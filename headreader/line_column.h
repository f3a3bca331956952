// Where positions in a page's bytes stand as lines and columns, which editors and CI annotations
// show: lines and columns count from 1, a line ends at each line feed, and a column counts bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

struct LineAndColumn {
  uint32_t line = 1;
  uint32_t column = 1;
};

// Positions asked one after the other, each no earlier than the last, so that the page is gone
// through once.
class LineColumn {
 public:
  explicit LineColumn(std::string_view page) : page_(page) {}

  // REQUIRES: `offset` is no earlier than the one asked before, and no later than the page's end.
  LineAndColumn at(size_t offset) {
    while (const void* feed = std::memchr(page_.data() + counted_, '\n', offset - counted_)) {
      ++line_;
      counted_ = line_start_ =
          static_cast<size_t>(static_cast<const char*>(feed) - page_.data()) + 1;
    }
    counted_ = offset;
    return {line_, static_cast<uint32_t>(offset - line_start_ + 1)};
  }

 private:
  std::string_view page_;
  size_t counted_ = 0;     // the line feeds before this position are counted
  size_t line_start_ = 0;  // where the line of `counted_` begins
  uint32_t line_ = 1;
};
