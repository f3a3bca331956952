// The merge of meta tags, the "Now:" block and the rewrite of a page's bytes.
#include "headwriter/meta_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "runtime/head_metas.h"
#include "runtime/page_encoding.h"

namespace {

namespace fs = std::filesystem;

// 5 March 2021 at noon UTC: the same day in every time zone.
constexpr time_t kPageTime = 1614945600;
// The blank before the 5 belongs to the date as it is written, so the "Now:" block shows two
// blanks between the colon and the day.
const std::string kDate = " 5-Mar-2021";

// One meta tag as the rewrite writes it. `content` goes in as it is, so a caller passes it already
// escaped ("&lt;b&gt;"). `end` is what follows the tag: "" when another tag comes next on the same
// line, or the text that the page has after it.
std::string metaLine(const std::string& name, const std::string& content,
                     const std::string& end = "\n") {
  return "<meta name=\"" + name + "\" content=\"" + content + "\">" + end;
}

// The values expected when neither the page nor the settings say otherwise. These strings are
// built at startup in the order in which they stand here, so kDate has to be defined above kDates
// and kDefaults, which are made from it.
const std::string kAuthor = metaLine("author", "webmaster");
const std::string kRobots = metaLine("robots", "index, follow");
const std::string kLanguage = metaLine("language", "english");
const std::string kRevisit = metaLine("revisit-after", "5-days");
const std::string kDates = metaLine("date-revision", kDate) + metaLine("date-creation", kDate);

// The six lines of a page's default metas, dated kDate, each ending with `end`.
std::string defaultsEndingWith(const std::string& end, const std::string& author = "webmaster") {
  // The order of the six is the order in which missing tags are added to a page; the expected
  // pages depend on it.
  return metaLine("author", author, end) + metaLine("robots", "index, follow", end) +
         metaLine("language", "english", end) + metaLine("revisit-after", "5-days", end) +
         metaLine("date-revision", kDate, end) + metaLine("date-creation", kDate, end);
}
const std::string kDefaults = defaultsEndingWith("\n");

// One page worked out as the crawl works a page out, dated kPageTime.
class PageFile {
 public:
  // Runs the merge and rewrite over `bytes`, and returns what the page would then hold: the
  // rewritten bytes, or `bytes` when the page is left as it is or refused.
  std::string build(const std::string& bytes, const GeneratorSettings& settings,
                    bool display = true, const text& refusal = text()) {
    // The lines that the page prints are collected in this object and read back into log_ below.
    Output output("unused.log");
    output.setLogSwitch(true);
    // A named variable, because MetaPage keeps a reference to the head: a temporary passed to its
    // constructor would be gone by the time buildMetas runs.
    const head_reading head = read_head(bytes, page_encoding_of(bytes));
    // The path starts with what folder() returns, so that the tests with a site's address can cut
    // the folder off and get "page.html".
    MetaPage page("/site/page.html", bytes, head, kPageTime, settings, output);
    edit_ = page.buildMetas(display, refusal);
    log_ = output.logLines().join("");
    // A page that is left, refused or rewritten to the same bytes gives the same result here.
    // Tests that have to tell these apart look at edit().kind as well.
    result_ = edit_.kind == PageEdit::Kind::rewrite ? edit_.bytes : bytes;
    return result_;
  }

  // What the last build gave.
  const std::string& read() const { return result_; }
  // The folder that holds the page (which is never read from the disk), "/" after it.
  std::string folder() const { return "/site/"; }
  // What the page printed, every line with its line feed.
  const std::string& log() const { return log_.str(); }
  // Like read() and log(), this is replaced by the next build on the same object.
  const PageEdit& edit() const { return edit_; }

 private:
  std::string result_;
  text log_;
  PageEdit edit_ = PageEdit::leave();
};

// A program name beside the stop-word files of testdata ("the", "and", "with"; "le", "la").
text programInTestdata() {
  // The stop-word lists are looked for beside the program, so a program name inside the testdata
  // folder is enough; the name itself need not be that of a file that runs.
  return text((fs::path(HEADWRITER_TESTDATA) / "headwriter").string());
}

// The settings of the summary mode, with the stop words of testdata.
GeneratorSettings summary() {
  // Both lists are loaded: a page whose language has a list of its own uses that one, any other
  // page falls back on the run's English list.
  GeneratorSettings settings;
  settings.publishing.summary = true;
  settings.stop_words.load(programInTestdata(), "english");
  settings.page_stop_words.load(programInTestdata());
  return settings;
}

// Everything but the force switch keeps its default, so the summary mode is off and no site
// address is set.
GeneratorSettings forced() {
  GeneratorSettings settings;
  settings.force = true;
  return settings;
}

// One page and the whole of what it should become. `what` says which rule the case is about and is
// shown when the case fails.
struct RewriteCase {
  const char* what;
  std::string page;
  std::string rewritten;
};

// GoogleTest finds this function by the type of its argument and uses it to print the parameter of
// a failed test. Without it the struct would be printed as a dump of its raw bytes.
void PrintTo(const RewriteCase& c, std::ostream* out) {
  *out << c.what;
}

// Holds nothing of its own; it ties the cases below to the one test body.
class RewriteTest : public ::testing::TestWithParam<RewriteCase> {};

// Compares the complete page, so that a change to bytes outside the meta tags fails a case too.
TEST_P(RewriteTest, WritesTheExpectedBytes) {
  PageFile file;
  EXPECT_EQ(file.build(GetParam().page, GeneratorSettings()), GetParam().rewritten)
      << GetParam().what;
  // Holds even for the cases whose bytes come out unchanged, such as the page without a head:
  // without the view switch or a refusal the edit is a rewrite, if only to the same bytes.
  EXPECT_EQ(file.edit().kind, PageEdit::Kind::rewrite);
}

// Pages without a body, so that no description or keywords are generated.
INSTANTIATE_TEST_SUITE_P(
    Cases, RewriteTest,
    ::testing::Values(
        RewriteCase{"a head without meta tags gets the defaults right before </head>",
                    "<html>\n<head>\n<title>T</title></head>\n</html>\n",
                    "<html>\n<head>\n<title>T</title>\n" + kDefaults + "</head>\n</html>\n"},
        RewriteCase{"a </head> after blanks only gets the defaults before its line",
                    "<html>\n<head>\n<title>T</title>\n  </head>\n</html>\n",
                    "<html>\n<head>\n<title>T</title>\n" + kDefaults + "  </head>\n</html>\n"},
        RewriteCase{"a head on one line: its tags rewritten in place, none twice",
                    "<html><head><title>T</title><meta name=\"keywords\" content=\"a\">"
                    "<meta name=\"author\" content=\"Ann\"></head><body>x</body></html>\n",
                    "<html><head><title>T</title><meta name=\"keywords\" content=\"a\">" +
                        metaLine("author", "Ann", "\n") + metaLine("description", "x") + kRobots +
                        kLanguage + kRevisit + kDates + "</head><body>x</body></html>\n"},
        RewriteCase{"an XHTML page gets tags that close with />, inside its head",
                    "<?xml version=\"1.0\"?>\n<!DOCTYPE html><html><head><meta name=\"generator\" "
                    "content=\"G\" /><title>T</title></head><body></body></html>\n",
                    "<?xml version=\"1.0\"?>\n<!DOCTYPE html><html><head><meta name=\"generator\" "
                    "content=\"G\" /><title>T</title>\n"
                    "<meta name=\"author\" content=\"webmaster\" />\n"
                    "<meta name=\"robots\" content=\"index, follow\" />\n"
                    "<meta name=\"language\" content=\"english\" />\n"
                    "<meta name=\"revisit-after\" content=\"5-days\" />\n"
                    "<meta name=\"date-revision\" content=\" 5-Mar-2021\" />\n"
                    "<meta name=\"date-creation\" content=\" 5-Mar-2021\" />\n"
                    "</head><body></body></html>\n"},
        RewriteCase{"a named tag after an unnamed one on its line is rewritten, not added again",
                    "<head>\n<meta charset=\"utf-8\"><meta name=\"author\" content=\"Ann\">\n"
                    "</head>\n",
                    "<head>\n<meta charset=\"utf-8\">" + metaLine("author", "Ann") + kRobots +
                        kLanguage + kRevisit + kDates + "</head>\n"},
        RewriteCase{
            "a page whose lines end with a bare CR gets bare CRs",
            "<html>\r<head><title>T</title></head>\r</html>\r",
            "<html>\r<head><title>T</title>\r" + defaultsEndingWith("\r") + "</head>\r</html>\r"},
        RewriteCase{
            "a bare-CR page whose </head> starts its line gets the tags before that line",
            "<html>\r<head>\r<title>T</title>\r</head>\r</html>\r",
            "<html>\r<head>\r<title>T</title>\r" + defaultsEndingWith("\r") + "</head>\r</html>\r"},
        RewriteCase{"a quoted value holds <, > and line breaks",
                    "<head>\n<meta name=\"description\" content=\"Tips for <b>bold</b>\n"
                    "text\"></head>\n",
                    "<head>\n" + metaLine("description", "Tips for &lt;b&gt;bold&lt;/b&gt; text") +
                        metaLine("keywords", "tips, for, &lt;b&gt;bold&lt;/b&gt;, text") + kAuthor +
                        kRobots + kLanguage + kRevisit + kDates + "</head>\n"},
        RewriteCase{"a title holds no comment",
                    "<head>\n<title>a <!-- b</title>\n<meta name=\"author\" content=\"Ann\">\n"
                    "</head>\n",
                    "<head>\n<title>a <!-- b</title>\n" + metaLine("author", "Ann") + kRobots +
                        kLanguage + kRevisit + kDates + "</head>\n"},
        RewriteCase{"a tag is rewritten in place, lower case and double quotes, text before kept",
                    "<head>\n<title>T</title><meta NAME='Author' content='Ann'>\n</head>\n",
                    "<head>\n<title>T</title>" + metaLine("author", "Ann") + kRobots + kLanguage +
                        kRevisit + kDates + "</head>\n"},
        RewriteCase{"a tag whose name does not come first is rewritten in place",
                    "<head>\n<meta content='Ann' name='author'>\n</head>\n",
                    "<head>\n" + metaLine("author", "Ann") + kRobots + kLanguage + kRevisit +
                        kDates + "</head>\n"},
        RewriteCase{"a tag over three lines becomes one; what follows its > stays",
                    "<head>\n  <meta name=\"author\"\n lang=\"en\"\n content=\"Ann\"> <!-- x -->\n"
                    "</head>\n",
                    "<head>\n  " + metaLine("author", "Ann", " <!-- x -->\n") + kRobots +
                        kLanguage + kRevisit + kDates + "</head>\n"},
        RewriteCase{"two tags on one line stay on one line",
                    "<head>\n<meta name=\"author\" content=\"Ann\"><META NAME=\"robots\" "
                    "CONTENT=\"none\">\n</head>\n",
                    "<head>\n" + metaLine("author", "Ann", "") + metaLine("robots", "none") +
                        kLanguage + kRevisit + kDates + "</head>\n"},
        RewriteCase{"inserted lines end with CR LF when the first line does",
                    "<html>\r\n<head>\r\n<meta name=\"author\" content=\"Ann\">\r\n</head>\r\n",
                    "<html>\r\n<head>\r\n" + defaultsEndingWith("\r\n", "Ann") + "</head>\r\n"},
        RewriteCase{"without </head> tags are rewritten but none is added",
                    "<head>\n<meta name=\"author\" content=\"Ann\" >\n<p>x</p>\n",
                    "<head>\n" + metaLine("author", "Ann") + "<p>x</p>\n"},
        RewriteCase{"a page without head and </head> is copied unchanged",
                    "<html>\n<p>x</p>\n</html>", "<html>\n<p>x</p>\n</html>"},
        RewriteCase{"http-equiv tags stay as they are",
                    "<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html\">\n</head>\n",
                    "<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html\">\n" +
                        kDefaults + "</head>\n"},
        RewriteCase{"empty and zero contents count as missing",
                    "<head>\n<meta name=\"author\" content=\"\">\n<meta name=\"robots\" "
                    "content=\"0\">\n</head>\n",
                    "<head>\n" + kAuthor + kRobots + kLanguage + kRevisit + kDates + "</head>\n"},
        RewriteCase{"revisit_after and date_creation stand for revisit-after and date-creation",
                    "<head>\n<meta name=\"revisit_after\" content=\"7-days\">\n<meta "
                    "name=\"date_creation\" content=\" 1-Jan-2000\">\n</head>\n",
                    "<head>\n" + metaLine("revisit_after", "7-days") +
                        metaLine("date_creation", " 1-Jan-2000") + kAuthor + kRobots + kLanguage +
                        metaLine("date-revision", kDate) + "</head>\n"},
        RewriteCase{"names equal in lower case that the merge keeps: each tag keeps its own",
                    "<head>\n<meta name=\"Author\" content=\"Ann\">\n<meta name=\"author\" "
                    "content=\"Bob\">\n</head>\n",
                    "<head>\n" + metaLine("author", "Ann") + metaLine("author", "Bob") + kRobots +
                        kLanguage + kRevisit + kDates + "</head>\n"},
        RewriteCase{"a head tag with attributes: its tags are read and kept",
                    "<head lang=\"en\">\n<meta name=\"author\" content=\"Ann\">\n</head>\n",
                    "<head lang=\"en\">\n" + metaLine("author", "Ann") + kRobots + kLanguage +
                        kRevisit + kDates + "</head>\n"},
        RewriteCase{"unquoted values: noindex stays, no tag is added",
                    "<head>\n<meta name=robots content=noindex>\n<meta name=author content=Ann>\n"
                    "</head>\n",
                    "<head>\n" + metaLine("robots", "noindex") + metaLine("author", "Ann") +
                        kLanguage + kRevisit + kDates + "</head>\n"},
        RewriteCase{"lines after the head are kept byte for byte",
                    "<head></head>\n<body>\n  \t\n<p> \r\n</p>\n</body>",
                    "<head>\n" + kDefaults + "</head>\n<body>\n  \t\n<p> \r\n</p>\n</body>"},
        RewriteCase{"inserted lines end with CR LF when the first line does, whatever the last",
                    "<html>\r\n<head>\r\n</head>\r\n</html>",
                    "<html>\r\n<head>\r\n" + defaultsEndingWith("\r\n") + "</head>\r\n</html>"},
        RewriteCase{"inserted lines end with LF when the first line does, whatever the last",
                    "<head>\n</head>\r\n", "<head>\n" + kDefaults + "</head>\r\n"},
        RewriteCase{"any number of blanks may stand before name",
                    "<head>\n<meta    name=\"a\" content=\"b\">\n<meta     name=\"c\" "
                    "content=\"d\">\n</head>\n",
                    "<head>\n" + metaLine("a", "b") + metaLine("c", "d") + kDefaults + "</head>\n"},
        RewriteCase{"name on the line after <meta is found",
                    "<head>\n<meta\nname=\"a\" content=\"b\">\n</head>\n",
                    "<head>\n" + metaLine("a", "b") + kDefaults + "</head>\n"},
        RewriteCase{"a meta in a comment is left alone",
                    "<head>\n<!-- old: <meta name=\"robots\" (removed) -->\n</head>\n"
                    "<body></body>\n",
                    "<head>\n<!-- old: <meta name=\"robots\" (removed) -->\n" + kDefaults +
                        "</head>\n<body></body>\n"},
        RewriteCase{"a meta written by a script is left alone",
                    "<head>\n<script>\ndocument.write('<meta name=\"viewport\" content=\"width=' "
                    "+ w + '\">');\n</script>\n</head>\n",
                    "<head>\n<script>\ndocument.write('<meta name=\"viewport\" content=\"width=' "
                    "+ w + '\">');\n</script>\n" +
                        kDefaults + "</head>\n"},
        RewriteCase{
            "a > in a quoted content stays in the tag",
            "<head>\n<meta name=\"d\" content=\"Prices > 5 EUR\"> <link>\n</head>\n",
            "<head>\n" + metaLine("d", "Prices &gt; 5 EUR", " <link>\n") + kDefaults + "</head>\n"},
        RewriteCase{"a quote left open does not swallow the next tag",
                    "<head>\n<meta name='author\" content=\"Ann\">\n<meta name='robots' "
                    "content='none'>\n</head>\n",
                    "<head>\n" + metaLine("author", "Ann") + metaLine("robots", "none") +
                        kLanguage + kRevisit + kDates + "</head>\n"},
        RewriteCase{"a name holding < comes from a broken tag, which stays as it is",
                    "<head>\n<meta name='keywo<<meta name=\"description\" content=\"x\">\n"
                    "<meta name='a' content='b'>\n</head>\n",
                    "<head>\n<meta name='keywo<<meta name=\"description\" content=\"x\">\n" +
                        metaLine("a", "b") + kDefaults + "</head>\n"},
        RewriteCase{"</head> in a comment is not the end of the head",
                    "<head>\n<!-- </head> -->\n</head>\n",
                    "<head>\n<!-- </head> -->\n" + kDefaults + "</head>\n"},
        RewriteCase{"a comment that ends on the </head> line gets the tags after it",
                    "<head>\n<!--[if IE]>\n<script src=\"ie.js\"></script>\n<![endif]--></head>\n",
                    "<head>\n<!--[if IE]>\n<script src=\"ie.js\"></script>\n<![endif]-->\n" +
                        kDefaults + "</head>\n"},
        RewriteCase{
            "a tag that ends on the </head> line gets the tags after it",
            "<head>\n<meta http-equiv=\"refresh\"\n content=\"5\"></head>\n",
            "<head>\n<meta http-equiv=\"refresh\"\n content=\"5\">\n" + kDefaults + "</head>\n"},
        RewriteCase{"a tag that never ends stays as it is",
                    "<head>\n<meta name=\"author\" content=\"Ann\"\nno end\n",
                    "<head>\n<meta name=\"author\" content=\"Ann\"\nno end\n"},
        RewriteCase{"a named tag over lines that ends on the </head> line",
                    "<head>\n<meta name=\"author\"\n content=\"Ann\"></head>\n",
                    "<head>\n" + metaLine("author", "Ann") + kRobots + kLanguage + kRevisit +
                        kDates + "</head>\n"}));

// A page whose one line is longer than a read of 65,535 bytes: the line is split right before
// "</head>", and the tags end like the line.
TEST(BuildMetasTest, OneLinePageGetsTheTagsRightBeforeItsHeadEnd) {
  // `tags` has to end its lines with the same `line_end`, since the page's one line end sets the
  // style of those that are added.
  struct Case {
    const char* what;
    const char* line_end;
    std::string tags;
  };
  const Case cases[] = {
      {"LF", "\n", kDefaults},
      {"CR LF", "\r\n", defaultsEndingWith("\r\n")},
  };
  // The piece is 22 bytes long, so the loop stops at 5,137 pieces or 113,014 bytes, well beyond
  // one read. Each piece holds a ">" that must count as text of the style and not as the end of a
  // tag.
  std::string style;
  while (style.size() < 113'000) style += "ul > li { margin: 0 } ";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string head = "<html><head><style>" + style + "</style>";
    const std::string rest = "</head><body></body></html>" + std::string(c.line_end);
    // Guards what the test is about: were the line shortened below one read, the test would stop
    // here instead of passing without having tried a long line.
    ASSERT_GT(head.size(), 65'535u);
    PageFile file;
    // The line end after `head` is new: the tags need a line of their own, and "</style>" stood
    // right before "</head>". The page's own line end stays last, in `rest`.
    EXPECT_EQ(file.build(head + rest, GeneratorSettings()), head + c.line_end + c.tags + rest);
  }
}

// Runs over their own result settle at once: every tag the head reader reads is rewritten in
// place under the same name, so none is added again.
TEST(BuildMetasTest, RunsOverTheirOwnResultAddNothing) {
  // Tags that are hard to read back: a name with a blank or "=" in it, values without quotes, a
  // quote left open, a ">" inside a value, the name after the content. The last entry brings its
  // own "</head>", so that page has two of them.
  const char* const heads[] = {
      "<meta name=\"revisit after\" content=\"9-days\">",
      "<meta name=robots content=noindex>",
      "<meta name='keywo<<meta name=\"description\" content=\"the walkers,\ncomli>",
      "<meta name=\"a=b\" content=\"c\">",
      "<meta name=\"d\" content=\"Prices > 5 EUR\">",
      "<meta content=\"Ann\" name=\"author\">",
      "<meta name=\"author\" content=\"Ann\"></head>",
  };
  for (const char* head : heads) {
    SCOPED_TRACE(head);
    PageFile file;
    // The first run may add the defaults and change how a tag is written; the later runs are
    // measured against what it leaves.
    const std::string once =
        file.build(std::string("<head>\n") + head + "\n</head>\n", GeneratorSettings());
    const std::string twice = file.build(once, GeneratorSettings());
    // An added tag would bring a line end with it, so equal counts of line feeds mean that the
    // second run added none. Contents may still differ between these two; the third run has to
    // give the very bytes of the second.
    EXPECT_EQ(std::count(twice.begin(), twice.end(), '\n'),
              std::count(once.begin(), once.end(), '\n'));
    EXPECT_EQ(file.build(twice, GeneratorSettings()), twice);
  }
}

// A head with a tag for each meta that the merge can fill in. Its values differ from the defaults
// and from what the body would give, so a kept value can be told from a replaced one. The next two
// uses run it without and with the force switch and should be read side by side.
const std::string kFullHead =
    "<html>\n<head>\n"
    "<meta name=\"description\" content=\"Old text\">\n"
    "<meta name=\"keywords\" content=\"old\">\n"
    "<meta name=\"author\" content=\"Ann\">\n"
    "<meta name=\"robots\" content=\"noindex\">\n"
    "<meta name=\"language\" content=\"french\">\n"
    "<meta name=\"revisit-after\" content=\"9-days\">\n"
    "<meta name=\"date-revision\" content=\" 1-Jan-2001\">\n"
    "<meta name=\"date-creation\" content=\" 1-Jan-2000\">\n"
    "</head>\n<body>\n<p>Tulips tulips bloom</p>\n</body>\n";

// The head reader skips the blanks that open a content value, so " 1-Jan-2000" comes back as
// "1-Jan-2000"; a tag that differs only in such blanks from the one to write is kept as it stands.
TEST(BuildMetasTest, DescriptionIsWrittenAsAWholeAttributeValue) {
  // A double quote would end the attribute and a ">" the tag on the next reading.
  PageFile file;
  // The body names its ">" by a reference and has its quotes bare; both must come out as
  // references in the attribute.
  const std::string page = file.build(
      "<head>\n</head>\n<body>\n<p>He said \"go\" &gt; now</p>\n</body>\n", GeneratorSettings());
  // Looks for the whole tag, closing quote included, so a value cut off at the inner quote would
  // not match.
  EXPECT_NE(page.find(metaLine("description", "He said &quot;go&quot; &gt; now")),
            std::string::npos)
      << page;
}

TEST(BuildMetasTest, ExistingValuesAreKeptWithoutForce) {
  PageFile file;
  // The page's own keyword "old" stays first and is not repeated for the description's "Old";
  // "text" follows from the kept description, then the body's words, with "tulips", which occurs
  // twice, before "bloom". As the keywords have changed, the page counts as changed and
  // date-revision moves to the page's time, while date-creation stays.
  EXPECT_EQ(file.build(kFullHead, GeneratorSettings()),
            "<html>\n<head>\n" + metaLine("description", "Old text") +
                metaLine("keywords", "old, text, tulips, bloom") + metaLine("author", "Ann") +
                metaLine("robots", "noindex") + metaLine("language", "french") +
                metaLine("revisit-after", "9-days") + metaLine("date-revision", kDate) +
                metaLine("date-creation", " 1-Jan-2000") +
                "</head>\n<body>\n<p>Tulips tulips bloom</p>\n</body>\n");
}

TEST(BuildMetasTest, ForceReplacesAllButTheCreationDate) {
  PageFile file;
  // With force the description comes from the body, so "text", a word of the old description, is
  // no longer among the keywords. The page's own "old" is not lost but moves behind the computed
  // words. The date of creation is kept, since it cannot be worked out again from the page.
  EXPECT_EQ(file.build(kFullHead, forced()),
            "<html>\n<head>\n" + metaLine("description", "Tulips tulips bloom") +
                metaLine("keywords", "tulips, bloom, old") + kAuthor + kRobots + kLanguage +
                kRevisit + metaLine("date-revision", kDate) +
                metaLine("date-creation", " 1-Jan-2000") +
                "</head>\n<body>\n<p>Tulips tulips bloom</p>\n</body>\n");
}

TEST(BuildMetasTest, TenKeywordsSurviveForce) {
  // Ten keywords are kept as they stand: no word of the body joins them, their capitals remain and
  // no blanks are put after the commas, even with force on.
  const std::string ten = "A,B,C,D,E,F,G,H,I,J";
  PageFile file;
  const std::string page = file.build(
      "<head>\n<meta name=\"keywords\" content=\"" + ten + "\">\n</head>\n<body>\n<p>word</p>\n",
      forced());
  // "<head>\n" is 7 characters long, so the search from 7 finds the end of the second line and the
  // comparison covers just the first two lines. The tags added after them are of no concern here.
  EXPECT_EQ(page.substr(0, page.find('\n', 7) + 1), "<head>\n" + metaLine("keywords", ten));
}

TEST(BuildMetasTest, SettingsGiveTheDefaults) {
  GeneratorSettings settings;
  // Four values that all differ from the built-in ones. The two dates have no setting and still
  // come from the page's time.
  settings.defaults.author = "Ann Lee";
  settings.defaults.robots = "none";
  settings.defaults.language = "french";
  settings.defaults.revisit = "7-days";
  PageFile file;
  // The page has no body, so no description or keywords come between the head and the configured
  // values.
  EXPECT_EQ(file.build("<head>\n</head>\n", settings),
            "<head>\n" + metaLine("author", "Ann Lee") + metaLine("robots", "none") +
                metaLine("language", "french") + metaLine("revisit-after", "7-days") + kDates +
                "</head>\n");
}

TEST(BuildMetasTest, NowBlockListsTheMergedMetasInOrder) {
  PageFile file;
  // "false" as a content hides the robots tag from the block, and the name "Zeta" shows that a
  // meta the program knows nothing of is listed too. "lines" occurs twice in the text and "two"
  // once, which sets the order of the keywords.
  file.build(
      "<head>\n<meta name=\"robots\" content=\"false\">\n<meta name=\"Zeta\" content=\"z\">\n"
      "</head>\n<body>\n<p>Two\nlines lines</p>\n",
      GeneratorSettings());
  // The page's own meta comes first, then the computed and default ones. There is no ROBOTS line:
  // the page has that meta, so no default takes its place, and its value "false" is not printed.
  // The log starts with the empty line printed before "Now:".
  EXPECT_EQ(file.log(),
            "\nNow:\nZETA : z\nDESCRIPTION : Two lines lines\nKEYWORDS : lines, two\n"
            "AUTHOR : webmaster\nLANGUAGE : english\nREVISIT-AFTER : 5-days\n"
            "DATE-REVISION :  5-Mar-2021\nDATE-CREATION :  5-Mar-2021\n");
  // The "false" robots tag stays in the page; the description is written on one line.
  EXPECT_NE(file.read().find(metaLine("robots", "false")), std::string::npos);
  EXPECT_NE(file.read().find(metaLine("description", "Two lines lines")), std::string::npos);
}

TEST(BuildMetasTest, QuietPrintsNothingAndStillWrites) {
  PageFile file;
  // The last argument turns the display off while the view switch is off too, the one combination
  // in which the block is not printed.
  EXPECT_EQ(file.build("<head>\n</head>\n", GeneratorSettings(), false),
            "<head>\n" + kDefaults + "</head>\n");
  EXPECT_EQ(file.log(), "");
}

TEST(BuildMetasTest, ViewPrintsAndLeavesThePage) {
  GeneratorSettings settings;
  settings.view = true;
  PageFile file;
  // The display is off here, so the block that appears comes from the view switch alone.
  file.build("<head>\n</head>\n", settings, false);
  EXPECT_EQ(file.edit().kind, PageEdit::Kind::leave);
  // The 16 characters reach from the empty line to the first letter of the author's value: enough
  // to show that the block was printed and begins with the first default.
  EXPECT_EQ(file.log().substr(0, 16), "\nNow:\nAUTHOR : w");
  // --check and --diff work the page out all the same.
  settings.mode = RunMode::check;
  file.build("<head>\n</head>\n", settings, false);
  EXPECT_EQ(file.edit().kind, PageEdit::Kind::rewrite);
}

// A page that the page step may not rewrite (its bytes are not the file as it was), and a page
// whose head end a quote left open swallows (the head is not what it seems), are refused, with
// the reason, after their "Now:" block.
TEST(BuildMetasTest, RefusedPagesAreLeftAsTheyWereWithTheirReason) {
  // The quote opened before "Walks" is closed only by the one in class="intro", so the tag takes
  // in the title, "</head>" and the start of the body.
  const std::string swallowed =
      "<html><head>\n<meta name=\"description\" content=\"Walks>\n<title>T</title>\n</head>\n"
      "<body>\n<p class=\"intro\">Hello there</p>\n</body></html>\n";
  // `refusal` is what the caller hands in, "" for none; `reason` is what the edit must report. In
  // the third case both causes hold and the caller's reason wins, because buildMetas looks at it
  // first.
  const struct {
    std::string page;
    const char* refusal;
    const char* reason;
  } cases[] = {
      {"<head>\n</head>\n", "it holds a NUL byte", "it holds a NUL byte"},
      {swallowed, "", "a meta tag in its head runs past </head>"},
      {swallowed, "it is locked by another run", "it is locked by another run"},
  };
  for (const auto& c : cases) {
    PageFile file;
    // build returns its input for a page that is refused, so this line alone would not show a
    // refusal; the kind and the reason below do.
    EXPECT_EQ(file.build(c.page, GeneratorSettings(), true, c.refusal), c.page);
    EXPECT_EQ(file.edit().kind, PageEdit::Kind::refuse);
    EXPECT_EQ(file.edit().reason.str(), c.reason);
    // The six characters are the empty line and "Now:" with its line end. They are there because
    // the block is printed before the refusal is looked at.
    EXPECT_EQ(file.log().substr(0, 6), "\nNow:\n");
  }
}

// javadoc writes a keywords tag for each member: the keywords are worked out from all of them.
TEST(BuildMetasTest, KeywordsOfEveryKeywordsTagAreKept) {
  PageFile file;
  // Two tags of the same name, as no dictionary from name to content could hold apart: the words
  // of both have to reach the keywords.
  const std::string page = file.build(
      "<head>\n<meta name=\"keywords\" content=\"StringUtils\">\n"
      "<meta name=\"keywords\" content=\"abbreviate()\">\n</head>\n<body>\n<p>x</p>\n",
      GeneratorSettings());
  // The first tag receives the joined list, in lower case; the second keeps its own content and is
  // neither removed nor given the list as well.
  const std::string tags =
      metaLine("keywords", "stringutils, abbreviate()") + metaLine("keywords", "abbreviate()");
  // Compares the start of the page up to the end of both tags; 7 is the length of "<head>\n". The
  // description and defaults that follow are left out.
  EXPECT_EQ(page.substr(0, 7 + tags.size()), "<head>\n" + tags) << page;
}

// The words of the page's description and keywords are those a browser reads, references decoded.
TEST(BuildMetasTest, WordsOfExistingMetasAreTakenDecoded) {
  PageFile file;
  // Decoded, the description reads "Fish & chips > mash". The signs standing alone give no
  // keyword, and a reference taken undecoded would show up as a word such as "&amp;".
  const std::string page = file.build(
      "<head>\n<meta name=\"description\" content=\"Fish &amp; chips &gt; mash\">\n"
      "<meta name=\"keywords\" content=\"`&amp;str`\">\n</head>\n<body>\n<p>x</p>\n",
      GeneratorSettings());
  // The line end in the searched text makes sure that no further keyword follows "mash".
  EXPECT_NE(file.log().find("KEYWORDS : `&str`, fish, chips, mash\n"), std::string::npos)
      << file.log();
  // The log shows the decoded characters, the page gets them escaped again: the same keyword is
  // "`&str`" there and "`&amp;str`" here.
  EXPECT_NE(page.find(metaLine("keywords", "`&amp;str`, fish, chips, mash")), std::string::npos)
      << page;
}

// A page whose keywords would only change their order, and its date-revision, is left as it is.
TEST(BuildMetasTest, ASecondRunChangesNeitherTheDateNorTheKeywordOrder) {
  // "ant" occurs twice in the text and "bee" once, so keywords worked out afresh would begin with
  // "ant", while the page has "bee" first. All other metas are present and already written as the
  // rewrite would write them.
  const std::string page =
      "<head>\n" + metaLine("description", "x") + metaLine("keywords", "bee, ant") +
      metaLine("author", "Ann") + metaLine("robots", "none") + metaLine("language", "english") +
      metaLine("revisit-after", "5-days") + metaLine("date-revision", " 1-Jan-2001") +
      metaLine("date-creation", " 1-Jan-2000") + "</head>\n<body>\n<p>ant ant bee</p>\n";
  PageFile file;
  // Byte for byte the same, with the date-revision of 2001, although the page's time lies in 2021.
  // If the date alone were enough to change a page, every run would rewrite it.
  EXPECT_EQ(file.build(page, GeneratorSettings()), page);
  EXPECT_NE(file.log().find("KEYWORDS : bee, ant\n"), std::string::npos) << file.log();
}

// Settings name their characters in UTF-8 (or windows-1252): a page gets them in its own encoding.
TEST(BuildMetasTest, SettingsAreWrittenInThePageEncoding) {
  GeneratorSettings settings;
  // The bytes C3 BC are the UTF-8 form of U+00FC, the letter that the three encodings below treat
  // in different ways.
  settings.defaults.author = "J\xC3\xBCrgen M\xC3\xBCller";
  const std::string head = "<head>\n</head>\n";
  struct Case {
    const char* charset;
    const char* author;
  };
  // The same letter is two bytes in UTF-8 and the single byte FC in windows-1252. ASCII has no
  // byte for it, so it is written as the reference &#252;, its code point in decimal.
  const Case cases[] = {
      {"utf-8", "J\xC3\xBCrgen M\xC3\xBCller"},
      {"windows-1252", "J\xFCrgen M\xFCller"},
      {"us-ascii", "J&#252;rgen M&#252;ller"},
  };
  for (const Case& c : cases) {
    PageFile file;
    // The page names its encoding in its charset tag, which page_encoding_of reads before the
    // merge.
    const std::string page = file.build(
        std::string("<head>\n<meta charset=\"") + c.charset + "\">\n</head>\n", settings);
    EXPECT_NE(page.find(metaLine("author", c.author)), std::string::npos) << page;
  }
}

// The metas that `page` holds, "name=content" one a line, as a browser reads them.
std::string metasOf(const std::string& page) {
  std::string result;
  // Read again from the bytes, so the tests see what a later run would see and not what the merge
  // had in mind. The vectors of this object must stay unchanged while the pointers below are in
  // use.
  const head_reading head = read_head(page, page_encoding_of(page));
  std::vector<const head_meta_tag*> tags;
  for (const head_meta_tag& tag : head.tags) tags.push_back(&tag);
  for (const head_meta_tag& tag : head.property_tags) tags.push_back(&tag);
  // The reader gives named tags and property tags in two lists; sorting by their place in the page
  // puts them back into one order, which the expected strings rely on.
  std::sort(tags.begin(), tags.end(),
            [](const head_meta_tag* a, const head_meta_tag* b) { return a->start < b->start; });
  for (const head_meta_tag* tag : tags) {
    if (tag->name.view().starts_with("date-") || tag->name == "author" || tag->name == "robots" ||
        tag->name == "language" || tag->name == "revisit-after")
      continue;  // the defaults, the same in every case
    result += tag->name.str() + "=" + tag->content.str() + "\n";
  }
  // A start of npos stands for a page without a canonical link.
  if (head.canonical.start != std::string_view::npos)
    result += "canonical=" + head.canonical.href.str() + "\n";
  return result;
}

// A page in the manner of a manual: navigation, a heading with a link sign in it, a short source
// line, and then the first real paragraph, broken over lines and with double blanks. A good
// description has to pass over everything before that paragraph.
const std::string kOpening =
    "<html lang=\"en\"><head><title>Tables &amp; rows</title></head><body>\n"
    "<nav><a href=\"index.html\">Home</a> <a href=\"next.html\">Next</a></nav>\n"
    "<h1>Tables<a class=\"headerlink\" href=\"#t\">\xC2\xB6</a></h1>\n"
    "<p>Source: tables.c</p>\n"
    "<p>\n  A table in a relational database is much like a table on paper: It consists of\n"
    "  rows and columns.  The number and order of the columns is fixed, and each column\n"
    "  has a name.  The number of rows is variable.</p>\n"
    "<pre>CREATE TABLE products (id integer);</pre>\n</body></html>\n";

TEST(SummaryModeTest, DescribesThePageByTheOpeningOfItsText) {
  PageFile file;
  // The description is the paragraph's first sentence, with its line break turned into a blank.
  // The keywords draw on the whole body, hence "home" and "next" from the navigation and
  // "products" from the example. Words such as "is" and "of" appear because the short English list
  // of testdata does not hold them.
  EXPECT_EQ(metasOf(file.build(kOpening, summary(), false)),
            "description=A table in a relational database is much like a table on paper: It "
            "consists of rows and columns.\n"
            "keywords=table, is, of, rows, columns, in, relational, database, much, like, on, "
            "paper, it, consists, tables, number, home, next, source, order, fixed, each, column, "
            "has, name, variable, create, products, id, integer\n");
  // The description's own length, counted in characters.
  GeneratorSettings shorter = summary();
  // The text up to "on" has 56 characters, 57 with the ellipsis. The next word, "paper:", would
  // bring it to 63 and so beyond 60, and the cut falls between words.
  shorter.publishing.description_length = 60;
  const std::string metas = metasOf(file.build(kOpening, shorter, false));
  EXPECT_EQ(metas.substr(0, metas.find('\n')),
            "description=A table in a relational database is much like a table on\xE2\x80\xA6");
  // The ellipsis is no part of a keyword.
  const std::string keywords = metas.substr(metas.find("\nkeywords="));
  // The last word before the cut must be the plain "on". Had the ellipsis stayed on the
  // description passed to the keywords, it would be stuck to that word.
  EXPECT_NE(keywords.find(", on, "), std::string::npos) << keywords;
  EXPECT_EQ(keywords.find("\xE2\x80\xA6"), std::string::npos) << keywords;
}

TEST(SummaryModeTest, APagesOwnDescriptionOrOpenGraphDescriptionIsKept) {
  // The page has no plain description, only the Open Graph one, and a paragraph long enough to
  // serve if that were passed over.
  const std::string page =
      "<head><meta property=\"og:description\" content=\"Rows, and the columns.\"></head>\n"
      "<body><p>Other words in a paragraph that is long enough to describe the page.</p>\n";
  PageFile file;
  // 48 characters cover the first line (37 and its line end) and ten letters of the next name: the
  // property tag is still there, and a description tag now follows it.
  EXPECT_EQ(metasOf(file.build(page, summary(), false)).substr(0, 48),
            "og:description=Rows, and the columns.\ndescriptio");
  // The new description repeats the page's own Open Graph text instead of the opening of its body.
  EXPECT_NE(file.read().find(metaLine("description", "Rows, and the columns.")), std::string::npos);
  GeneratorSettings force = summary();
  force.force = true;
  // With force, describe passes over the Open Graph text and takes the paragraph.
  EXPECT_NE(file.build(page, force, false)
                .find(metaLine("description",
                               "Other words in a paragraph that is long enough to describe the "
                               "page.")),
            std::string::npos);
}

TEST(SummaryModeTest, TheStopWordsAreThoseOfThePagesLanguage) {
  // The French list of testdata holds "le" and "la", the English one "the".
  const std::string page =
      "<html lang=\"fr-CA\"><head></head><body><p>Le chat et la souris, the cat.</p>\n";
  // The text mixes French and English so that each list leaves its own mark. "fr-CA" is served by
  // the French list: "le" and "la" drop out, while "the" stays as an ordinary word.
  PageFile file;
  EXPECT_NE(
      file.build(page, summary(), false).find(metaLine("keywords", "chat, et, souris, the, cat")),
      std::string::npos)
      << file.read();
  // Without the summary mode, the run's own list.
  GeneratorSettings settings;
  settings.stop_words.load(programInTestdata(), "english");
  // Now the English list applies in spite of the page's language: "the" is gone, and "le" and "la"
  // are keywords.
  EXPECT_NE(
      file.build(page, settings, false).find(metaLine("keywords", "le, chat, et, la, souris, cat")),
      std::string::npos)
      << file.read();
  // A language without a list of its own: the run's.
  EXPECT_NE(
      file.build("<html lang=\"de\"><head></head><body><p>Der the cat.</p>\n", summary(), false)
          .find(metaLine("keywords", "der, cat")),
      std::string::npos)
      << file.read();
}

TEST(SummaryModeTest, APageThatSendsItsReaderOnGetsNothingWorkedOut) {
  const std::string page =
      "<head><meta http-equiv=\"refresh\" content=\"0; url=https://e.org/new.html\"></head>\n"
      "<body><p>This page has moved to https://e.org/new.html, a page of its own.</p>\n";
  GeneratorSettings settings = summary();
  // A site's address is set on purpose: it would bring cards and a canonical link to any other
  // page, so their absence must come from the refresh.
  settings.publishing.site_url = "https://e.org/";
  PageFile file;
  settings.start_directory = file.folder();
  settings.start_url = "https://e.org/";
  // metasOf leaves out the defaults, so an empty result means no description, keywords, cards or
  // canonical link.
  EXPECT_EQ(metasOf(file.build(page, settings, false)), "");
  // The defaults are still written: the page is processed like others and just gets nothing
  // computed from its text.
  EXPECT_NE(file.read().find(kAuthor), std::string::npos);
}

TEST(SummaryModeTest, KeywordsOffWritesNoKeywords) {
  GeneratorSettings settings;
  // The summary mode stays off, so the switch is seen to work by itself.
  settings.publishing.keywords = false;
  PageFile file;
  EXPECT_EQ(metasOf(file.build("<head></head><body><p>Tulips bloom.</p>\n", settings, false)),
            "description=Tulips bloom.\n");
  // A page's own keywords stay as they are.
  EXPECT_EQ(
      metasOf(file.build("<head><meta name=keywords content=\"Own\"></head><body><p>Tulips.</p>\n",
                         settings, false)),
      "keywords=Own\ndescription=Tulips.\n");
}

// With a site's address, each page gets its cards and its canonical link, from its path in the
// site; a second run changes nothing.
TEST(SummaryModeTest, CardsFromTheSitesAddress) {
  // In a run the start address follows from the command line; here it is set by hand, one folder
  // below the site's address, to show that the page's address is built on the start folder and not
  // on the site's root.
  GeneratorSettings settings = summary();
  settings.publishing.site_url = "https://e.org/docs";
  PageFile file;
  settings.start_directory = file.folder();
  settings.start_url = "https://e.org/docs/guide/";
  const std::string page = file.build(kOpening, settings, false);
  // The comparison starts at the first card, since the description and keywords before it are
  // tested above. The title is decoded, the card's description equals the plain one, and "/site/"
  // has been cut from the page's path.
  EXPECT_EQ(metasOf(page).substr(metasOf(page).find("og:")),
            "og:title=Tables & rows\n"
            "og:description=A table in a relational database is much like a table on paper: It "
            "consists of rows and columns.\n"
            "og:type=website\nog:url=https://e.org/docs/guide/page.html\ntwitter:card=summary\n"
            "canonical=https://e.org/docs/guide/page.html\n");
  // metasOf does not show which attribute carries a name, so the written form is checked here: the
  // card's name stands in `property`, not in `name`.
  EXPECT_NE(page.find("<meta property=\"og:url\" content=\"https://e.org/docs/guide/page.html\">"),
            std::string::npos);
  // The cards written by the first run are read back as the page's own values, so the second run
  // has nothing to add or change.
  EXPECT_EQ(file.build(page, settings, false), page);
  // The page's own canonical address is kept, and is its address in the cards too.
  const std::string own =
      "<head><link rel=\"canonical\" href=\"https://e.org/own.html\"></head><body><p>A.</p>\n";
  // The address in the card is the page's own and not the one built from its path, so card and
  // canonical link agree.
  EXPECT_NE(file.build(own, settings, false)
                .find("<meta property=\"og:url\" content=\"https://e.org/own.html\">"),
            std::string::npos);
  // With force the address built from the path takes the place of the page's own canonical
  // address.
  settings.force = true;
  EXPECT_NE(file.build(own, settings, false)
                .find("<link rel=\"canonical\" href=\"https://e.org/docs/guide/page.html\">"),
            std::string::npos);
}

TEST(SummaryModeTest, TheNowBlockShowsTheCardsAndTheLink) {
  // The summary mode is off: the cards depend on the site's address and on the page not sending
  // its reader on, not on that mode.
  GeneratorSettings settings;
  settings.publishing.site_url = "https://e.org/";
  PageFile file;
  settings.start_directory = file.folder();
  settings.start_url = "https://e.org/";
  file.build("<head><title>T</title></head><body><p>Tulips bloom.</p>\n", settings);
  // The cards come after the last default and the link closes the block, which is the order in
  // which the cards are added to the merged metas and printNow prints. Without the summary mode
  // the card's description is still the one computed for the page.
  EXPECT_NE(file.log().find("DATE-CREATION :  5-Mar-2021\nOG:TITLE : T\nOG:DESCRIPTION : Tulips "
                            "bloom.\nOG:TYPE : website\nOG:URL : https://e.org/page.html\n"
                            "TWITTER:CARD : summary\nCANONICAL LINK : https://e.org/page.html\n"),
            std::string::npos)
      << file.log();
}

}  // namespace
