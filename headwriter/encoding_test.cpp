/*
 * Tests how pageEncoding settles on an encoding: a charset declared in the head decides without a
 * look at the bytes, and otherwise the bytes of the whole page do. Each page is a literal, with
 * non-ASCII bytes written as escapes so that the source file's own encoding plays no part.
 */
#include "headwriter/encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr PageEncoding kUtf8 = PageEncoding::utf8;
constexpr PageEncoding k1252 = PageEncoding::windows1252;

TEST(PageEncodingTest, DeclaredCharsetElseValidUtf8ElseWindows1252) {
  struct Case {
    const char* what;
    std::string page;
    PageEncoding encoding;
  };
  // The malformed rows have plausible lead and continuation bytes but forbidden values: E0 80 AF
  // spells U+002F in three bytes, ED A0 80 gives U+D800, and F4 90 80 80 gives 0x110000, one past
  // the last code point. Pure ASCII is Windows-1252 because undeclared UTF-8 needs at least one
  // non-ASCII sequence.
  const Case cases[] = {
      {"meta charset", "<head><meta charset=\"utf-8\"></head>plain", kUtf8},
      {"meta charset unquoted, upper case", "<HEAD><META CHARSET=UTF-8></HEAD>", kUtf8},
      {"utf8 without hyphen", "<head><meta charset='utf8'></head>", kUtf8},
      {"Content-Type with charset",
       "<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n</head>",
       kUtf8},
      {"a declared single-byte charset wins over UTF-8 bytes",
       "<head><meta charset=\"iso-8859-1\"></head>Caf\xC3\xA9", k1252},
      {"windows-1252 declared", "<head><meta charset=windows-1252></head>", k1252},
      {"a word charset without = is passed over",
       "<head><title>charset rules</title><meta charset=\"utf-8\"></head>", kUtf8},
      {"a charset after </head> is no declaration",
       "<head></head><body>charset=utf-8 Caf\xE9</body>", k1252},
      {"undeclared valid two-byte UTF-8", "<p>Caf\xC3\xA9</p>", kUtf8},
      {"undeclared valid four-byte UTF-8", "<p>\xF0\x9F\x98\x80</p>", kUtf8},
      {"undeclared pure ASCII", "<p>Cafe &eacute;</p>", k1252},
      {"undeclared single byte", "<p>Caf\xE9</p>", k1252},
      {"one bad byte among good ones", "<p>Caf\xC3\xA9 Caf\xE9</p>", k1252},
      {"overlong form", "<p>\xC0\xAF</p>", k1252},
      {"overlong three-byte form", "<p>\xE0\x80\xAF</p>", k1252},
      {"surrogate", "<p>\xED\xA0\x80</p>", k1252},
      {"above U+10FFFF", "<p>\xF4\x90\x80\x80</p>", k1252},
      {"cut at the end of the page", "<p>Caf\xC3", k1252},
      {"a lone continuation byte", "<p>\xA9</p>", k1252},
  };
  for (const Case& c : cases) EXPECT_EQ(pageEncoding(c.page), c.encoding) << c.what;
}

// 0x80 and 0xBF are the ends of the continuation range; 0xC0, just above it, has both top bits set
// and so fails the mask.
TEST(PageEncodingTest, Utf8ContinuationBytes) {
  EXPECT_FALSE(isUtf8Continuation('a'));
  EXPECT_FALSE(isUtf8Continuation('\xC3'));
  EXPECT_TRUE(isUtf8Continuation('\xA9'));
  EXPECT_TRUE(isUtf8Continuation('\x80'));
  EXPECT_TRUE(isUtf8Continuation('\xBF'));
  EXPECT_FALSE(isUtf8Continuation('\xC0'));
}

}  // namespace
