#include "body_scanner.h"

#include <string>
#include <string_view>

namespace {

bool holds(std::string_view line, std::string_view needle) {
  return line.find(needle) != std::string_view::npos;
}

void lowerInto(std::string& lowered, std::string_view line) {
  lowered.resize(line.size());
  for (size_t i = 0; i < line.size(); ++i) lowered[i] = lower_ascii(line[i]);
}

bool isInlineTag(const ScanTables& tables, std::string_view piece) {
  char lowered[4];
  for (size_t i = 0; i < piece.size(); ++i) lowered[i] = lower_ascii(piece[i]);
  const std::string_view candidate(lowered, piece.size());
  for (int32_t i = 0; i < tables.inline_tags.size(); ++i)
    if (tables.inline_tags.value_at(i).as_text().view() == candidate) return true;
  return false;
}

}  // namespace

void scanBody(const array& page_lines, ScanVariant variant, const ScanTables& tables,
              const SegmentConsumer& consumer) {
  const bool description = variant == ScanVariant::description;
  bool in_body = false;
  bool body_tag_open = false;
  bool in_script = false;
  bool in_tag = false;
  std::string segment;
  std::string line;
  std::string lowered;

  for (int32_t index = 0; index < page_lines.size(); ++index) {
    line = page_lines.value_at(index).as_text().str();
    lowerInto(lowered, line);

    if (!in_body) {
      size_t h = lowered.find("<body");
      if (h != std::string::npos) {
        in_body = true;
        body_tag_open = line.find('>', h) == std::string::npos;
      }
      continue;
    }
    if (body_tag_open) {
      if (holds(line, ">")) body_tag_open = false;
      continue;
    }
    if (holds(lowered, "/body")) break;

    const std::string& script_line = description ? lowered : line;
    if (!in_script)
      in_script = holds(script_line, "<script") || holds(line, "<?") || holds(line, "<%");
    if (in_script) {
      if (holds(script_line, "/script") || holds(line, "?>") || holds(line, "%>"))
        in_script = false;
      continue;
    }

    bool in_entity = false;
    std::string entity;
    const size_t n = line.size();
    for (size_t j = 0; j < n && j < line.size(); ++j) {
      char ch = line[j];
      if (in_entity) {
        if (ch != ';') {
          entity += ch;
          continue;
        }
        in_entity = false;
        const dyn& decoded = tables.entities.get(text(entity));
        const std::string_view character = decoded.is(kind::text) ? decoded.as_text().view() : " ";
        if (character.size() != 1) {
          // A character of several bytes (UTF-8) is never "<", ">" or "&": it is text.
          if (!in_tag) segment += character;
          continue;
        }
        ch = character[0];
      }
      if (in_tag) {
        if (ch == '>') in_tag = false;
        continue;
      }
      if (ch == '<') {
        if (description) {
          if (j + 4 < n && isInlineTag(tables, std::string_view(line).substr(j, 4))) {
            line.erase(j, 3);
            continue;
          }
          if (j + 3 < n && isInlineTag(tables, std::string_view(line).substr(j, 3))) {
            line.erase(j, 2);
            continue;
          }
        }
        in_tag = true;
        if (!segment.empty()) {
          bool go_on = consumer(text(segment), false);
          segment.clear();
          if (description && !go_on) return;
        }
        continue;
      }
      if (ch == '&') {
        in_entity = true;
        entity.clear();
        continue;
      }
      segment += ch;
    }
  }
  if (description) consumer(text(segment), true);
}
