#include "headreader/line_column.h"

#include <gtest/gtest.h>

namespace {

TEST(LineColumn, PositionsInOrder) {
  const std::string_view page = "ab\ncd\r\n\nefg";
  LineColumn spots(page);
  const auto expect = [&spots](size_t offset, uint32_t line, uint32_t column) {
    const LineAndColumn spot = spots.at(offset);
    EXPECT_EQ(spot.line, line) << offset;
    EXPECT_EQ(spot.column, column) << offset;
  };
  expect(0, 1, 1);
  expect(1, 1, 2);
  expect(1, 1, 2);  // the same position again
  expect(3, 2, 1);
  expect(5, 2, 3);  // the CR of a CR LF ends no line
  expect(9, 4, 2);
  expect(page.size(), 4, 4);
}

}  // namespace
