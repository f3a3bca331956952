// Fuzzes the meta merge and page rewrite on arbitrary page bytes (the page's existing metas as the
// head meta reader gives them, the rewrite with the default settings, the page file written back)
// and checks what the rewrite must keep byte for byte:
// - every line before the first line holding "</head>" that holds no "<meta" and does not stand
//   inside a meta tag left open on an earlier line, in order, each at the start of a line;
// - when no meta tag is left open there, that "</head>" line and every line after it, as the end
//   of the file.
// The lines that may change are the meta tags and the lines inside them; every other line that
// the result holds and the page did not (or not as its end) holds a meta tag or continues a
// generated one.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "encoding.h"
#include "files.h"
#include "fuzz_check.h"
#include "head_metas.h"
#include "meta_page.h"
#include "output.h"
#include "platform.h"

namespace {

std::string lowered(std::string_view line) {
  std::string result(line);
  for (char& c : result) c = lower_ascii(c);
  return result;
}

// Whether a meta tag stays open after `line` when it was `open` before: "<meta" opens one and
// ">" closes it. (The rewrite opens one only for a "<meta" followed by "name", so it is open at
// most where this says so.)
bool openAfter(const std::string& line, bool open) {
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '>') open = false;
    if (line.compare(i, 5, "<meta") == 0) open = true;
  }
  return open;
}

bool atLineStart(const std::string& bytes, size_t at) {
  return at == 0 || bytes[at - 1] == '\n';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = scratchPath("page.html");
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // A page with a NUL byte is never rewritten; beyond 60,000 bytes a line could come in pieces.
  if (bytes.find('\0') != std::string::npos || size > 60000) return 0;
  FUZZ_CHECK(platform::write_file(path, bytes));

  const array lines = lines_from_bytes(bytes);
  const std::vector<std::string_view> views = line_views(bytes);
  GeneratorSettings settings;
  Output output{text()};
  output.setLogSwitch(true);
  MetaPage page(text(path), text(path), views, pageEncoding(bytes), 0, settings, output);
  page.buildMetas(head_metas_of_lines(views), true, text());
  FUZZ_CHECK(!page.notWritten());
  std::string result;
  FUZZ_CHECK(platform::read_file(path, result));

  bool open = false;
  size_t found_at = 0;
  int32_t head_end = lines.size();
  for (int32_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines.value_at(i).as_text().str();
    const std::string lower = lowered(line);
    if (lower.find("</head>") != std::string::npos) {
      head_end = i;
      break;
    }
    if (!open && lower.find("<meta") == std::string::npos) {
      size_t at = result.find(line, found_at);
      while (at != std::string::npos && !atLineStart(result, at)) at = result.find(line, at + 1);
      FUZZ_CHECK(at != std::string::npos);
      found_at = at + line.size();
    }
    open = openAfter(lower, open);
  }
  if (!open) {
    std::string tail;
    for (int32_t i = head_end; i < lines.size(); ++i) tail += lines.value_at(i).as_text().str();
    FUZZ_CHECK(result.size() >= found_at + tail.size());
    FUZZ_CHECK(result.ends_with(tail));
  }

  // Any line of the result that is no line of the page, nor the end of one (what followed a
  // meta tag on its line), holds a meta tag or continues the content of a generated one (a
  // computed description keeps the line ends of the body text).
  const array result_lines = lines_from_bytes(result);
  std::string page_lines;
  for (int32_t i = 0; i < lines.size(); ++i)
    page_lines += lines.value_at(i).as_text().str() + (i == lines.size() - 1 ? "\n" : "");
  bool in_content = false;
  for (int32_t i = 0; i < result_lines.size(); ++i) {
    std::string line = result_lines.value_at(i).as_text().str();
    if (in_content) {
      in_content = line.find("\">") == std::string::npos;
      continue;
    }
    if (!line.ends_with('\n')) line += '\n';
    if (page_lines.find(line) != std::string::npos) continue;
    FUZZ_CHECK(lowered(line).find("<meta") != std::string::npos);
    const size_t content = line.rfind("content=\"");
    in_content = content != std::string::npos && line.find("\">", content) == std::string::npos;
  }
  return 0;
}
