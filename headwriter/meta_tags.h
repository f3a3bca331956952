// The pure work on a page's meta tags: the merge of the metas that the page has with the computed
// and configured values, and the rewrite of the page's bytes with the merged metas. Nothing here
// reads or writes a file, so both work on a page held in memory.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "runtime/array.h"
#include "runtime/text.h"
#include "sitehelpers/settings.h"

// The new metas of a page, keyed by name in lower case: first the page's `existing_metas` (as the
// head meta reader gives them) under their names lowered (of two that lower alike, the later
// gives the content and the first the place); then, each set in place or else appended, in this
// order:
// - "description", to `describe`(), when it is missing or empty, or `force` is on; `describe` is
//   called only then;
// - "keywords", always, to `keywords_for`(the keywords so far, the description so far);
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

// The page's bytes with `new_metas` written in. Each meta tag of the head that carries a name
// (within the eight bytes after "<meta") is rewritten where it stands as
// <meta name="NAME" content="VALUE">, its value that of `new_metas` (or, when missing or empty
// there, that of `existing_metas` under the lowered name); every other meta of `new_metas` with a
// value is inserted, one line each: just before the line that holds "</head>" when only blanks
// stand before it on its line (before the last start outside a comment, script or tag, when that
// line starts inside one), else right before "</head>" itself, the line split there. Lines are
// whole, however long; inserted lines end as the page's first line does (CR LF, LF or a bare CR).
// In a page whose tags close with "/>" (XHTML), every tag written closes with " />". Comments,
// scripts, styles and titles are left alone, as the head reader leaves them, and every other byte
// is kept. A page without "</head>" gets its named tags rewritten and nothing inserted.
std::string rewriteMetas(std::string_view page, array new_metas, const array& existing_metas);

// The name of a meta tag of the page (from its "<meta" to its ">") in lower case, read as the
// head reader reads it: the tag's lines trimmed and joined with one blank, then
// attribute_value's "name".
text metaName(std::string_view tag);
