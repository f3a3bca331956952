#include "headreader/reference_index.h"

#include <gtest/gtest.h>

#include <string>

namespace {

Spot at(uint32_t page, uint32_t line) {
  return {page, {line, 1}};
}

// A target counts the pages of its references that no rule ignores, and keeps where the first
// stands (or every one); one whose references are all ignored is an ignored target.
TEST(ReferenceIndex, PagesAndPlacesOfTheReferencesNotIgnored) {
  IgnoreRules rules;
  rules.add("./*");
  rules.add("big/*");
  for (const bool every_spot : {false, true}) {
    ReferenceIndex index(rules, every_spot);
    for (const char* page : {"a.html", "b.html", "c.html"}) index.addPage(page);
    index.add(0, nullptr, Problem::missing, "gone.css", text(), at(0, 3), "./gone.css");
    index.add(0, nullptr, Problem::missing, "gone.css", text(), at(0, 5), "gone.css");
    index.add(0, nullptr, Problem::missing, "gone.css", text(), at(0, 9), "gone.css");
    index.add(0, nullptr, Problem::missing, "gone.css", text(), at(2, 1), "../gone.css");
    index.add(1, nullptr, Problem::missing, "big/x.jpg", text(), at(1, 1), "x.jpg");
    const std::vector<const Finding*> told = index.told();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0]->target.str(), "gone.css");
    EXPECT_EQ(told[0]->pages, 2u);
    EXPECT_EQ(told[0]->ignored, 1u);
    ASSERT_EQ(told[0]->spots.size(), every_spot ? 3u : 1u);
    EXPECT_EQ(told[0]->spots[0].at.line, 5u);
    EXPECT_EQ(told[0]->spots.back().page, every_spot ? 2u : 0u);
    EXPECT_EQ(index.ignoredTargets(), 1u);
  }
}

// Fragments wait for every page to be read; those that a page holds are dropped.
TEST(ReferenceIndex, FragmentsAreToldOnceSettled) {
  ReferenceIndex index(IgnoreRules(), false);
  index.addPage("a.html");
  const std::string held = "intro";
  const std::string lost = "nowhere";
  index.add(4, &held, Problem::fragment, "b.html#intro", text(), at(0, 1), "b.html#intro");
  index.add(4, &lost, Problem::fragment, "b.html#nowhere", text(), at(0, 2), "b.html#nowhere");
  EXPECT_TRUE(index.told().empty());
  index.settle([](uint32_t target, std::string_view fragment) {
    EXPECT_EQ(target, 4u);
    return fragment == "intro";
  });
  const std::vector<const Finding*> told = index.told();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0]->target.str(), "b.html#nowhere");
  EXPECT_EQ(told[0]->problem, Problem::fragment);
}

}  // namespace
