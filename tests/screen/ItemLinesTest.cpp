// Item lines become records: which field goes where, how numbers are read,
// and what broken lines leave behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw/Flash.h"
#include "support/MoviePlayers.h"
#include "platform/forms/TextBox.h"
#include "screen/ScreenFixture.h"
#include "shell/App.h"

namespace dw::test {
namespace {

using ItemLines = ScreenTest;
using namespace std::string_literals;

struct ButtonCase {
  const char* line;
  ButtonItem want;
};

TEST_F(ItemLines, ButtonAndKeyLinesFillTheirFields) {
  const std::vector<ButtonCase> cases = {
      {R"(B,10,20,30,40,"play",&hold)",
       {.Id = "b", .Left = 10, .Top = 20, .Width = 30, .Height = 40, .Command = "\"play\"", .SecondText = "&hold"}},
      // A lower-case b is a button; commands and second texts are trimmed.
      {R"(bNext,1,2,3,4,  "next" , @HOLD )",
       {.Id = "bnext", .Left = 1, .Top = 2, .Width = 3, .Height = 4, .Command = "\"next\"", .SecondText = "@HOLD"}},
      // A keyboard key: number, characters without and with shift, command.
      {R"(K1,5,6,7,8,12,97,65,"a",&x)",
       {.Id = "k1",
        .Left = 5,
        .Top = 6,
        .Width = 7,
        .Height = 8,
        .Command = "\"a\"",
        .SecondText = "&x",
        .NormalChar = 97,
        .ShiftedChar = 65,
        .KeyNumber = 12}},
      // Character codes 0: a plain command.
      {R"(k2,5,6,7,8,0,0,0,"enter")",
       {.Id = "k2", .Left = 5, .Top = 6, .Width = 7, .Height = 8, .Command = "\"enter\""}},
      // Any other letter reads as a keyboard key.
      {R"(Q,1,2,3,4,9,98,66,"b")",
       {.Id = "q",
        .Left = 1,
        .Top = 2,
        .Width = 3,
        .Height = 4,
        .Command = "\"b\"",
        .NormalChar = 98,
        .ShiftedChar = 66,
        .KeyNumber = 9}},
      // Whole numbers: the whole text must be a number; halves go to even.
      {R"(B,10px,&H10,2.5,3.5,"c")", {.Id = "b", .Top = 16, .Width = 2, .Height = 4, .Command = "\"c\""}},
      {"B, -1.5 ,1e2,7 , x ,cmd", {.Id = "b", .Left = -2, .Top = 100, .Width = 7, .Command = "cmd"}},
      // Too large for 32 bits, or for a character code: that field stays 0.
      {R"(K,99999999999,1,1,1,1,70000,66,"x")",
       {.Id = "k", .Top = 1, .Width = 1, .Height = 1, .Command = "\"x\"", .ShiftedChar = 66, .KeyNumber = 1}},
      // Broken lines leave empty or zero fields.
      {"", {}},
      {"B", {.Id = "b"}},
      {"B,1,2", {.Id = "b", .Left = 1, .Top = 2}},
      {",1,2,3,4,5,6,7,8", {.Left = 1, .Top = 2, .Width = 3, .Height = 4, .Command = "8", .NormalChar = 6,
                            .ShiftedChar = 7, .KeyNumber = 5}},
  };
  for (const auto& c : cases) screen().AddBtn(c.line);
  const auto& table = screen().ButtonTable();
  ASSERT_EQ(table.size(), cases.size() + 1);
  EXPECT_EQ(table[0], ButtonItem{});
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(table[i + 1], cases[i].want) << cases[i].line;
  EXPECT_EQ(screen().GetButtonCount(), std::to_string(cases.size()));
}

struct LabelCase {
  const char* line;
  LabelItem want;
};

TEST_F(ItemLines, LabelLinesFillTheirFields) {
  const std::vector<LabelCase> cases = {
      {R"(L1,10,20,300,40,255,128,0,12,"Arial:B","title","center")",
       {.Id = "l1",
        .Left = 10,
        .Top = 20,
        .Width = 300,
        .Height = 40,
        .Colour = 255 + 128 * 256,
        .FontSize = 12,
        .FontName = "\"Arial:B\"",
        .Code = "\"title\"",
        .Mode = "\"center\""}},
      // A colour part that is not a number leaves the whole colour 0.
      {R"(L,1,2,3,4,255,0,abc,10,"A","c","m")",
       {.Id = "l", .Left = 1, .Top = 2, .Width = 3, .Height = 4, .FontSize = 10, .FontName = "\"A\"", .Code = "\"c\"",
        .Mode = "\"m\""}},
      // So does a colour too large for 32 bits.
      {R"(L,0,0,0,0,255,255,99999,8,"A","c","m")",
       {.Id = "l", .FontSize = 8, .FontName = "\"A\"", .Code = "\"c\"", .Mode = "\"m\""}},
      // Commas between double quotes belong to their field; texts are trimmed.
      {R"(L,1,2,3,4,0,0,255,12.5, "Tahoma" ,"a,b","scroll||x>>y")",
       {.Id = "l",
        .Left = 1,
        .Top = 2,
        .Width = 3,
        .Height = 4,
        .Colour = 255 * 65536,
        .FontSize = 12,
        .FontName = "\"Tahoma\"",
        .Code = "\"a,b\"",
        .Mode = "\"scroll||x>>y\""}},
      // An open quote keeps every later comma: one field after the code.
      {R"(L,"unterminated,1,2)", {.Id = "l"}},
      {"", {}},
      {"L,5", {.Id = "l", .Left = 5}},
  };
  for (const auto& c : cases) {
    std::string line = c.line;
    screen().Addlbl(line);
  }
  const auto& table = screen().LabelTable();
  ASSERT_EQ(table.size(), cases.size() + 1);
  EXPECT_EQ(table[0], LabelItem{});
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(table[i + 1], cases[i].want) << cases[i].line;
}

TEST_F(ItemLines, LabelLineMarksItsOtherCommasInTheCallersText) {
  std::string line = R"(L,1,2,"a,b",x)";
  screen().Addlbl(line);
  EXPECT_EQ(line, "L\0" "1\0" "2\0" "\"a,b\"\0" "x"s);
  // The first character is not looked at: a quote there opens nothing.
  std::string quoteFirst = R"("L,1)";
  screen().Addlbl(quoteFirst);
  EXPECT_EQ(quoteFirst, "\"L\0" "1"s);
}

TEST_F(ItemLines, LabelFontSizeHalvesToEvenInEitherLocale) {
  for (bool decimalComma : {false, true}) {
    app().shell.DecimalComma = decimalComma;
    for (const char* size : {"12.5", "13.5", "12"}) {
      std::string line = std::string("L,0,0,0,0,0,0,0,") + size + R"(,"A","c","m")";
      screen().Addlbl(line);
    }
  }
  const auto& table = screen().LabelTable();
  const std::vector<int16_t> want = {12, 14, 12, 12, 14, 12};
  ASSERT_EQ(table.size(), want.size() + 1);
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(table[i + 1].FontSize, want[i]) << i;
}

TEST_F(ItemLines, StyleLinesAreKeptAsGiven) {
  screen().AddStyle("track.bmp");
  screen().AddStyle("\"Y,track.bmp\"");
  screen().AddStyle("");
  EXPECT_EQ(screen().StyleTable(), (std::vector<std::string>{"", "track.bmp", "\"Y,track.bmp\"", ""}));
}

struct IndicatorCase {
  const char* line;
  IndicatorItem want;
};

TEST_F(ItemLines, IndicatorLinesReadTheirMarksAndPictureCodes) {
  const std::vector<IndicatorCase> cases = {
      {R"(I,1,2,3,4,"play")", {.Left = 1, .Top = 2, .Width = 3, .Height = 4, .Code = "\"play\""}},
      // The marks go wherever they stand, in either case.
      {R"(I,0,0,0,0,"vol:A")", {.Code = "\"vol\"", .KeepAspect = true}},
      {R"(I,0,0,0,0,":fvol:F")", {.Code = "\"vol\"", .Fade = true}},
      {R"(I,0,0,0,0, ":avol:f" )", {.Code = "\"vol\"", .KeepAspect = true, .Fade = true}},
      // Codes within "albumart, coverart, picture" fade, without regard to case.
      {R"(I,0,0,0,0,"art")", {.Code = "\"art\"", .Fade = true}},
      {R"(I,0,0,0,0,"cover")", {.Code = "\"cover\"", .Fade = true}},
      {R"(I,0,0,0,0,"PICTURE")", {.Code = "\"PICTURE\"", .Fade = true}},
      {R"(I,0,0,0,0,"albumart:a")", {.Code = "\"albumart\"", .KeepAspect = true, .Fade = true}},
      // An empty code fades, and so does one too short to hold quotes.
      {R"(I,0,0,0,0,"")", {.Code = "\"\"", .Fade = true}},
      {R"(I,0,0,0,0,x)", {.Code = "x", .Fade = true}},
      {R"(I,0,0,0,0,"shuffle",later,fields)", {.Code = "\"shuffle\""}},
      {"I,1,2", {.Left = 1, .Top = 2, .Fade = true}},
  };
  for (const auto& c : cases) screen().AddInd(c.line);
  const auto& table = screen().IndicatorTable();
  ASSERT_EQ(table.size(), cases.size() + 1);
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(table[i + 1], cases[i].want) << cases[i].line;
}

TEST_F(ItemLines, FlashLinesPlaceTheirMovieScaled) {
  Size(800, 480, 1000, 600);
  app().shell.skinpath = "/skins/night/";
  app().mixer.MixerNames = "Master\rWave\r";
  screen().AddFlash(R"(F,100,50,200,100," clock.swf ")");
  ASSERT_EQ(screen().SF.size(), 2u);  // the first movie is element 1
  const Flash& movie = *screen().SF[1];
  EXPECT_DOUBLE_EQ(movie.Left(), 125);
  EXPECT_DOUBLE_EQ(movie.Top(), 62.5);
  EXPECT_DOUBLE_EQ(movie.Width(), 250);
  EXPECT_DOUBLE_EQ(movie.Height(), 125);
  EXPECT_EQ(movie.Movie(), "/skins/night/clock.swf");
  EXPECT_TRUE(movie.Transparent);
  EXPECT_FALSE(movie.Visible());  // shown at the screen's first show
  EXPECT_EQ(movie.Bounds(), (platform::Rect{125, 62, 250, 125}));
  // The movie hears of the mixer's lines (no volumes before the first read).
  EXPECT_EQ(MovieVar(movie, "MIXERNAMES"), "Master\rWave\r");
  EXPECT_EQ(MovieVar(movie, "MIXERVOLS"), "");
  EXPECT_EQ(SetVarCalls(movie), 2);
}

TEST_F(ItemLines, OnlyASeventhAndLastFieldSolidMakesAMovieOpaque) {
  const std::vector<std::pair<const char*, bool>> cases = {
      {R"(F,0,0,10,10,"m.swf",solid)", false},
      {R"(F,0,0,10,10,"m.swf",SOLID)", false},
      {R"(F,0,0,10,10,"m.swf",solid,x)", true},
      {R"(F,0,0,10,10,"m.swf", solid)", true},
      {R"(F,0,0,10,10,"m.swf")", true},
      {R"(F,10px,0)", true},
  };
  for (const auto& [line, transparent] : cases) screen().AddFlash(line);
  ASSERT_EQ(screen().SF.size(), cases.size() + 1);
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(screen().SF[i + 1]->Transparent, cases[i].second) << cases[i].first;
  EXPECT_DOUBLE_EQ(screen().SF.back()->Left(), 0);  // "10px" is not a number here
}

TEST_F(ItemLines, TextBoxLinesSetUpTheirBoxes) {
  Size(800, 480, 1000, 600);
  app().shell.DecimalComma = true;  // the box reads numbers the same everywhere
  screen().AddTextbox(R"(T,12px,80,200,40,255,0,0,0,0,255,10.75,"Tahoma:b","numberhome")");
  screen().AddTextbox(R"(T,0,0,10,10,1,2,3,4,5,6,9,"Arial","contactname")");
  screen().AddTextbox("T");
  ASSERT_EQ(screen().txt.size(), 3u);  // the first box is element 0
  EXPECT_TRUE(screen().FirstTextboxIsUsed());

  const platform::TextBox& first = *screen().txt[0];
  EXPECT_EQ(first.Bounds(), (platform::Rect{15, 100, 250, 50}));
  EXPECT_EQ(first.ForeColour(), 255u);
  EXPECT_EQ(first.BackColour(), 255u << 16);
  EXPECT_DOUBLE_EQ(first.Font().size, 10.75);
  EXPECT_TRUE(first.Font().bold);
  EXPECT_EQ(first.Font().name, "Tahoma");
  EXPECT_EQ(first.Tag, "numberhome");
  EXPECT_TRUE(first.Visible());
  EXPECT_TRUE(first.MultiLine());

  const platform::TextBox& second = *screen().txt[1];
  EXPECT_EQ(second.Index(), 1);
  EXPECT_EQ(second.ForeColour(), 1u + 2 * 256 + 3 * 65536);
  EXPECT_FALSE(second.Font().bold);
  EXPECT_EQ(second.Font().name, "Arial");
  EXPECT_EQ(second.Tag, "contactname");

  // Unscaled, a left of "12px" is 12.
  Size(800, 480, 800, 480);
  screen().AddTextbox(R"(T,12px,7.5,3,4)");
  EXPECT_EQ(screen().txt[3]->Bounds(), (platform::Rect{12, 8, 3, 4}));

  // A bare line still makes a visible box with its fields untouched.
  const platform::TextBox& third = *screen().txt[2];
  EXPECT_EQ(third.Bounds(), (platform::Rect{}));
  EXPECT_TRUE(third.Visible());
  EXPECT_EQ(third.Tag, "");
}

TEST_F(ItemLines, GarbageLinesEachAppendOneItemAndNeverCrash) {
  const std::vector<std::string> lines = {
      "",
      ",,,,,,,,,,,,,,,,",
      "\xff\xfe\x80,\xc3,\"\"\"\",&H,&HFFFFFFFFFF,1e999,-1e999,nan,inf",
      std::string(5000, ','),
      std::string("L\0,1\0,\"", 8),
      "\"\"\"\"\"\"\"",
      "S1,1,2,3,4,5,6,7,8,v,-7,\"\",1,\"a\",\"b\"",
      "S1,1,2,3,4,5,6,7,8,v,99999999999999999999,\"\\..\\..\\etc\",1,\"a\",\"b\"",
  };
  size_t n = 0;
  for (const auto& line : lines) {
    std::string copy = line;
    screen().AddBtn(line);
    screen().Addlbl(copy);
    screen().AddStyle(line);
    screen().AddSldr(line);
    screen().AddInd(line);
    screen().AddFlash(line);
    screen().AddTextbox(line);
    ++n;
    EXPECT_EQ(screen().LabelTable().size(), n + 1);
    EXPECT_EQ(screen().StyleTable().size(), n + 1);
    EXPECT_EQ(screen().SliderTable().size(), n + 1);
    EXPECT_EQ(screen().ButtonTable().size(), 2 * n + 1);  // a button and a slider's button
    EXPECT_EQ(screen().IndicatorTable().size(), n + 1);
    EXPECT_EQ(screen().SF.size(), n + 1);
    EXPECT_EQ(screen().txt.size(), n);
  }
  EXPECT_EQ(screen().SliderTable()[7].Style, "");  // a negative style number names no picture
}

TEST(GestureZones, TextsAreTheirOwnKeysWithoutRegardToCase) {
  TextCollection zones;
  EXPECT_TRUE(zones.Add("NG,1,2,3,4"));
  EXPECT_TRUE(zones.Add("NG, 1,2,3,4"));
  EXPECT_FALSE(zones.Add("ng,1,2,3,4"));
  EXPECT_EQ(zones.Items(), (std::vector<std::string>{"NG,1,2,3,4", "NG, 1,2,3,4"}));
  EXPECT_TRUE(zones.Contains("Ng,1,2,3,4"));
  EXPECT_TRUE(zones.Remove("nG,1,2,3,4"));
  EXPECT_FALSE(zones.Remove("NG,1,2,3,4"));
  EXPECT_EQ(zones.Count(), 1u);
}

}  // namespace
}  // namespace dw::test
