/*
 * Checks the escaping in two ways: a table compares exact output for chosen inputs, and, where the
 * build has nlohmann/json, its parser must accept the output for prefixes of a mixed byte string.
 */
#include "sitehelpers/json_text.h"

#include <gtest/gtest.h>
#ifdef HAVE_JSON_PARSER
#include <nlohmann/json.hpp>
#endif

#include <string>
#include <vector>

namespace {

TEST(JsonText, WritesStrictJsonStrings) {
  struct Case {
    // A std::string rather than a pointer, so that the last row can hold a NUL: its explicit
    // length of 4 keeps the byte.
    std::string bytes;
    std::string json;
  };
  const std::vector<Case> cases = {
      {"plain", "\"plain\""},
      {"a \"quote\" and a \\", "\"a \\\"quote\\\" and a \\\\\""},
      {"line\nfeed\r\ttab\x01\x7f", "\"line\\nfeed\\r\\ttab\\u0001\\u007f\""},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
       "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\""},
      {"caf\xE9", "\"caf\xEF\xBF\xBD\""},                            // Windows-1252
      {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},                  // an overlong form
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // a surrogate
      {"\xE2\x82", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},                  // cut short
      {std::string("nul\0", 4), "\"nul\\u0000\""},
  };
  for (const Case& c : cases) {
    std::string out;
    appendJsonString(out, c.bytes);
    EXPECT_EQ(out, c.json);
  }
}

#ifdef HAVE_JSON_PARSER
// Every string of bytes, however broken, comes out as JSON that a real parser reads back.
TEST(JsonText, EveryByteStringParses) {
  // As 37 is odd, each round holds all 256 byte values once, in scrambled order: round 0 starts 0,
  // 37, 74 and round 1 starts 11, 48, 85.
  std::string all;
  for (int round = 0; round < 4; ++round)
    for (int c = 0; c < 256; ++c) all += static_cast<char>((c * 37 + round * 11) % 256);
  // Prefixes of 0, 7, 14 and so on up to 1022 of the 1024 bytes, so the input breaks off at many
  // different places.
  for (size_t length = 0; length < all.size(); length += 7) {
    std::string out;
    appendJsonString(out, std::string_view(all).substr(0, length));
    EXPECT_TRUE(nlohmann::json::accept(out)) << length;
  }
}
#endif

}  // namespace
