#include "sitehelpers/local_links.h"

#include "sitehelpers/links.h"
#include "sitehelpers/name_set.h"
#include "sitehelpers/paths.h"

void LinkResolver::forEachLink(const text& page_name, std::string_view page,
                               const std::function<void(const PageLink&)>& fn) const {
  const text page_directory = splitPath(page_name).get(0).to_text();
  NameSet met;
  forEachAttribute(page, kLink, [&](const PageAttribute& attribute) {
    if (attribute.value[0] == '#') return;
    PageLink link;
    link.written = text(attribute.value);
    link.offset = attribute.offset;
    const text lowered = link.written.lower();
    if (met.contains(lowered)) return;
    met.add(lowered);
    link.external = isRemote(lowered);
    if (!link.external) {
      link.name = nameIn(page_directory, link.written);
      link.compared = link.name.lower();
    }
    fn(link);
  });
}

text LinkResolver::nameOf(const text& page_name, std::string_view value) const {
  return nameIn(splitPath(page_name).get(0).to_text(), text(value));
}

text LinkResolver::nameIn(const text& page_directory, const text& value) const {
  // Its "." and ".." parts are resolved as a browser resolves them, so that a chain of links
  // ("a/../b/../c.html", one part for each page on the way) never makes a name too long.
  return normalizePath(resolveLink(page_directory, value, root_directory_));
}

PageLink LinkResolver::linkOfName(const text& name) const {
  PageLink link;
  link.written = name;
  link.name = name;
  link.compared = normalizePath(name.lower());
  return link;
}

text LinkResolver::pathOf(const text& name) const {
  return pathUnderStart(start_directory_, name);
}
