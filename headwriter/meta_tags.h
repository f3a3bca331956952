// The pure work on a page's meta tags: the merge of the metas that the page has with the computed
// and configured values, and the rewrite of the page's bytes with the merged metas. Nothing here
// reads or writes a file, so both work on a page held in memory.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "runtime/array.h"
#include "runtime/head_metas.h"
#include "runtime/text.h"
#include "sitehelpers/settings.h"

// What a run writes into a page's head: the merged metas and, with cards, the canonical link.
struct MergedHead {
  array metas;  // by name in lower case, as mergeMetas (and addCards) give them
  // Whether the page's metas named by a property (head_reading::property_tags) are merged and
  // rewritten as its named ones are, and a new meta whose name begins with "og:" is written with
  // a property attribute, as Open Graph has it.
  bool properties = false;
  text canonical;  // the address of the page's <link rel="canonical">; empty for none
};

// The page's own values, by name in lower case, as the merge starts from them: each named meta
// tag's content (of several whose names lower alike, the first gives the place and the last the
// content), but for "keywords", which is the contents of all its tags joined with ", ", so that
// a page that gives its keywords in several tags loses none of them. With `properties`, the metas
// named by a property count too, in page order among the named ones.
array pageValues(const head_reading& head, bool properties = false);

// The new metas of a page, keyed by name in lower case: first the page's `existing_metas` (as
// pageValues gives them) under their names lowered (of two that lower alike, the later gives the
// content and the first the place); then, each set in place or else appended, in this order:
// - "description", to `describe`(), when it is missing or empty, or `force` is on; `describe` is
//   called only then;
// - "keywords", always, to `keywords_for`(the keywords so far, the description so far), unless
//   `keywords_for` is empty: the page's own keywords then stay as they are;
// - "author", "robots" and "language", to their `defaults`, when missing or empty, or with `force`;
// - "revisit-after", to the revisit default, when it and "revisit_after" are both missing or
//   empty, or with `force`;
// - "date-revision", always, to `date`;
// - "date-creation", to `date`, when it and "date_creation" are both missing or empty (`force`
//   does not apply).
// Missing or empty: no value, or a value false as a text ("" or a number form equal to zero).
array mergeMetas(
    const array& existing_metas, const MetaDefaults& defaults, bool force, const text& date,
    const std::function<text()>& describe,
    const std::function<text(const text& keywords, const text& description)>& keywords_for);

// The cards of a page, as the summary mode writes them with a site's address.
struct Cards {
  text title;  // the page's title; empty for no og:title
  text type;   // "website", or "article" for a page that gives its date (see pageType)
  text url;    // the page's address
};
// Sets in `metas`, after the merge, each card that is missing or empty, or every one with
// `force`: "og:title", "og:description" (to the description as it stands, when it has one),
// "og:type", "og:url" and "twitter:card" ("summary").
void addCards(array& metas, const Cards& cards, bool force);
// "article" for a page whose `values` (as pageValues gives them, with the properties) give its
// date (a meta "article:published_time", "date", "dc.date", "dc.date.issued", "dc.date.created",
// "dcterms.date", "dcterms.issued" or "dcterms.created"), else "website".
text pageType(const array& values);

// `merged` (for the page whose bytes are `page` and whose head is `head`) with the page's own
// "date-revision", and its own "keywords" where they hold the same words in another order, when
// those would be the only change to the page: the date records the last day a run changed
// anything else in the page, so that runs over an unchanged site change nothing.
MergedHead settleMetas(std::string_view page, const head_reading& head, const MergedHead& merged);

// The page's bytes with `merged` written in, `head` being the page's head as read_head gives
// it. Each named meta tag of the head is rewritten where it stands as <meta name="NAME"
// content="VALUE"> (with `merged.properties`, each named by a property too, as <meta
// property="NAME" content="VALUE">), the name in lower case: its value that of the merged metas
// when the merge changed the page's value of that name (every tag of the name gets it, but for the
// keywords, which go into their first tag alone), else the tag's own content (so each of several
// tags of a name keeps its own). Every other merged meta with a value is inserted, one line each:
// just before the line that holds "</head>" when only blanks stand before it on its line, else
// right before "</head>" itself, the line split there; so is the canonical link, after them, when
// the head has none (one that has another address is rewritten where it stands, as <link
// rel="canonical" href="ADDRESS">). Inserted lines end as the page's first line does (CR LF, LF
// or a bare CR). Values are written as a browser reads them back, in the page's encoding: "&",
// double quotes, "<" and ">" as "&amp;", "&quot;", "&lt;" and "&gt;", a character the encoding
// cannot hold as its numeric reference. In an XHTML page (one that begins with an XML
// declaration, whose <html> tag declares the XHTML namespace, or whose tags close with "/>"),
// every tag written closes with " />". A tag whose name holds a "<" (a tag broken in the page)
// stays as it stands, as does every other byte. A page without "</head>" gets its tags rewritten
// and nothing inserted.
std::string rewriteMetas(std::string_view page, const head_reading& head, const MergedHead& merged);

// The metas of a page's bytes as --check --verbose compares them: the named ones, as the head
// meta reader gives them (head_metas_of_bytes), and, with `cards`, those named by a property and
// the canonical link, under "canonical link".
array reviewedMetas(std::string_view page, bool cards);

// The name of a meta tag as the merge and the rewrite know it: in lower case.
text metaName(const head_meta_tag& tag);
