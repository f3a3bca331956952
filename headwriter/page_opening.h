// What a reader meets first in a page: the title of its head, the language that its <html> tag
// names, and the opening of its main text, read in one pass over the page's bytes that ends at
// the first block of prose long enough to describe the page.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "runtime/page_characters.h"

struct PageOpening {
  std::string title;     // the text of the first title element, blanks collapsed
  std::string language;  // the lang (or xml:lang) attribute of the <html> tag, as written
  std::string prose;     // the opening of the main text, blanks collapsed; empty for none
};

// How much of a page readPageOpening reads.
struct OpeningLimits {
  bool prose = true;      // the main text too, not only the title and the language
  size_t enough = 50;     // characters of a block of prose that end the reading
  size_t most_bytes = 0;  // of the prose kept
};

// The opening of the page's bytes, whose encoding is that of `characters`. Its prose is the text
// of the first block of prose that holds at least `limits.enough` characters and a sentence (see
// holdsASentence); when none does, of the first that holds as many characters; else of the
// longest one that holds a sentence (the first of several as long); at most `limits.most_bytes`
// bytes of it.
//
// A block is the text between two tags that break a text (<p>, <div>, <li>, <td>, <dt> and the
// other block elements); inline tags (<a>, <code>, <em>, <span>...) join their text to the block,
// and <br> is a blank in it. What is no text: scripts, styles and the other elements of raw text;
// headings; <pre> blocks; forms and their controls; what a page holds for navigation, a header, a
// footer or an aside (<nav>, <header>, <footer>, <aside>, and the blocks whose role says so or
// whose class or id has a part, between "-" and "_", that begins with "nav", "menu", "sidebar",
// "breadcrumb", "header", "footer" or "toc", a table of contents); a link whose text holds no
// letter or digit (the anchor mark of a heading: "¶", "#"). A block is prose when it holds a
// letter or a digit outside links and inline code, so that a block of code alone, or a list of
// links, is none. The text of a page's head is none either; its body begins with <body>, after
// </head>, or, in a page with neither, where its text does. Character references are decoded; the
// page's comments, declarations and server code (<? ?>, <% %>) are passed over.
PageOpening readPageOpening(std::string_view page_bytes, const page_characters& characters,
                            const OpeningLimits& limits);
