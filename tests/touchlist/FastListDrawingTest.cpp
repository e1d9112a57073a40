// The fast display mode's surfaces and drawing: the metrics and surfaces
// it starts with, its failures, the rows it draws (plain, from pictures,
// transparent, with an end row), the slides between lists and the paging
// of a too-wide selected row.
#include <gtest/gtest.h>

#include "platform/forms/Compositor.h"
#include "platform/forms/Label.h"
#include "touchlist/FastListFixture.h"

namespace dw::test {
namespace {


TEST_F(FastListTest, StartsWithItsMetricsSurfacesAndFirstFrame) {
  Start(platform::Rect{0, 0, 320, 240}, 30);
  ASSERT_EQ(list->DisplayMode, 3);
  ASSERT_EQ(list->Fast.TextHeightPx, 16);
  EXPECT_EQ(list->View.RowHeight, 20);
  EXPECT_EQ(list->View.LastRow, 13);
  EXPECT_EQ(list->Fast.TextTop, 2);
  EXPECT_EQ(list->Fast.Overhang, 19);
  EXPECT_EQ(list->Fast.ListSurface.Width(), 320);
  EXPECT_EQ(list->Fast.ListSurface.Height(), 480);
  EXPECT_EQ(list->Fast.SlideSurface.Width(), 640);
  EXPECT_EQ(list->Fast.SlideSurface.Height(), 240);
  EXPECT_TRUE(list->View.LaidOut);
  EXPECT_TRUE(list->Ticking());
  EXPECT_EQ(list->View.TopItem, 0);
  EXPECT_EQ(list->View.Target, -1);
  // Colours are converted once to pixel values.
  EXPECT_EQ(list->BackRGB, 0x800000);
  EXPECT_EQ(list->LineColor, 0x00FF00);
  // Row 1: background, its separator on its last line; the selected row 0
  // carries blue text, the others white.
  EXPECT_EQ(Shown(300, 25), kFastBack);
  EXPECT_EQ(Shown(300, 39), kFastLine);
  EXPECT_GT(CountDrawn(platform::Rect{0, 0, 160, 19}, kFastBlue), 10);
  EXPECT_EQ(CountDrawn(platform::Rect{0, 0, 160, 19}, kFastWhite), 0);
  EXPECT_GT(CountDrawn(platform::Rect{0, 20, 160, 19}, kFastWhite), 10);
  // The frame reaches the screen through the list's own paint.
  EXPECT_EQ(platform.FrameRgb(300, 25), kFastBack);
  EXPECT_EQ(Queued(), (std::vector<std::string>{"SCRL", "CLCK0"}));
}

TEST_F(FastListTest, RowPicturesSetTheRowPitchAndTheBackColour) {
  SkinPicture("sel.bmp", 0x0000C0);
  SkinPicture("unsel.bmp", 0x204060);
  list->SelBMP = "sel.bmp";
  list->UnSelBMP = "UNSEL.BMP";  // found in any letter case
  list->IconHeight = 30;
  Start(platform::Rect{0, 0, 320, 240}, 30);
  ASSERT_TRUE(list->Fast.UseRowPics);
  EXPECT_EQ(list->View.RowHeight, 34);
  EXPECT_EQ(list->IconWidth, 16);  // 0 becomes the text height
  EXPECT_EQ(list->BackRGB, 0x204060);
  EXPECT_EQ(Shown(300, 5), 0x0000C0u);
  EXPECT_EQ(Shown(300, 40), 0x204060u);
}

TEST_F(FastListTest, AFailingStartIsLoggedAndTheListShowsAsLabels) {
  struct Case {
    const char* name;
    platform::Rect bounds;
    const char* selBmp;
    int iconHeight;
    const char* logged;
  };
  const Case cases[] = {
      {"no size", {0, 0, 0, 0}, "", 0, "Error on InitDX: 5 Invalid procedure call or argument"},
      {"a selected-row picture that is no picture", {0, 0, 320, 240}, "broken.bmp", 0, "Error on InitDX: 481 "},
      {"rows with no height", {0, 0, 320, 240}, "sel.bmp", -10, "Error on InitDX: 5 "},
  };
  skin.Write("broken.bmp", "BM not a picture");
  SkinPicture("sel.bmp", 0x0000C0);
  SkinPicture("unsel.bmp", 0x204060);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseNewList();
    list->SelBMP = c.selBmp;
    list->UnSelBMP = *c.selBmp ? "unsel.bmp" : "";
    list->IconHeight = c.iconHeight;
    const int before = LogLinesWith("Error on InitDX: ");
    Start(c.bounds, 2);
    EXPECT_EQ(LogLinesWith("Error on InitDX: "), before + 1);
    EXPECT_NE(LogLines().back().find(c.logged), std::string::npos) << LogLines().back();
    EXPECT_EQ(list->DisplayMode, 0);
    EXPECT_FALSE(list->Ticking());
    ASSERT_NE(list->RowLabel(0), nullptr);
    EXPECT_TRUE(list->RowLabel(0)->Visible());
  }
}

TEST_F(FastListTest, ATapOnAListThatFellBackToLabelsStillClicks) {
  list->IconHeight = -10;
  SkinPicture("sel.bmp", 0x0000C0);
  SkinPicture("unsel.bmp", 0x204060);
  list->SelBMP = "sel.bmp";
  list->UnSelBMP = "unsel.bmp";
  Start(platform::Rect{0, 0, 320, 240}, 5);
  ASSERT_EQ(list->DisplayMode, 0);
  Delivered();
  const platform::Rect row = list->RowLabel(2)->Bounds();
  platform.Tap(static_cast<float>(row.x + 5), static_cast<float>(row.y + row.h / 2));
  EXPECT_EQ(Delivered(), (std::vector<std::string>{"CLCK2", "MDWN2"}));
}

TEST_F(FastListTest, AShortListLeavesTheRowsBelowInTheBackColour) {
  Start(platform::Rect{0, 0, 320, 240}, 3);
  EXPECT_GT(CountDrawn(platform::Rect{0, 40, 160, 19}, kFastWhite), 10);  // item 2
  for (int row = 3; row <= 12; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(CountDrawn(platform::Rect{0, row * 20, 320, 20}, kFastBack), 320 * 20);
  }
  list->SetVelocity(15);
  Frames(3);
  EXPECT_EQ(list->View.TopItem, 0);
  EXPECT_EQ(list->Fast.Offset, 0);
}

TEST_F(FastListTest, WithoutRowPicturesTheSelectedRowHasTheSelectionBackColour) {
  // A dark selected text on a black list, as a skin may give it: the
  // selection shows by its back colour.
  list->BackRGB = 0x000000;
  list->SelRGB = 0x101010;
  list->SelBackRGB = 0x008040;  // as a skin gives it: red 0x40, green 0x80
  constexpr uint32_t kSelBack = 0x408000;
  Start(platform::Rect{0, 0, 320, 240}, 30);
  EXPECT_EQ(Shown(300, 5), kSelBack);
  EXPECT_EQ(Shown(300, 25), 0x000000u);
  EXPECT_EQ(Shown(300, 19), kFastLine) << "the separator stays";
  ASSERT_TRUE(list->Sel(2));
  EXPECT_EQ(Shown(300, 5), 0x000000u) << "the old row goes back";
  EXPECT_EQ(Shown(300, 45), kSelBack);
  EXPECT_GT(CountDrawn(platform::Rect{0, 40, 160, 19}, 0x101010), 10) << "its text on it";
}

TEST_F(FastListTest, AnEndRowFollowsTheLastItemOfAWrappingList) {
  struct Case {
    const char* endBmp;
    bool endRow;
  };
  for (const Case c : {Case{"End", true}, Case{"x.BMP", false}}) {
    SCOPED_TRACE(c.endBmp);
    UseNewList();
    list->UseLimit = 0;
    list->MaxSpeed = 1000;
    list->EndBMP = c.endBmp;
    Start(platform::Rect{0, 0, 320, 240}, 20);
    EXPECT_EQ(list->View.HasEndRow, c.endRow);
    EXPECT_EQ(list->EndBMP, c.endRow ? "End" : "");
    // Seven rows on, row 13 shows what follows item 19: the end row, or
    // item 0 again.
    list->SetVelocity(7 * 20);
    list->Draw();
    ASSERT_EQ(list->View.TopItem, 7);
    EXPECT_EQ(list->View.BottomItem, c.endRow ? 20 : 0);
    EXPECT_GT(CountOther(platform::Rect{0, 13 * 20, 160, 19}, {kFastBack}), 10);
    // One more row: item 0 follows the end row.
    list->SetVelocity(20);
    list->Draw();
    EXPECT_EQ(list->View.BottomItem, c.endRow ? 0 : 1);
  }
}

TEST_F(FastListTest, AKeyColouredBackLetsTheScreenShowBetweenTheSeparators) {
  list->BackRGB = 0xFF00FF;
  Start(platform::Rect{0, 0, 320, 240}, 30);
  EXPECT_TRUE(list->Transparency);
  EXPECT_EQ(Shown(300, 25), kScreenRgb);
  EXPECT_EQ(Shown(300, 39), kFastLine);
  EXPECT_EQ(platform.FrameRgb(300, 25), kScreenRgb);
  // Text over the key is drawn without blended edges: only the text colour
  // or the screen shows in a row.
  for (int y = 20; y < 39; ++y)
    for (int x = 0; x < 160; ++x) {
      const uint32_t p = Shown(x, y);
      ASSERT_TRUE(p == kScreenRgb || p == kFastWhite) << x << "," << y << " " << std::hex << p;
    }
}

TEST_F(FastListTest, TransparentOtherRowsShowTheScreenAndTheSelectedRowItsPicture) {
  SkinPicture("sel.bmp", 0x0000C0);
  SkinPicture("Transparent.BMP", 0x000000);
  list->SelBMP = "sel.bmp";
  list->UnSelBMP = "Transparent.BMP";
  list->IconHeight = 30;
  Start(platform::Rect{0, 0, 320, 240}, 30);
  EXPECT_TRUE(list->Transparency);
  EXPECT_EQ(list->BackRGB, 0xFF00FF);
  EXPECT_EQ(Shown(300, 5), 0x0000C0u);
  EXPECT_EQ(Shown(300, 40), kScreenRgb);
}

TEST_F(FastListTest, IconsNeedTheirFilesAndAnIconSize) {
  SkinPicture("media.bmp", 0x00C000, 16, 16);
  list->ShowIcons = true;
  list->SetMediaIco(skin / "media.bmp");
  list->SetFolderIco(skin / "folder.bmp");  // missing
  Start(platform::Rect{0, 0, 320, 240}, 30);
  EXPECT_FALSE(list->ShowIcons);

  SkinPicture("folder.bmp", 0x00C000, 16, 16);
  UseNewList();
  list->ShowIcons = true;
  list->SetMediaIco(skin / "media.bmp");
  list->SetFolderIco(skin / "folder.bmp");
  Start(platform::Rect{0, 0, 320, 240}, 30);
  ASSERT_TRUE(list->ShowIcons);
  // No icon size: no icon; the text starts at x 5.
  EXPECT_EQ(CountDrawn(platform::Rect{0, 20, 320, 19}, 0x00C000), 0);
  EXPECT_EQ(CountOther(platform::Rect{0, 20, 5, 19}, {kFastBack}), 0);
  EXPECT_GT(CountOther(platform::Rect{5, 20, 4, 19}, {kFastBack}), 0);
}

TEST_F(FastListTest, IconsAreDrawnAtTheirSizeBeforeTheText) {
  SkinPicture("media.bmp", 0x00C000, 16, 16);
  SkinPicture("folder.bmp", 0xC0C000, 16, 16);
  list->ShowIcons = true;
  list->IconWidth = 12;
  list->IconHeight = 12;
  list->SetMediaIco(skin / "media.bmp");
  list->SetFolderIco(skin / "folder.bmp");
  list->SetBounds(0, 0, 320, 240);
  list->AddItem("song");
  list->SetItem(0, "folder", "DIR");
  list->AddItem("song");
  list->MakeTransparent(0, 0);
  ASSERT_TRUE(list->ShowIcons);
  // Row 0: folder icon at (1, 4)-(13, 16); row 1: the media icon.
  EXPECT_EQ(Drawn(1, 4), 0xC0C000u);
  EXPECT_EQ(Drawn(12, 15), 0xC0C000u);
  EXPECT_EQ(Drawn(13, 15), kFastBack);
  EXPECT_EQ(Drawn(1, 24), 0x00C000u);
}

// The last frame of a list of one colour, then a refill of another: each
// frame of the slide shows old and new side by side.
class FastListSlide : public FastListTest {
 protected:
  void StartSlide(bool transparent, double dir) {
    if (transparent) list->BackRGB = 0xFF00FF;
    Start(platform::Rect{0, 0, 320, 240}, 2);
    ShowOnly(0xFF123456u);  // the old list's last picture
    list->TakeSlidePicture(dir > 0);
    list->View.SlidePos = 0;
    list->View.SlideDir = dir;
  }
};

TEST_F(FastListSlide, EachOfTheSixWaysToPresentShowsTheRightPixels) {
  struct Case {
    const char* name;
    bool transparent;
    double dir;
    // After the first slide frame (SlidePos 0 shown): a column of the old
    // picture; after the second (SlidePos 50 or -50): the new rows' column.
    uint32_t first;
    int newX;
    uint32_t newRgb;
  };
  const Case cases[] = {
      {"opaque, in", false, 1, 0x123456, 270, kFastBack},
      {"opaque, out", false, -1, 0x123456, 49, kFastBack},
      {"transparent, in", true, 1, 0x123456, 270, kScreenRgb},
      {"transparent, out", true, -1, 0x123456, 49, kScreenRgb},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseNewList();
    StartSlide(c.transparent, c.dir);
    list->Present();
    EXPECT_EQ(Shown(300, 100), c.first);
    EXPECT_EQ(Shown(0, 100), c.first);
    list->Present();
    EXPECT_EQ(Shown(c.newX, 100), c.newRgb);
    EXPECT_EQ(Shown(c.dir > 0 ? 269 : 50, 100), 0x123456u);
  }
  // No slide: the rows straight, or over the screen.
  for (const bool transparent : {false, true}) {
    SCOPED_TRACE(transparent);
    UseNewList();
    StartSlide(transparent, 0);
    list->Present();
    EXPECT_EQ(Shown(300, 100), transparent ? kScreenRgb : kFastBack);
    EXPECT_EQ(Shown(300, 39), kFastLine);
  }
}

TEST_F(FastListSlide, ASlideAcrossA320PixelListTakesSevenFrames) {
  StartSlide(false, 1);
  std::vector<int> positions;
  for (int i = 0; i < 10 && list->View.SlideDir != 0; ++i) {
    positions.push_back(list->View.SlidePos);
    list->Present();
  }
  EXPECT_EQ(positions, (std::vector<int>{0, 50, 100, 150, 200, 250, 300}));
  EXPECT_EQ(Shown(10, 100), 0x123456u);  // the last slide frame
  list->Present();
  EXPECT_EQ(Shown(10, 100), kFastBack);
}

TEST_F(FastListTest, GoingInAndOutKeepTheOldPictureOnTheirSide) {
  const std::string top = Folder("music");
  Folder("music/albums");
  dir.Write("music/albums/a.mp3", "x");
  list->FileTypes = "mp3";
  list->SetBounds(0, 0, 320, 240);
  list->SetPath(top);
  list->MakeTransparent(0, 0);
  list->SetVisible(true);
  ASSERT_EQ(list->GetItem(list->Value()), "albums");
  ShowOnly(0xFF123456u);
  ASSERT_TRUE(list->GoIn());
  EXPECT_EQ(list->Fast.SlideSurface.Pixel(10, 10) & 0xFFFFFFu, 0x123456u);
  EXPECT_NE(list->Fast.SlideSurface.Pixel(330, 10) & 0xFFFFFFu, 0x123456u);
  EXPECT_EQ(list->View.SlideDir, 1);
  for (int i = 0; i < 10; ++i) list->Present();
  ShowOnly(0xFF654321u);
  ASSERT_TRUE(list->GoOut());
  EXPECT_EQ(list->Fast.SlideSurface.Pixel(330, 10) & 0xFFFFFFu, 0x654321u);
  EXPECT_EQ(list->View.SlideDir, -1);
}

TEST_F(FastListTest, AMenuOverTheListStaysOutOfTheSlide) {
  Start(platform::Rect{0, 0, 320, 240}, 30);
  platform::Form& menu = platform.MakeForm(platform::Rect{0, 0, 100, 100}, 0x00FFFF);
  EXPECT_EQ(platform.FrameRgb(50, 50), 0xFFFF00u);
  list->TakeSlidePicture(true);
  EXPECT_EQ(list->Fast.SlideSurface.Pixel(300, 25) & 0xFFFFFFu, kFastBack);
  menu.Hide();
}

// The pixels of one row of the list surface.
std::vector<uint32_t> RowPixels(const TouchList& l, int row) {
  std::vector<uint32_t> px;
  const int rh = l.View.RowHeight;
  for (int y = row * rh; y < (row + 1) * rh; ++y)
    for (int x = 0; x < l.Fast.ListSurface.Width(); ++x) px.push_back(l.Fast.ListSurface.Pixel(x, l.Fast.RowsTop + y));
  return px;
}

TEST_F(FastListTest, ATooWideSelectedRowPagesOnItsOwnRow) {
  list->UseLimit = 0;
  list->MaxSpeed = 1000;
  Start(platform::Rect{0, 0, 320, 240}, 30);
  std::string wide;
  for (int i = 0; i < 12; ++i) wide += "word" + std::to_string(i) + " ";
  list->SetItem(3, wide);
  list->SetItem(1, wide);
  list->SetValue(3);
  list->View.Target = -1;
  ASSERT_TRUE(list->Paging());
  auto pageStep = [&] {
    platform.Clock().Advance(std::chrono::milliseconds(2500));
    platform.Loop().DoEvents();
  };
  const auto page1 = RowPixels(*list, 3);
  const auto row2 = RowPixels(*list, 2);
  pageStep();
  EXPECT_NE(RowPixels(*list, 3), page1);
  EXPECT_EQ(RowPixels(*list, 2), row2);
  EXPECT_GT(CountDrawn(platform::Rect{0, 60, 320, 19}, kFastBlue), 10);

  // Scrolled so that the list's start shows again below its end: W' = 25 +
  // 13 - 29 rows, item 1 on row 13 + 1 - W' + 1.
  list->SetVelocity(20 * 25);
  list->Draw();
  list->SetVelocity(0);
  ASSERT_EQ(list->View.TopItem, 25);
  list->SetValue(1);
  list->View.Target = -1;
  const int row = 13 + 1 - (25 + 13 - 29) + 1;
  EXPECT_GT(CountDrawn(platform::Rect{0, row * 20, 320, 19}, kFastBlue), 10);
  const auto wrappedPage1 = RowPixels(*list, row);
  pageStep();
  EXPECT_NE(RowPixels(*list, row), wrappedPage1);
  EXPECT_GT(CountDrawn(platform::Rect{0, row * 20, 320, 19}, kFastBlue), 10);
}

}  // namespace
}  // namespace dw::test
