// Fuzzes the meta merge and page rewrite on arbitrary page bytes (the page's existing metas as the
// head meta reader gives them, the rewrite with the default settings, or for inputs of an odd
// length with the summary mode's)
// and checks what the rewrite must keep:
// - with every meta tag taken out of both (the tags that markup_scan finds, so that comments and
//   scripts are text), the result is the page with only line ends added, all at one place: at
//   the start of a line, where a tag stood, or right before "</head>" (where a head written on
//   one line is split), never elsewhere inside a line of the page;
// - a second rewrite over the result keeps every meta tag and adds none of a name that the
//   result holds already: every tag the head reader reads is rewritten in place under its own
//   name, or left as it stands. (It may add a tag of a new name: the description or keywords
//   computed from a page whose tags changed may be empty no longer.)
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "headwriter/meta_page.h"
#include "headwriter/meta_tags.h"
#include "runtime/head_metas.h"
#include "runtime/page_encoding.h"
#include "sitehelpers/output.h"

namespace {

// The bytes with their meta tags taken out, the places in what is left where a tag stood, and
// how many tags of each name there were. A tag without its ">" is no tag and stays.
struct WithoutTags {
  std::string bytes;
  std::vector<size_t> cuts;
  std::map<std::string, size_t> names;
};

WithoutTags withoutTags(std::string_view bytes) {
  using mark = markup_scan::mark;
  WithoutTags result;
  markup_scan scan(bytes);
  size_t kept_from = 0;
  for (markup_scan::found f = scan.next(0); f.what != mark::none; f = scan.next(f.end)) {
    if (f.what != mark::meta_start) continue;
    const markup_scan::found close = scan.next(f.end);
    if (close.what == mark::none) break;
    result.bytes += bytes.substr(kept_from, f.at - kept_from);
    result.cuts.push_back(result.bytes.size());
    kept_from = close.end;
    f = close;
  }
  result.bytes += bytes.substr(kept_from);
  for (const head_meta_tag& tag : read_head(bytes, page_encoding_of(bytes)).tags)
    ++result.names[metaName(tag).str()];
  return result;
}

// `bytes` rewritten as the crawl rewrites a page, in the summary mode when `summary`. A page whose
// head end a quote left open swallows is not rewritten.
std::string rewritten(const std::string& bytes, bool summary) {
  GeneratorSettings settings;
  settings.publishing.summary = summary;
  Output output{text()};
  output.setLogSwitch(true);
  const head_reading head = read_head(bytes, page_encoding_of(bytes));
  MetaPage page("page.html", bytes, head, 0, settings, output);
  const PageEdit edit = page.buildMetas(true);
  FUZZ_CHECK((edit.kind == PageEdit::Kind::refuse) == head.head_end_swallowed);
  return edit.kind == PageEdit::Kind::rewrite ? edit.bytes : bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // A page with a NUL byte is never rewritten; beyond 60,000 bytes the head reader could read a
  // line in pieces.
  if (bytes.find('\0') != std::string::npos || size > 60000) return 0;
  const bool summary = size % 2 == 1;
  const std::string result = rewritten(bytes, summary);
  // A page with a quote left open in a meta tag (a broken tag) is rewritten as well as it can be,
  // but what it holds is not checked: the tags written after it may close that quote, so that it
  // reads otherwise afterwards.
  markup_scan scan(bytes);
  for (markup_scan::found f = scan.next(0); f.what != markup_scan::mark::none;
       f = scan.next(f.end)) {
  }
  if (scan.met_open_quote()) return 0;

  const WithoutTags page = withoutTags(bytes);
  const WithoutTags now = withoutTags(result);
  FUZZ_CHECK(now.bytes.size() >= page.bytes.size());
  size_t at = 0;
  while (at < page.bytes.size() && page.bytes[at] == now.bytes[at]) ++at;
  const size_t added = now.bytes.size() - page.bytes.size();
  FUZZ_CHECK(now.bytes.compare(at + added, std::string::npos, page.bytes, at) == 0);
  FUZZ_CHECK(now.bytes.find_first_not_of("\r\n", at) >= at + added);
  if (added > 0 && at > 0 && now.bytes[at - 1] != '\n' && now.bytes[at - 1] != '\r') {
    bool after_a_tag = false;
    for (size_t cut : now.cuts) after_a_tag = after_a_tag || cut == at;
    const bool before_head_end = find_nocase(now.bytes, "</head>", at + added) == at + added;
    FUZZ_CHECK(after_a_tag || before_head_end);
  }

  const WithoutTags again = withoutTags(rewritten(result, summary));
  FUZZ_CHECK(again.cuts.size() >= now.cuts.size());
  for (const auto& [name, count] : again.names) {
    const auto before = now.names.find(name);
    FUZZ_CHECK(count <= (before == now.names.end() ? 1 : before->second));
  }
  return 0;
}
