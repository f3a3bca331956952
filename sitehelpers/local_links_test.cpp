/*
 * Checks how a page's link values become names relative to the start folder, and paths under it.
 * linksOf renders each link the resolver reports as one string, so a single comparison covers the
 * value, its name, its compared form and the order.
 */
#include "sitehelpers/local_links.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each link as "written -> name (compared)", or "written: external".
std::vector<std::string> linksOf(const LinkResolver& resolver, const char* page_name,
                                 const char* page) {
  std::vector<std::string> links;
  resolver.forEachLink(page_name, page, [&](const PageLink& link) {
    links.push_back(link.external ? link.written.str() + ": external"
                                  : link.written.str() + " -> " + link.name.str() + " (" +
                                        link.compared.str() + ")");
  });
  return links;
}

TEST(LinkResolver, EachValueOnceResolvedFromItsPagesFolder) {
  const LinkResolver resolver("site/", "../");
  // The page is in news/, so ../Index.html climbs to Index.html and loses its fragment, while
  // /Top.html starts from the root "../". b.HTML is not in the list because B.html, the same value
  // once lowered, came first; ?q=1 is still reported, with an empty name.
  EXPECT_EQ(linksOf(resolver, "news/a.html",
                    "<a href='B.html'><a href='b.HTML'><a href='../Index.html#top'>"
                    "<img src='./img/../logo.png'><a href='https://x.org/'><a href='?q=1'>"
                    "<a href='/Top.html'><a href='mailto:ann@example.org'>"),
            (std::vector<std::string>{
                "B.html -> news/B.html (news/b.html)",
                "../Index.html#top -> Index.html (index.html)",
                "./img/../logo.png -> news/logo.png (news/logo.png)",
                "https://x.org/: external",
                "?q=1 ->  ()",
                "/Top.html -> ../Top.html (../top.html)",
                "mailto:ann@example.org: external",
            }));
}

TEST(LinkResolver, NamesAndPathsFromTheStartFolder) {
  const LinkResolver resolver("site/", "");
  const PageLink start = resolver.linkOfName("./Index.HTML");
  EXPECT_EQ(start.name.str(), "./Index.HTML");
  // linkOfName leaves the given name alone and normalizes just the compared form, so "./" and the
  // capitals go only here.
  EXPECT_EQ(start.compared.str(), "index.html");
  EXPECT_EQ(resolver.pathOf("sub/a.html").str(), "site/sub/a.html");
  EXPECT_EQ(linksOf(resolver, "index.html", "<a href='/a.html'>"),
            std::vector<std::string>{"/a.html -> a.html (a.html)"});
}

}  // namespace
