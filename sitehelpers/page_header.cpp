/*
 * Prints a page's heading and, when given, its meta tags line by line through Output.
 */
#include "sitehelpers/page_header.h"

void printPageHeader(Output& output, const text& shown_path, const array* metas,
                     const char* title) {
  output.print("");
  output.print(shown_path);
  output.print(text("-").repeat(shown_path.length()));
  // Without metas the title is not printed either.
  if (!metas) return;
  if (title) output.print(title);
  if (metas->size() == 0) output.print("*** No any meta tag ***");
  for (int32_t i = 0; i < metas->size(); ++i)
    output.print(metas->key_at(i).upper() + " : " + metas->value_at(i).to_text());
}
