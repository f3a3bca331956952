// The crawl of locally linked pages: each queued page is processed and reported, and, while the
// depth allows, the pages it links to are queued behind it (breadth first).
#include <string>

#include "encoding.h"
#include "files.h"
#include "generator.h"
#include "head_metas.h"
#include "links.h"
#include "page_file.h"
#include "paths.h"

int Generator::processPage(const text& page_name, int32_t depth) {
  if (!isPageType(page_name, generatorPageTypes(), true)) return 0;
  // The name as the page or the user wrote it opens the file; a page found without regard to
  // letter case is rewritten under the name it has. Reports show the name in lower case.
  const text full_path = pathUnderStart(start_directory_, page_name);
  const text disk_path = existing_name(full_path.chars());
  const text shown_path = full_path.lower();
  const text page_directory = splitPath(page_name).get(0).to_text();
  // The page is read once; its lines serve the head reader, the merge and the link scan.
  // The page's date comes with its bytes, without a message of its own: a page that cannot be
  // read is already named once, by the line that says it is not rewritten. Only a page that
  // cannot be read is looked for, to tell a missing page from an unreadable one.
  std::string bytes;
  int64_t page_time = 0;
  const text refusal = readPageForRewrite(disk_path, bytes, &page_time);
  if (!refusal.is_empty() && !file_exists(disk_path.chars())) {
    output_.print("Take note: " + page_name.lower() + " not found");
    return 0;
  }
  output_.print("");
  output_.print(shown_path);
  output_.print(text("-").repeat(shown_path.length()));

  const std::vector<std::string_view> lines = line_views(bytes);
  const array existing_metas = head_metas_of_lines(lines);

  if (settings_.display) {
    output_.print("Before:");
    if (existing_metas.size() == 0) output_.print("*** No any meta tag ***");
    for (int32_t i = 0; i < existing_metas.size(); ++i)
      output_.print(existing_metas.key_at(i).upper() + " : " +
                    existing_metas.value_at(i).to_text());
  }
  parsed_pages_.push(page_name.lower().trim());

  MetaPage page(disk_path, shown_path, lines, pageEncoding(bytes), page_time, settings_, output_);
  page.buildMetas(existing_metas, settings_.display, refusal);
  if (page.notWritten()) failures_ = true;

  if (depth > 0) followLinks(page_directory, page.pageTextOnDisk(bytes), depth - 1);
  return 1;
}

void Generator::followLinks(const text& page_directory, const text& page_text, int32_t depth) {
  const array links = scanLinks(page_text);
  for (int32_t i = 0; i < links.size(); ++i) {
    const text value = links.value_at(i).to_text();
    if (isRemote(value)) continue;
    const text linked = resolveLink(page_directory, value);
    if (visited_.contains(normalizePath(linked.lower()), pathUnderStart(start_directory_, linked)))
      continue;
    enqueue(linked, depth);
  }
}

void Generator::enqueue(const text& page_name, int32_t depth) {
  visited_.add(normalizePath(page_name.lower()), pathUnderStart(start_directory_, page_name));
  page_queue_.push(page_name);
  depth_queue_.push(depth);
}
