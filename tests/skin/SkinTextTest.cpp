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

TEST(SkinText, DefineReplacesOnlyTheUnreadTextInAnyCase) {
  SkinText t("L,#COLOR#\r\n/DEFINE color 1,2,3\r\nL,#COLOR#,#Color#,#colour#\r\n");
  EXPECT_EQ(t.NextLine(), "L,#COLOR#");
  EXPECT_EQ(t.NextLine(), "/DEFINE color 1,2,3");
  EXPECT_EQ(t.Define("color", "1,2,3"), SkinText::Grow::Done);
  EXPECT_EQ(t.NextLine(), "L,1,2,3,1,2,3,#colour#");
  EXPECT_FALSE(t.More());
}

TEST(SkinText, IncludedTextComesFirstAndEndsItsLastLine) {
  SkinText t("INC a\r\nB,after\r\n");
  t.NextLine();
  EXPECT_EQ(t.Include("B,one\r\nB,two"), SkinText::Grow::Done);
  EXPECT_EQ(AllLines(t), (std::vector<std::string>{"B,one", "B,two", "B,after"}));
}

TEST(SkinText, GrowthIsBounded) {
  SkinText t("x\r\n");
  for (size_t i = 0; i < SkinText::kMaxIncludes; ++i) ASSERT_EQ(t.Include("y"), SkinText::Grow::Done);
  EXPECT_EQ(t.Include("y"), SkinText::Grow::TooManyIncludes);
  EXPECT_EQ(t.BoundMet(), SkinText::Grow::TooManyIncludes);

  // A define that doubles its own references stops at the size bound and
  // leaves the text as it was.
  constexpr size_t kBytes = 64 * 1024;
  SkinText d(std::string(1000, '-') + "#a##a#", kBytes);
  SkinText::Grow g = SkinText::Grow::Done;
  int rounds = 0;
  while (g == SkinText::Grow::Done && rounds < 100) {
    g = d.Define("a", "#a##a#");
    ++rounds;
  }
  EXPECT_EQ(g, SkinText::Grow::TooLarge);
  EXPECT_LE(d.Unread().size(), kBytes);
  const std::string before(d.Unread());
  EXPECT_EQ(d.Define("a", "#a##a#"), SkinText::Grow::TooLarge);
  EXPECT_EQ(d.Unread(), before);
  EXPECT_EQ(d.Define("a", "b"), SkinText::Grow::Done);  // one that fits still works
  // Once a bound is met nothing more is included.
  EXPECT_EQ(d.Include("z"), SkinText::Grow::TooLarge);
}

class SkinTextFiles : public test::SkinTest {};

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
    EXPECT_EQ(t.Unread(), c.included ? "B,inc\n\r\nrest\r\n" : "rest\r\n") << c.line;
  }
  EXPECT_TRUE(LogStarting("ERROR").empty());
}

TEST_F(SkinTextFiles, TheFirstBoundOfALoadIsLoggedOnce) {
  skin.Write("self.inc", "INC self.inc\r\nB,1\r\n");
  const SkinSource source{skin.Path(), "loop.skin"};
  SkinText t("INC self.inc\r\n");
  size_t lines = 0;
  while (t.More() && lines < 10000) {
    const std::string line = t.NextLine();
    if (line.rfind("INC", 0) == 0) IncludeLine(t, source, line);
    ++lines;
  }
  EXPECT_FALSE(t.More());
  EXPECT_EQ(lines, 1 + 3 * SkinText::kMaxIncludes);  // each include: its two lines and the line end added
  EXPECT_EQ(LogStarting("ERROR: "),
            std::vector<std::string>{"ERROR: LoadSkin: loop.skin includes more than 256 files; further INC lines are ignored"});
}

TEST_F(SkinTextFiles, ADefineValueKeepsTheVariableAsItWasThen) {
  const SkinSource source{skin.Path(), "a.skin"};
  app().shell.Variables.Set("v", "first");
  SkinText t("L,#NAME#\r\n");
  DefineLine(t, source, "/DEFINE name $v$!");
  app().shell.Variables.Set("v", "second");
  EXPECT_EQ(t.NextLine(), "L,first!");
}

}  // namespace
}  // namespace dw
