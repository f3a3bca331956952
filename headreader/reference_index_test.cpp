#include "headreader/reference_index.h"

#include <gtest/gtest.h>

#include <string>

namespace {

Spot at(uint32_t page, uint32_t line) {
  return {page, {line, 1}};
}

// The targets numbered here: 0 is gone.css, 1 is big/x.jpg, 4 is b.html.
ReferenceIndex::TargetName nameOf(uint32_t target) {
  return {target == 0 ? "gone.css" : target == 1 ? "big/x.jpg" : "b.html", text()};
}

// A target counts the pages of its references that no rule ignores, and keeps where the first
// stands (or every one); one whose references are all ignored, or whose name a rule matches, is
// an ignored target.
TEST(ReferenceIndex, PagesAndPlacesOfTheReferencesNotIgnored) {
  IgnoreRules rules;
  rules.add("./*");
  rules.add("big/*");
  for (const bool every_spot : {false, true}) {
    ReferenceIndex index(rules, every_spot);
    for (const char* page : {"a.html", "b.html", "c.html"}) index.addPage(page);
    index.add(0, nullptr, Problem::missing, at(0, 3), "./gone.css");
    index.add(0, nullptr, Problem::missing, at(0, 5), "gone.css");
    index.add(0, nullptr, Problem::missing, at(0, 9), "gone.css");
    index.add(0, nullptr, Problem::missing, at(2, 1), "../gone.css");
    index.add(1, nullptr, Problem::missing, at(1, 1), "x.jpg");
    index.add(4, nullptr, Problem::missing, at(1, 2), "./b.html");
    const Findings findings = index.takeFindings(nameOf);
    ASSERT_EQ(findings.told.size(), 1u);
    const Finding& told = findings.told[0];
    EXPECT_EQ(told.target.str(), "gone.css");
    EXPECT_EQ(told.pages, 2u);
    ASSERT_EQ(told.spots.size(), every_spot ? 3u : 1u);
    EXPECT_EQ(told.spots[0].at.line, 5u);
    EXPECT_EQ(told.spots.back().page, every_spot ? 2u : 0u);
    EXPECT_EQ(findings.ignored, 2u);
  }
}

// Fragments wait for every page to be read; those that a page holds are dropped.
TEST(ReferenceIndex, FragmentsAreToldOnceSettled) {
  ReferenceIndex index(IgnoreRules(), false);
  index.addPage("a.html");
  const std::string held = "intro";
  const std::string lost = "nowhere";
  index.add(4, &held, Problem::fragment, at(0, 1), "b.html#intro");
  index.add(4, &lost, Problem::fragment, at(0, 2), "b.html#nowhere");
  index.settle([](uint32_t target, std::string_view fragment) {
    EXPECT_EQ(target, 4u);
    return fragment == "intro";
  });
  const Findings findings = index.takeFindings(nameOf);
  ASSERT_EQ(findings.told.size(), 1u);
  EXPECT_EQ(findings.told[0].target.str(), "b.html#nowhere");
  EXPECT_EQ(findings.told[0].problem, Problem::fragment);
}

}  // namespace
