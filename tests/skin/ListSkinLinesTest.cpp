// The list lines of a skin: the browser look line SD, the size lines of 20,
// 23 and 26 fields, the phone list's P line and the list look line IL.
#include <gtest/gtest.h>

#include "skin/SkinFixture.h"
#include "skin/SkinLines.h"
#include "skin/SkinText.h"
#include "touchlist/TouchList.h"

namespace dw {
namespace {

// code, then fields 1.. as given, padded with "1" to n fields.
std::string Line(const std::string& code, int n, std::vector<std::string> given = {}) {
  std::string line = code;
  for (int i = 1; i < n; ++i) line += "," + (static_cast<size_t>(i - 1) < given.size() ? given[i - 1] : "1");
  return line;
}

// A 20-field size line: place, folder colour r g b, three unread, the two
// highlight colours, transparency, size, font.
std::string Size20(const std::string& code, const std::string& r, const std::string& g, const std::string& b,
                   const std::string& transparency = "true", const std::string& size = "12") {
  return Line(code, 20, {"10", "20", "300", "200", r, g, b, "0", "0", "0", "1", "2", "3", "4", "5", "6",
                         transparency, size, "\"Arial\""});
}

class ListSkinLines : public test::SkinTest {
 protected:
  void Lines(std::initializer_list<std::string> lines) {
    for (std::string l : lines) DispatchSkinLine(screen(), source, text, l);
  }
  SkinSource source{"", "a.skin"};
  SkinText text{""};
};

TEST_F(ListSkinLines, SizeLinesChooseTheirListByFieldCount) {
  Lines({Size20("SC", "0", "0", "255")});
  EXPECT_TRUE(screen().ShowCL);
  EXPECT_EQ(screen().CL->Bounds(), (platform::Rect{10, 20, 300, 200}));
  EXPECT_EQ(screen().CL->DirRGB, 16711680);
  EXPECT_EQ(screen().CL->FileRGB, 16711680);
  EXPECT_EQ(screen().CL->SelBackRGB, 1 + 2 * 256 + 3 * 65536);
  EXPECT_EQ(screen().CL->SelRGB, 4 + 5 * 256 + 6 * 65536);
  EXPECT_FALSE(screen().ShowDL);
  Lines({Size20("S1", "0", "0", "255")});
  EXPECT_TRUE(screen().ShowDL);
  EXPECT_EQ(screen().DL->FileRGB, 16711680);

  for (int n : {21, 22, 24, 25}) {
    ResetApp();
    app().runtime = &platform.Runtime();
    handle = NewScreen();
    Lines({Line("S1", n)});
    EXPECT_FALSE(screen().ShowDL || screen().ShowPL || screen().ShowCL) << n;
    EXPECT_EQ(screen().DL->Bounds(), (platform::Rect{})) << n;
  }
  for (int n : {3, 15, 21}) {
    Lines({Line("sd", n, {"2"})});
    EXPECT_EQ(screen().DL->Alignment, 2) << n;  // the look line, whatever its length
    screen().DL->Alignment = 0;
  }
}

TEST_F(ListSkinLines, ColoursTransparencyAndFontSizeEachOnTheirOwn) {
  screen().CL->DirRGB = 77;
  Lines({Size20("SC", "x", "0", "255")});
  EXPECT_EQ(screen().CL->DirRGB, 77);  // a failed field leaves the whole colour
  struct Case { const char* field; bool before; bool want; };
  for (const Case c : {Case{"true", true, false}, Case{"0", false, true}, Case{"maybe", true, true},
                       Case{"maybe", false, false}}) {
    screen().CL->Transparency = c.before;
    Lines({Size20("SC", "0", "0", "0", c.field)});
    EXPECT_EQ(screen().CL->Transparency, c.want) << c.field;
  }
  app().shell.DecimalComma = true;
  struct Size { const char* field; const char* want; };
  for (const Size s : {Size{"10.5", "10"}, Size{"11.5", "12"}}) {
    Lines({Size20("SC", "0", "0", "0", "true", s.field)});
    EXPECT_EQ(screen().CL->FSize, s.want) << s.field;
  }
  EXPECT_EQ(screen().CL->Fname, "Arial");
}

TEST_F(ListSkinLines, PlaylistAndWideBrowserLinesReadTheirOwnFields) {
  Lines({Line("S1", 23, {"1", "2", "3", "4", "255", "0", "0", "9", "9", "9", "9", "9", "9", "0", "0", "7", "0",
                         "8", "0", "false", "14", " \"Tahoma\" "})});
  TouchList& pl = *screen().PL;
  EXPECT_TRUE(screen().ShowPL);
  EXPECT_EQ(pl.FileRGB, 255);
  EXPECT_EQ(pl.DirRGB, 0xFFFFFF);
  EXPECT_EQ(pl.SelBackRGB, 7 * 65536);
  EXPECT_EQ(pl.SelRGB, 8 * 256);
  EXPECT_TRUE(pl.Transparency);
  EXPECT_EQ(pl.FSize, "14");
  EXPECT_EQ(pl.Fname, "Tahoma");
  Lines({Line("S1", 26, {"1", "2", "3", "4", "9", "9", "9", "9", "9", "9", "1", "0", "0", "2", "0", "0", "3", "0",
                         "0", "4", "0", "0", "1", "16", "\"Verdana\""})});
  TouchList& dl = *screen().DL;
  EXPECT_EQ(dl.DirRGB, 1);
  EXPECT_EQ(dl.FileRGB, 2);
  EXPECT_EQ(dl.SelBackRGB, 3);
  EXPECT_EQ(dl.SelRGB, 4);
  EXPECT_FALSE(dl.Transparency);
  EXPECT_EQ(dl.Fname, "Verdana");
}

// The look line's surface mode and the IL line read "usedx" alike; a value
// that is no switch keeps the start-up default, true.
TEST_F(ListSkinLines, UsedxAllowsTheSurfaceModeAlikeForSdAndIlLines) {
  struct Case { const char* usedx; bool allowed; };
  const Case cases[] = {{"true", true}, {"FALSE", false}, {"0", false}, {"-1", true},
                        {"maybe", true}, {"", true},       {" false ", false}};
  for (const Case& c : cases) {
    app().shell.Variables.Set("usedx", c.usedx);
    Lines({"SD,0,3,1,1"});
    EXPECT_EQ(screen().DL->DisplayMode, c.allowed ? 3 : 0) << c.usedx;
    EXPECT_EQ(ClassifySkinLine("IL,PL,row.bmp,sel.bmp") == SkinLineKind::ListLook, c.allowed) << c.usedx;
  }
}

TEST_F(ListSkinLines, BrowserLookLine) {
  app().shell.Variables.Set("usedx", "false");
  Lines({"SD,1,3,40,30"});
  TouchList& dl = *screen().DL;
  EXPECT_EQ(dl.Alignment, 1);
  EXPECT_EQ(dl.DisplayMode, 0);  // the fast mode is not allowed
  EXPECT_EQ(dl.IconWidth, 40);
  EXPECT_EQ(dl.IconHeight, 30);
  EXPECT_EQ(dl.Tag, "DEFAULT");
  EXPECT_FALSE(screen().ShowDL);
  Lines({"SD,0,2,1,1"});
  EXPECT_EQ(dl.DisplayMode, 2);
  app().shell.Variables.Set("usedx", "true");
  app().shell.Variables.Set("music", "/m");
  Lines({"SD,0,3,1,1, \"$music$/rock\" ,\"mp3\", no"});
  EXPECT_EQ(dl.DisplayMode, 3);
  EXPECT_EQ(dl.Tag, "/m/rock");
  EXPECT_EQ(dl.FileTypes, "mp3");
  EXPECT_EQ(dl.ShowExt, -1);  // " no" is no truth value
  Lines({"SD,0,3,1,1,\"x\",\"mp3\",false"});
  EXPECT_EQ(dl.ShowExt, 0);
  EXPECT_EQ(dl.FileTypes, "mp3");
}

TEST_F(ListSkinLines, FastModeListsAreGestureFreeZonesOnce) {
  screen().CL->DisplayMode = 3;
  const std::string line = Size20("SC", "0", "0", "0");
  Lines({line, line});
  EXPECT_EQ(screen().NGs.Count(), 1u);
  EXPECT_TRUE(screen().NGs.Contains(line));
  Lines({Size20("S1", "0", "0", "0")});  // DL is not in the fast mode
  EXPECT_EQ(screen().NGs.Count(), 1u);
}

TEST_F(ListSkinLines, PhoneLineSetsAlignmentOnlyFromItsTwentyFirstField) {
  Lines({Line("P", 20)});
  EXPECT_TRUE(screen().ShowPB);
  EXPECT_EQ(screen().PB->Alignment, 0);
  Lines({Line("p", 21, {"1", "2", "3", "4", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "1", "9",
                        "\"Arial\"", "2"})});
  EXPECT_EQ(screen().PB->Alignment, 2);
  EXPECT_EQ(screen().PB->FSize, "9");
  Lines({"P,5"});  // a short line sets what it has and still marks the list
  EXPECT_EQ(screen().PB->Bounds().x, 5);
}

TEST_F(ListSkinLines, ListLookLineChoosesTheFastMode) {
  Lines({"IL,PL,RGB0000FF,RGBFF0000"});
  TouchList& pl = *screen().PL;
  EXPECT_EQ(pl.DisplayMode, 3);
  EXPECT_EQ(pl.BackRGB, 255);
  EXPECT_EQ(pl.LineColor, 16711680);
  EXPECT_EQ(pl.UnSelBMP, "");
  Lines({"IL,PL,RGBzz,RGB00FF"});
  EXPECT_EQ(pl.BackRGB, 255);  // not hexadecimal: unchanged
  EXPECT_EQ(pl.LineColor, 255);
  Lines({"IL,PL,row.bmp,sel.bmp,end.bmp,1,70,40"});
  EXPECT_EQ(pl.UnSelBMP, "row.bmp");
  EXPECT_EQ(pl.SelBMP, "sel.bmp");
  EXPECT_EQ(pl.EndBMP, "end.bmp");
  EXPECT_EQ(pl.UseLimit, 1);
  EXPECT_DOUBLE_EQ(pl.DragForce, 0.7);
  EXPECT_EQ(pl.MaxSpeed, 40);
  Lines({"IL,XX,RGB000001"});  // no such list
  EXPECT_EQ(pl.BackRGB, 255);

  // After the size line: the mode, but no zone.
  screen().PL->DisplayMode = 0;
  Lines({Line("S2", 23), "IL,PL,a.bmp"});
  EXPECT_EQ(screen().NGs.Count(), 0u);
  EXPECT_EQ(screen().PL->DisplayMode, 3);

  app().shell.Variables.Set("usedx", "false");
  const size_t before = screen().IndicatorTable().size();
  screen().DL->DisplayMode = 0;
  Lines({"IL,DL,row.bmp,sel.bmp"});
  EXPECT_EQ(screen().IndicatorTable().size(), before + 1);
  EXPECT_EQ(screen().DL->DisplayMode, 0);
}

TEST_F(ListSkinLines, AFastModeListStartsItsOwnDrawing) {
  app().shell.fastmode = 1;  // layer 4 is the window
  screen().Window().SetBounds(0, 0, 800, 480);
  Lines({"IL,PL,RGB000000,RGBFFFFFF"});
  TouchList& pl = *screen().PL;
  pl.SetBounds(0, 0, 200, 100);
  pl.AddItem("a");
  pl.MakeTransparent(0, 0);
  EXPECT_EQ(pl.DisplayMode, 3);
  EXPECT_TRUE(pl.View.LaidOut);
  EXPECT_TRUE(pl.Ticking());
  pl.SetVisible(true);
  EXPECT_EQ(pl.RowLabel(0), nullptr);  // no row labels in the fast mode
}

}  // namespace
}  // namespace dw
