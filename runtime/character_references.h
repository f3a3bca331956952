// Character references: "&eacute;", "&#233;" and "&#xE9;" all stand for the character é. Every
// name that HTML defines is known (see character_tables.h), and a numeric reference stands for
// what a browser reads in it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "runtime/page_encoding.h"

// The characters that the reference `name` stands for (what stands between "&" and ";":
// "eacute", "#233", "#xE9"), in `out`; their number, 1 or 2, or 0 when HTML defines no such
// reference. A numeric reference to 0, to a surrogate or above U+10FFFF stands for U+FFFD, and
// one from 128 to 159 for the windows-1252 character of that byte, as in a browser.
int reference_characters(std::string_view name, char32_t out[2]);

// The character reference that begins at `at` (a "&") of an attribute value, as
// decode_attribute_value reads it: its length, with its characters in `out` and their number in
// `count`; 0 when none begins there.
size_t attribute_reference_at(std::string_view value, size_t at, char32_t out[2], int& count);

// An attribute value as a browser reads it, written in `encoding` (see page_encoding::append):
// each character reference decoded, a numeric one also without its ";", a named one without its
// ";" only where HTML reads it so (one of its legacy names, followed by neither a letter, a digit
// nor "="); every other byte as it stands.
std::string decode_attribute_value(std::string_view value, const page_encoding& encoding);
