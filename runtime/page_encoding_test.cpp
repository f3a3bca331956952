/*
 * Checks how a page's encoding is found and how characters pass in and out of it. The first test
 * goes from page bytes to an encoding, the second writes single characters with append, and the
 * third converts whole texts with in_page_encoding. The last reads back the numeric references
 * that append writes for characters an encoding cannot hold. Encodings are compared by name() or
 * by the bytes they write.
 */
#include "runtime/page_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PageEncodingTest, DeclaredCharsetElseValidUtf8ElseWindows1252) {
  struct Case {
    const char* what;
    std::string page;
    // The expected name(), which is "" for the encoding that holds ASCII only.
    const char* encoding;
  };
  // In "charset rules" the blank is skipped and "r" stands where "=" must be, so the search goes
  // on to the next "charset". Without a declaration, a single malformed sequence makes the whole
  // page windows-1252. Pure ASCII ends there too, because UTF-8 is chosen only when some non-ASCII
  // byte speaks for it.
  const Case cases[] = {
      {"meta charset", "<head><meta charset=\"utf-8\"></head>plain", "utf-8"},
      {"meta charset unquoted, upper case", "<HEAD><META CHARSET=UTF-8></HEAD>", "utf-8"},
      {"utf8 without hyphen", "<head><meta charset='utf8'></head>", "utf-8"},
      {"Content-Type with charset",
       "<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n</head>",
       "utf-8"},
      {"a declared single-byte charset wins over UTF-8 bytes",
       "<head><meta charset=\"iso-8859-1\"></head>Caf\xC3\xA9", "iso-8859-1"},
      {"windows-1252 declared", "<head><meta charset=windows-1252></head>", "windows-1252"},
      {"another name of a code page", "<head><meta charset=\"Latin1\"></head>", "iso-8859-1"},
      {"iso-8859-15", "<head><meta charset=\"ISO-8859-15\"></head>", "iso-8859-15"},
      {"us-ascii", "<head><meta charset=\"us-ascii\"></head>", "us-ascii"},
      {"koi8-r", "<head><meta charset=koi8-r></head>", "koi8-r"},
      {"a charset without a table here holds ASCII only", "<head><meta charset=shift_jis></head>",
       ""},
      {"an XML declaration", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<html>",
       "iso-8859-1"},
      {"a charset meta wins over the XML declaration",
       "<?xml version=\"1.0\" encoding=\"utf-8\"?><head><meta charset=\"windows-1250\"></head>",
       "windows-1250"},
      {"a byte-order mark wins", "\xEF\xBB\xBF<head><meta charset=\"iso-8859-1\"></head>", "utf-8"},
      {"a word charset without = is passed over",
       "<head><title>charset rules</title><meta charset=\"utf-8\"></head>", "utf-8"},
      {"a charset after </head> is no declaration",
       "<head></head><body>charset=utf-8 Caf\xE9</body>", "windows-1252"},
      {"undeclared valid two-byte UTF-8", "<p>Caf\xC3\xA9</p>", "utf-8"},
      {"undeclared valid four-byte UTF-8", "<p>\xF0\x9F\x98\x80</p>", "utf-8"},
      {"undeclared pure ASCII", "<p>Cafe &eacute;</p>", "windows-1252"},
      {"undeclared single byte", "<p>Caf\xE9</p>", "windows-1252"},
      {"one bad byte among good ones", "<p>Caf\xC3\xA9 Caf\xE9</p>", "windows-1252"},
      {"overlong form", "<p>\xC0\xAF</p>", "windows-1252"},
      {"overlong three-byte form", "<p>\xE0\x80\xAF</p>", "windows-1252"},
      {"surrogate", "<p>\xED\xA0\x80</p>", "windows-1252"},
      {"above U+10FFFF", "<p>\xF4\x90\x80\x80</p>", "windows-1252"},
      {"cut at the end of the page", "<p>Caf\xC3", "windows-1252"},
      {"a lone continuation byte", "<p>\xA9</p>", "windows-1252"},
  };
  // name() gives a string_view, so this compares the characters of the names, not their addresses.
  for (const Case& c : cases) EXPECT_EQ(page_encoding_of(c.page).name(), c.encoding) << c.what;
}

// Each encoding writes a character as its own bytes, or as a numeric reference when it cannot
// hold it, never as bytes the page does not declare.
TEST(PageEncodingTest, WritesACharacterInItsBytesOrAsAReference) {
  struct Case {
    const char* encoding;
    char32_t c;
    std::string written;
  };
  // The euro sign shows the difference between code pages: byte 0x80 in windows-1252, 0xA4 in
  // iso-8859-15, and no byte in iso-8859-1, which gets "&#8364;" (0x20AC in decimal).
  const Case cases[] = {
      {"utf-8", 0xE9, "\xC3\xA9"},
      {"utf-8", 0x4E2D, "\xE4\xB8\xAD"},
      {"utf-8", 0x1F600, "\xF0\x9F\x98\x80"},
      {"windows-1252", 'A', "A"},
      {"windows-1252", 0xE9, "\xE9"},
      {"windows-1252", 0x20AC, "\x80"},
      {"windows-1252", 0x4E2D, "&#20013;"},
      {"iso-8859-1", 0xE9, "\xE9"},
      {"iso-8859-1", 0x20AC, "&#8364;"},
      {"iso-8859-15", 0x20AC, "\xA4"},
      {"us-ascii", 0xDF, "&#223;"},
      {"koi8-r", 0x0416, "\xF6"},
      {"shift_jis", 0xE9, "&#233;"},
  };
  for (const Case& c : cases) {
    const page_encoding encoding = page_encoding::named(c.encoding);
    // append adds to the end of the string, so each case starts from an empty one.
    std::string written;
    encoding.append(c.c, written);
    EXPECT_EQ(written, c.written) << c.encoding << " " << static_cast<uint32_t>(c.c);
    // holds() must agree with append: a character is held exactly when no reference was written.
    // Looking for "&#" is enough, as no case writes those characters for themselves.
    EXPECT_EQ(encoding.holds(c.c), written.find("&#") == std::string::npos) << c.encoding;
  }
}

TEST(PageEncodingTest, SettingsTextIsWrittenInThePageEncoding) {
  const page_encoding utf8;
  const page_encoding latin1 = page_encoding::named("iso-8859-1");
  const page_encoding ascii = page_encoding::named("us-ascii");
  // UTF-8 text, and text that is no UTF-8, read as windows-1252 ("\347" is the byte 0xE7).
  const std::string utf8_text = "fran\303\247ais";
  // The octal escape ends after three digits, whereas "\xE7ais" would take the "a" as one more
  // hexadecimal digit. The byte 0xE7 followed by "a" is no UTF-8, so the text is read as
  // windows-1252.
  const std::string windows1252_text = "fran\347ais";
  // UTF-8 text for a UTF-8 page is returned unchanged, without decoding.
  EXPECT_EQ(in_page_encoding(utf8_text, utf8), utf8_text);
  // U+00E7 has the same byte, 0xE7, in both code pages, so the windows-1252 text serves as the
  // expected Latin-1 text.
  EXPECT_EQ(in_page_encoding(utf8_text, latin1), windows1252_text);
  EXPECT_EQ(in_page_encoding(windows1252_text, utf8), utf8_text);
  EXPECT_EQ(in_page_encoding(windows1252_text, ascii), "fran&#231;ais");
  EXPECT_EQ(in_page_encoding("\xE4\xB8\xAD", latin1), "&#20013;");
  // ASCII bytes are copied as they are, so "&" is not turned into a reference.
  EXPECT_EQ(in_page_encoding("AT&T", ascii), "AT&T");
}

TEST(PageEncodingTest, ReferencesOfCharactersTheEncodingCannotHold) {
  const page_encoding latin1 = page_encoding::named("iso-8859-1");
  // The length runs from "&" to ";": two characters, five digits and the semicolon make 8.
  EXPECT_EQ(unheld_reference_at("a&#20013;b", 1, latin1), 8u);
  EXPECT_EQ(unheld_reference_at("a&#233;b", 1, latin1), 0u);  // Latin-1 holds é
  // UTF-8 holds every character, so no reference counts as unheld there.
  EXPECT_EQ(unheld_reference_at("a&#20013;b", 1, page_encoding()), 0u);
  // The digits must be followed by ";", and here "b" follows.
  EXPECT_EQ(unheld_reference_at("a&#20013b", 1, latin1), 0u);
  EXPECT_EQ(unheld_reference_at("&#;", 0, latin1), 0u);
  EXPECT_EQ(unheld_reference_at("&amp;", 0, latin1), 0u);
}

}  // namespace
