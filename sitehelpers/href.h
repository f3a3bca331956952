// A file name in the link lines that linkpager and headbench's list editor write, for a browser
// to read back as the same name: nothing in it can end the attribute, open a tag or split the
// line.
#pragma once

#include <string>
#include <string_view>

// The name as it stands between the double quotes of an href: a double quote, a line feed and a
// carriage return as character references (&quot;, &#10;, &#13;), which a browser reads back as
// the same characters. (A meta content, read back by the head reader, is written otherwise.)
std::string hrefValue(std::string_view name);

// The name as the text of a link: as hrefValue writes it, and "<" as &lt; so that no name opens
// a tag.
std::string linkText(std::string_view name);
