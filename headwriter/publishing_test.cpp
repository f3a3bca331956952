/*
 * Checks how publishing settings are judged and how they are applied. The first test compares the
 * message for a key and a value with the expected text, where an empty text means that the value
 * is accepted. The second applies whole arrays of settings and reads the fields back, once with
 * accepted values and once with refused ones.
 */
#include "headwriter/publishing.h"

#include <gtest/gtest.h>

namespace {

TEST(PublishingSettingsTest, TellsWhatIsWrongWithAValue) {
  struct Case {
    const char* key;
    const char* value;
    const char* problem;
  };
  // The lengths stand at the edges of the range: 20 is accepted, 19 and 1001 are refused. "1e2" is
  // refused too, although as a number it would be 100 and in range. A key without a rule here,
  // "author", reports no problem.
  const Case cases[] = {
      {"description", "summary", ""},
      {"description", "Summary", "description must be summary, not \"Summary\""},
      {"description", "My own site", "description must be summary, not \"My own site\""},
      {"description_length", "155", ""},
      {"description_length", "20", ""},
      {"description_length", "19",
       "description_length must be a number from 20 to 1000, not \"19\""},
      {"description_length", "1001",
       "description_length must be a number from 20 to 1000, not \"1001\""},
      {"description_length", "1e2",
       "description_length must be a number from 20 to 1000, not \"1e2\""},
      {"keywords", "off", ""},
      {"keywords", "on", ""},
      {"keywords", "no", "keywords must be on or off, not \"no\""},
      {"site_url", "https://example.org/", ""},
      {"site_url", "//example.org",
       "site_url must be an address that begins with http:// or https://, not \"//example.org\""},
      {"author", "anything", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(publishingSettingProblem(c.key, c.value).str(), c.problem) << c.key << c.value;
}

TEST(PublishingSettingsTest, TakesTheValuesThatAreFine) {
  array settings;
  settings.set("description", text("summary"));
  settings.set("description_length", text("120"));
  settings.set("keywords", text("off"));
  settings.set("site_url", text("https://example.org/"));
  PublishingSettings publishing;
  applyPublishingSettings(settings, publishing);
  EXPECT_TRUE(publishing.summary);
  EXPECT_EQ(publishing.description_length, 120);
  EXPECT_FALSE(publishing.keywords);
  EXPECT_EQ(publishing.site_url, "https://example.org/");

  // Each value is one that the rules above refuse, such as 5, which is below 20, so the fields
  // must keep the defaults of a fresh PublishingSettings.
  array wrong;
  wrong.set("description", text("long"));
  wrong.set("description_length", text("5"));
  wrong.set("keywords", text("none"));
  wrong.set("site_url", text("example.org"));
  PublishingSettings defaults;
  applyPublishingSettings(wrong, defaults);
  EXPECT_FALSE(defaults.summary);
  EXPECT_EQ(defaults.description_length, 155);
  EXPECT_TRUE(defaults.keywords);
  EXPECT_TRUE(defaults.site_url.is_empty());
}

}  // namespace
