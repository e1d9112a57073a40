/*
 * Checks how a skin's text is read line by line while the text still ahead keeps changing. A
 * SkinText holds the unread rest: NextLine takes a line off its front, Include puts a file's text
 * before it, and Define rewrites references in it, so the order of these calls decides what a
 * later line says. The plain tests drive it by hand in the loader's place. The fixture tests add
 * the app's variables, real files and the log.
 */
#include "skin/SkinText.h"

#include <gtest/gtest.h>

#include "shell/App.h"
#include "skin/SkinHooks.h"
#include "skin/SkinFixture.h"

namespace dw {
namespace {

std::vector<std::string> AllLines(SkinText& t) {
  std::vector<std::string> lines;
  while (t.More()) lines.push_back(t.NextLine());
  return lines;
}

TEST(SkinText, LinesEndAtCrLfCrOrLf) {
  struct Case { const char* text; std::vector<std::string> lines; };
  const Case cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\n\r\nb\n\rc\r\n", {"a", "", "b", "", "c"}},  // LF CR is two line ends
      {"a\r\nlast line", {"a", "last line"}},            // a last line without its end is read
      {"a\r\nb", {"a"}},                                  // ... unless it is a single character
      {"", {}},
  };
  for (const auto& c : cases) {
    SkinText t(c.text);
    EXPECT_EQ(AllLines(t), c.lines) << c.text;
  }
}

// Unlike NextLine, CutLine returns nothing for a last line without its end, so a caller can tell a
// finished line from a broken-off one. A lone CR is end enough.
TEST(SkinText, CutLineNeedsALineEnd) {
  SkinText t("DASHWRIGHT SKIN");
  EXPECT_FALSE(t.CutLine());
  EXPECT_EQ(t.Unread(), "DASHWRIGHT SKIN");  // the position stays
  SkinText u("DASHWRIGHT SKIN\rx");
  EXPECT_EQ(u.CutLine(), "DASHWRIGHT SKIN");
  EXPECT_EQ(u.Unread(), "x");
}

TEST(SkinText, HeaderIsOneOfThreeInAnyCaseWithNothingAround) {
  for (const char* ok : {"DASHWRIGHT SKIN", "dashwright skin", "Motorium Skin", "trailhound SKIN"})
    EXPECT_TRUE(IsSkinHeader(ok)) << ok;
  for (const char* bad : {" DASHWRIGHT SKIN", "DASHWRIGHT SKIN ", "DASHWRIGHT  SKIN", "DASHWRIGHT", "", "DASHWRIGHT\tSKIN"})
    EXPECT_FALSE(IsSkinHeader(bad)) << bad;
}

// The key is matched as plain text anywhere, even inside a comment. A key without a number after
// it gives 0, while a missing key or a number too big for 32 bits gives nullopt.
TEST(SkinText, SizeSettingTakesTheFirstExactOccurrence) {
  struct Case { const char* text; std::optional<int32_t> want; };
  const Case cases[] = {
      {"# comment /SHOWWIDTH=800\r\n", 800},
      {"/SHOWWIDTH=640\r\n/SHOWWIDTH=800\r\n", 640},
      {"/showwidth=800\r\n", std::nullopt},
      {"/SHOWWIDTH=  320.5px\r\n", 320},  // halves to even
      {"/SHOWWIDTH=abc\r\n", 0},
      {"/SHOWWIDTH=\n900\n", 0},         // the number ends with its line
      {"/SHOWWIDTH=99999999999\r\n", std::nullopt},
      {"nothing here", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(SizeSetting(c.text, "/SHOWWIDTH="), c.want) << c.text;
}

TEST(SkinText, DefineLineSplitsNameAndValue) {
  struct Case { const char* line; std::optional<std::string> name, value; };
  const Case cases[] = {
      {"/DEFINE color 255,0,0", "color", "255,0,0"},
      {"/DEFINE title  two  blanks ", "title", " two  blanks "},
      {"/DEFINE empty", "empty", ""},
      {"/DEFINE empty ", "empty", ""},
      {"/DEFINE  x", std::nullopt, std::nullopt},  // no name after the first blank
      {"/DEFINE ", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    auto parts = ParseDefine(c.line);
    ASSERT_EQ(parts.has_value(), c.name.has_value()) << c.line;
    if (!parts) continue;
    EXPECT_EQ(parts->name, *c.name) << c.line;
    EXPECT_EQ(parts->value, *c.value) << c.line;
  }
}

// The first line was taken before Define ran and so keeps its #COLOR#; #colour# is another name
// and stays too.
TEST(SkinText, DefineReplacesOnlyTheUnreadTextInAnyCase) {
  SkinText t("L,#COLOR#\r\n/DEFINE color 1,2,3\r\nL,#COLOR#,#Color#,#colour#\r\n");
  EXPECT_EQ(t.NextLine(), "L,#COLOR#");
  EXPECT_EQ(t.NextLine(), "/DEFINE color 1,2,3");
  t.Define("color", "1,2,3");
  EXPECT_EQ(t.NextLine(), "L,1,2,3,1,2,3,#colour#");
  EXPECT_FALSE(t.More());
}

// Without the line end that Include adds after "B,two", the next line read would be
// "B,twoB,after".
TEST(SkinText, IncludedTextComesFirstAndEndsItsLastLine) {
  SkinText t("INC a\r\nB,after\r\n");
  t.NextLine();
  EXPECT_EQ(t.Include("B,one\r\nB,two"), SkinText::Grow::Done);
  EXPECT_EQ(AllLines(t), (std::vector<std::string>{"B,one", "B,two", "B,after"}));
}

TEST(SkinText, IncludesAreBoundedByCountAndBytes) {
  SkinText t("x\r\n");
  for (size_t i = 0; i < SkinText::kMaxIncludes; ++i) ASSERT_EQ(t.Include("y"), SkinText::Grow::Done);
  EXPECT_EQ(t.Include("y"), SkinText::Grow::TooManyIncludes);
  EXPECT_EQ(t.BoundMet(), SkinText::Grow::TooManyIncludes);

  // The bytes count over the whole load, whatever was read meanwhile.
  SkinText b("x\r\n", 100);
  // These 60 bytes are read away and still count: 60 + 60 is over the bound of 100. The one byte
  // of "c" would fit by itself, but a load that has met its bound takes no more.
  EXPECT_EQ(b.Include(std::string(60, 'a')), SkinText::Grow::Done);
  while (b.More()) b.NextLine();
  EXPECT_EQ(b.Include(std::string(60, 'b')), SkinText::Grow::TooLarge);
  EXPECT_EQ(b.Include("c"), SkinText::Grow::TooLarge);  // past the bound nothing more
  EXPECT_FALSE(b.More());
}

// Defines that double their own references: the growth stops at the bound
// and the references past it stay as written.
TEST(SkinText, DefineGrowthIsBounded) {
  // Each define turns every #a# into two, which without a bound would make 2^40 references. At 3
  // characters each, 2^14 of them take 49152 bytes and 2^15 would take 98304, so 64 KB cannot hold
  // the fifteenth doubling.
  constexpr size_t kBytes = 64 * 1024;
  std::string skin;
  for (int i = 0; i < 40; ++i) skin += "/DEFINE a\r\n";  // the value is given below
  skin += "L,#a#\r\nL,#a#\r\n";
  SkinText t(skin, kBytes);
  std::vector<std::string> lines;
  while (t.More()) {
    lines.push_back(t.NextLine());
    if (lines.back().rfind("/DEFINE ", 0) == 0) t.Define("a", "#a##a#");
  }
  ASSERT_EQ(lines.size(), 42u);
  const std::string& first = lines[40];
  EXPECT_GT(first.size(), kBytes / 2);
  EXPECT_LE(first.size(), kBytes + 64 * 6);
  EXPECT_EQ(t.BoundMet(), SkinText::Grow::TooLarge);
  EXPECT_EQ(lines[41], "L,#a#");  // the budget is spent
}

// A define acts on the text not read yet, however it got there: the rest of
// an including file, an included file read later, a value that names a
// later define; never on text included after it.
TEST(SkinText, DefinesReachWhatWasUnreadWhenTheyWereRead) {
  // Worked through: a=1 makes the outer line L,1,#b#, and the text included afterwards keeps its
  // #a#. Then b puts #a#2 in place of #b# in both remaining L lines, and a=3 resolves the #a# it
  // brought along. That gives L,3,32 from the included text and L,1,32 from the outer one.
  SkinText t("/DEFINE a 1\r\nINC\r\nL,#a#,#b#\r\n");
  std::vector<std::string> lines;
  while (t.More()) {
    const std::string line = t.NextLine();
    lines.push_back(line);
    if (line == "/DEFINE a 1") t.Define("a", "1");
    if (line == "INC") t.Include("L,#a#\r\n/DEFINE b #a#2\r\n/DEFINE a 3\r\nL,#A#,#b#");
    if (line == "/DEFINE b #a#2") t.Define("b", "#a#2");
    if (line == "/DEFINE a 3") t.Define("a", "3");
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"/DEFINE a 1", "INC", "L,#a#", "/DEFINE b #a#2", "/DEFINE a 3",
                                            "L,3,32", "L,1,32"}));
}

// A suite name of its own is needed, because gtest does not let TEST and TEST_F share one.
class SkinTextFiles : public test::SkinTest {};

// A $ opens a reference only when a second $ closes it, so "cost $5" passes unchanged. An unknown
// name and a variable set to "" both give nothing.
TEST_F(SkinTextFiles, ExpandVariablesReplacesKnownNamesAndDropsUnknownOnes) {
  app().shell.Variables.Set("note", "hello");
  app().shell.Variables.Set("Empty", "");
  struct Case { const char* in; const char* out; };
  const Case cases[] = {
      {"$note$", "hello"},      {"a $NOTE$ b", "a hello b"}, {"$missing$!", "!"},
      {"$empty$x", "x"},        {"cost $5", "cost $5"},      {"$note$ and $", "hello and $"},
      {"$$", ""},               {"no references", "no references"},
  };
  for (const auto& c : cases) EXPECT_EQ(app().skin.Hooks.ExpandVariables(c.in), c.out) << c.in;
}

TEST_F(SkinTextFiles, IncludeLinesReadFilesOfTheSkinFolder) {
  skin.Write("Parts/Common.inc", "B,inc\n");
  // This file exists one level above the source's folder, so the last case is not refused merely
  // for want of a file.
  skin.Write("outside.inc", "B,outside\r\n");
  app().shell.Variables.Set("part", "common");
  const SkinSource source{skin.Path() + "Parts/", "a.skin"};
  struct Case { const char* line; bool included; };
  const Case cases[] = {
      {"INC common.inc", true},       // another letter case
      {"inc,COMMON.INC  ", true},     // any separator, trimmed
      {"INC $part$.inc", true},       // variables expanded
      {"INC missing.inc", false},
      {"INC ", false},
      {"INC", false},
      {"INC ..\\outside.inc", false},  // nothing outside the folder
  };
  for (const auto& c : cases) {
    SkinText t("rest\r\n");
    IncludeLine(t, source, c.line);
    // The file already ends in LF, yet a CR LF is added after it, so an empty line follows
    // "B,inc".
    EXPECT_EQ(t.Unread(), c.included ? "B,inc\n\r\nrest\r\n" : "rest\r\n") << c.line;
  }
  EXPECT_TRUE(LogStarting("ERROR").empty());
}

TEST_F(SkinTextFiles, TheFirstBoundOfALoadIsLoggedOnce) {
  skin.Write("self.inc", "INC self.inc\r\nB,1\r\n");
  const SkinSource source{skin.Path(), "loop.skin"};
  SkinText t("INC self.inc\r\n", SkinText::kMaxBytes, "loop.skin");
  size_t lines = 0;
  // The 10000 ends the loop should the include bound fail, so that the test reports it instead of
  // hanging.
  while (t.More() && lines < 10000) {
    const std::string line = t.NextLine();
    if (line.rfind("INC", 0) == 0) IncludeLine(t, source, line);
    ++lines;
  }
  EXPECT_FALSE(t.More());
  // With 256 includes that is 769 lines. Of these, 257 are INC lines, one from the text and one
  // per include, and the last of them is refused and logged.
  EXPECT_EQ(lines, 1 + 3 * SkinText::kMaxIncludes);  // each include: its two lines and the line end added
  EXPECT_EQ(LogStarting("ERROR: "),
            std::vector<std::string>{"ERROR: LoadSkin: loop.skin includes more than 256 files; further INC lines are ignored"});
}

TEST_F(SkinTextFiles, ADefineValueKeepsTheVariableAsItWasThen) {
  const SkinSource source{skin.Path(), "a.skin"};
  app().shell.Variables.Set("v", "first");
  SkinText t("L,#NAME#\r\n");
  // $v$ is expanded as the define is read, so "first!" is what replaces #NAME# and the later Set
  // changes nothing.
  DefineLine(t, source, "/DEFINE name $v$!");
  app().shell.Variables.Set("v", "second");
  EXPECT_EQ(t.NextLine(), "L,first!");
}

}  // namespace
}  // namespace dw
