// The label display modes: which items the rows show, the icon grid, the
// highlight, caption paging and the touches that become list events.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "platform/pictures/BmpWriter.h"
#include "platform/text/Font.h"
#include "shell/ScreenHandle.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "touchlist/TouchListFixture.h"

namespace dw {
namespace {

using namespace std::chrono_literals;

// Shows a list headless and compares its row labels, icons and queued event tags after selections,
// touches and steps of the clock. Show has to come before the rows are examined, since showing
// lays them out. TenRows derives the height from the font, so ten rows come out without a fixed
// pixel height. Press goes through the platform's input, and NewTags gives the tags added since
// its last call; between two calls the clock may be advanced, but the event loop, which hands tags
// out, must not run.
class TouchListLabels : public test::TouchListTest {
 protected:
  // Height of one text line in the list's font.
  int LineHeight(const TouchList& l) const { return platform::Font::Open(l.ListFont())->LineHeight(); }
  // The screen's first show, in its own order: the list takes the
  // background and shows while the window is still hidden, then the window
  // shows.
  void Show(TouchList& l) {
    screen->Hide();
    l.MakeTransparent(l.Bounds().x, l.Bounds().y);
    l.SetVisible(true);
    screen->Show();
  }
  // A list of ten rows (LastRow 9) in mode 0.
  void TenRows(int items) {
    AddItems(items);
    list->MakeTransparent(0, 0);  // the font the rows will use
    // Rows stand a line height plus 4 px apart. With a 16 px line the height is 10 x 20 - 8 = 192;
    // the tenth row starts at 180, inside the list, so it counts even though its label ends at
    // 196.
    list->SetBounds(0, 0, 400, 10 * (LineHeight(*list) + 4) - 8);
    Show(*list);
    ASSERT_EQ(list->View.LastRow, 9);
  }
  std::vector<std::string> Captions() const {
    std::vector<std::string> out;
    for (int i = 0; i <= list->View.LastRow; ++i) out.push_back(list->RowLabel(i)->Caption());
    return out;
  }
  static std::vector<std::string> ItemNames(int first, int last) {
    std::vector<std::string> out;
    for (int i = first; i <= last; ++i) out.push_back("item" + std::to_string(i));
    return out;
  }
  void Press(float x, float y, int button = platform::kLeftButton) {
    platform.Input().PointerDown(x, y, button);
    platform.Input().PointerUp(x, y, button);
  }
  // The tags queued since the last call.
  std::vector<std::string> NewTags() {
    std::vector<std::string> all = Queued();
    // The queue is read by position and not emptied. Without the clamp the start would lie past
    // the end when the queue has become shorter since the last call.
    std::vector<std::string> fresh(all.begin() + static_cast<long>(std::min(seen, all.size())), all.end());
    seen = all.size();
    return fresh;
  }
  // The font size at which Arial is 20 px high, so the grid matches the design sums.
  double TwentyPixelSize() const {
    for (double size = 8; size < 24; size += 0.25) {
      platform::FontSpec spec;
      spec.size = size;
      if (auto f = platform::Font::Open(spec); f && f->LineHeight() == 20) return size;
    }
    return 0;
  }
  size_t seen = 0;
};

TEST_F(TouchListLabels, ModeZeroCentresTheSelection) {
  TenRows(25);
  struct Case { int value; int first; int highlighted; };
  // The first item shown is the selection less 5, kept between 0 and 25 - 10 = 15: 12 gives 7, 2
  // gives 0, and 24 gives 19, held at 15. The highlighted row is the selection less that first
  // item.
  for (const Case c : {Case{12, 7, 5}, Case{2, 0, 2}, Case{24, 15, 9}}) {
    list->SetValue(c.value);
    EXPECT_EQ(Captions(), ItemNames(c.first, c.first + 9)) << c.value;
    EXPECT_EQ(list->View.SelRow, c.highlighted) << c.value;
    EXPECT_EQ(list->RowLabel(c.highlighted)->ForeColour(), static_cast<uint32_t>(list->SelRGB));
    EXPECT_FALSE(list->RowLabel(c.highlighted)->TransparentBack());
    EXPECT_EQ(list->RowLabel(c.highlighted)->BackColour(), static_cast<uint32_t>(list->SelBackRGB));
  }
  // The row left keeps the file colour and a transparent back.
  EXPECT_TRUE(list->RowLabel(5)->TransparentBack());
  EXPECT_EQ(list->RowLabel(5)->ForeColour(), static_cast<uint32_t>(list->FileRGB));
}

TEST_F(TouchListLabels, ModeOneWithRowIconsPagesWholePages) {
  list->DisplayMode = 1;
  list->ShowIcons = list->ShowDirs = true;
  list->IconWidth = 30;
  list->IconHeight = 20;
  list->SetBounds(0, 0, 400, 10 * 24 - 8);
  AddItems(25);
  Show(*list);
  ASSERT_EQ(list->View.LastRow, 9);
  ASSERT_EQ(list->View.TopIndex, 0);
  list->SetValue(12);
  // The page start is the selection rounded down to a multiple of the ten rows.
  EXPECT_EQ(list->View.TopIndex, 10);
  EXPECT_EQ(Captions(), ItemNames(10, 19));
  list->SetValue(24);
  EXPECT_EQ(list->View.TopIndex, 15);  // 20, but the last page is always full
  // Each row has its file icon; labels stand beside the icons.
  EXPECT_TRUE(list->RowIconAt(3)->Visible);
  EXPECT_EQ(list->RowIconAt(3)->Tag, "LST");
  EXPECT_EQ(list->RowLabel(0)->Bounds().x, 32);
}

TEST_F(TouchListLabels, ModeTwoSpreadsAGridOverTheList) {
  list->Fname = "Arial";
  list->FSize = std::to_string(TwentyPixelSize());
  list->DisplayMode = 2;
  list->ShowIcons = true;
  list->IconWidth = list->IconHeight = 64;
  list->SetBounds(0, 0, 300, 200);
  AddItems(10);
  Show(*list);
  ASSERT_EQ(list->RowLabel(0)->Bounds().h, 20);
  // Four 64 px icons fit into 300 px; the 44 px left over are shared by five gaps, 8.8 each,
  // rounded to 9. Columns therefore repeat every 64 + 9 = 73 px.
  EXPECT_EQ(list->View.GridGapX, 9);
  EXPECT_EQ(list->View.GridGapY, 12);
  EXPECT_EQ(list->View.LastRow, 7);
  EXPECT_EQ(list->RowIconAt(0)->Bounds, (platform::Rect{9, 0, 64, 64}));
  EXPECT_EQ(list->RowIconAt(1)->Bounds.x, 82);
  EXPECT_EQ(list->RowIconAt(4)->Bounds.x, 10);  // every later grid row starts at 10
  EXPECT_EQ(list->RowIconAt(4)->Bounds.y, 100);
  EXPECT_EQ(list->RowLabel(0)->Bounds(), (platform::Rect{6, 66, 69, 20}));  // 9 + 2 - 4.5 to even

  // Touches between the cells: k = x \ 73, column k - 1 (0 for k = 0), line y \ 100.
  Flush();
  Press(150, 110);
  EXPECT_EQ(NewTags(), (std::vector<std::string>{"CLCK5", "MDWN5"}));
  EXPECT_EQ(list->Value(), 5);
  platform.Clock().Advance(2s);
  Press(80, 10);
  EXPECT_EQ(NewTags(), (std::vector<std::string>{"CLCK0", "MDWN0"}));
}

TEST_F(TouchListLabels, BackgroundTouchesPickTheRowOfTheirHeight) {
  // With no time and no distance allowed, presses do not pair into double clicks, so each one here
  // counts as a single touch.
  platform.Input().SetDoubleClick(0ms, 0);
  TenRows(25);
  Flush();
  const int h = list->RowLabel(0)->Bounds().h;
  Press(10, static_cast<float>(2 * (h + 4) + 1));  // on label 2
  EXPECT_EQ(NewTags(), (std::vector<std::string>{"CLCK2", "MDWN2"}));
  platform.Clock().Advance(2s);
  // With a 16 px label the pitch is 20: 78 lies between the end of label 3 at 76 and the start of
  // row 4 at 80, and still counts for row 3.
  Press(10, static_cast<float>(4 * (h + 4) - 2));  // in the gap below label 3
  EXPECT_EQ(NewTags(), (std::vector<std::string>{"CLCK3", "MDWN3"}));

  // Mode 1 without row icons counts rows of the design icon height 24.
  TouchList& other = screen->Add<TouchList>("PL");
  other.DisplayMode = 1;
  other.SetBounds(450, 0, 300, 300);
  for (int i = 0; i < 5; ++i) other.AddItem("x" + std::to_string(i));
  Show(other);
  other.OnMouseDown(platform::kLeftButton, 0, 5, 29);
  EXPECT_EQ(other.QueuedEvents().back(), "MDWN1");
}

TEST_F(TouchListLabels, SecondTouchOnTheSelectedRowClicksItWhenASecondHasPassed) {
  platform.Input().SetDoubleClick(0ms, 0);
  TenRows(3);
  Flush();
  const float y = 2;  // row 0, highlighted
  Press(10, y);
  // Called only to move seen past the first press.
  NewTags();
  platform.Clock().Advance(500ms);
  Press(10, y);
  // A touch queues CLCK0 although row 0 is already selected, unlike SetValue with the same index.
  // After 500 ms there is no SCLK0; after another 1500 ms it comes ahead of the click.
  EXPECT_EQ(NewTags(), (std::vector<std::string>{"CLCK0", "MDWN0"}));
  platform.Clock().Advance(1500ms);
  Press(10, y);
  EXPECT_EQ(NewTags(), (std::vector<std::string>{"SCLK0", "CLCK0", "MDWN0"}));
  // Row 5 shows no item.
  const int h = list->RowLabel(0)->Bounds().h;
  Press(10, static_cast<float>(5 * (h + 4) + 1));
  EXPECT_TRUE(NewTags().empty());
  EXPECT_EQ(list->Value(), 0);
}

TEST_F(TouchListLabels, DoubleTouchesGiveDoubleClicksOnlyForTheLeftButton) {
  TenRows(25);
  list->SetValue(12);
  Flush();
  ASSERT_EQ(list->View.TopIndex, 7);
  const int h = list->RowLabel(0)->Bounds().h;
  const float row3 = static_cast<float>(3 * (h + 4) + 1);
  Press(10, row3);
  Press(10, row3);
  // Row 3 shows item 7 + 3 = 10. The second press of the pair brings DBCK in place of CLCK.
  EXPECT_EQ(NewTags(), (std::vector<std::string>{"CLCK10", "MDWN10", "DBCK10", "MDWN10"}));
  // On the background the double click goes to the selected row.
  platform.Clock().Advance(2s);
  const float gap = static_cast<float>(2 * (h + 4) - 2);
  Press(10, gap);
  Press(10, gap);
  // The gap belongs to row 1, and 7 + 1 = 8: TopIndex is still 7, so touching item 10 did not
  // recentre the rows, where SetValue(10) would have moved the start to 5. Recentring would put
  // another item under the second press of a pair.
  EXPECT_EQ(NewTags(), (std::vector<std::string>{"CLCK8", "MDWN8", "DBCK8", "MDWN8"}));
  platform.Clock().Advance(2s);
  Press(10, row3, platform::kRightButton);
  Press(10, row3, platform::kRightButton);
  EXPECT_TRUE(NewTags().empty());
}

TEST_F(TouchListLabels, AFolderOpeningWithAnUpEntrySelectsTheRowBelowIt) {
  Folder("music/b");
  Folder("music/a");
  list->SetPath(Folder("music"));
  list->Clear();
  list->SetValue(0);
  list->ShowDirs = true;
  list->SetBounds(0, 0, 400, 300);
  Show(*list);
  EXPECT_EQ(list->RowLabel(0)->Caption(), "..");
  // 0 was selected, but row 0 holds "..", so the selection moves down to the first real entry.
  EXPECT_EQ(list->Value(), 1);
  EXPECT_EQ(list->View.SelRow, 1);
  EXPECT_EQ(Queued().back(), "CLCK1");
}

TEST_F(TouchListLabels, WideCaptionsPageEveryTwoAndAHalfSeconds) {
  list->Fname = "Liberation Mono";
  list->MakeTransparent(0, 0);
  // The difference is one character's advance, without any fixed margin that TextWidth may add to
  // a text.
  const int c = list->TextWidth("AA") - list->TextWidth("A");
  ASSERT_GT(c, 0);
  list->SetBounds(0, 0, 5 * c + 2, 200);  // four characters fit, five do not
  list->AddItem("ABCDEFGHIJ");
  Show(*list);
  EXPECT_TRUE(list->Paging());
  std::vector<std::string> pages{list->RowLabel(0)->Caption()};
  for (int step = 0; step < 3; ++step) {
    platform.Clock().Advance(2500ms);
    platform.Loop().DoEvents();
    pages.push_back(list->RowLabel(0)->Caption());
  }
  // The whole caption stands until the first step. Only two characters would be left after EFGH,
  // so the last page starts earlier and is filled up to four, GHIJ.
  EXPECT_EQ(pages, (std::vector<std::string>{"ABCDEFGHIJ", "ABCD", "EFGH", "GHIJ"}));
}

TEST_F(TouchListLabels, ADoubleTapOnThePagingRowKeepsPagingTheWholeCaption) {
  list->Fname = "Liberation Mono";
  list->MakeTransparent(0, 0);
  const int c = list->TextWidth("AA") - list->TextWidth("A");
  ASSERT_GT(c, 0);
  list->SetBounds(0, 0, 5 * c + 2, 200);
  list->AddItem("ABCDEFGHIJ");
  Show(*list);
  platform.Clock().Advance(2500ms);
  platform.Loop().DoEvents();
  platform.Clock().Advance(2500ms);
  platform.Loop().DoEvents();
  ASSERT_EQ(list->RowLabel(0)->Caption(), "EFGH");
  const float y = static_cast<float>(list->RowLabel(0)->Bounds().y + 2);
  Press(2, y);
  Press(2, y);
  const std::vector<std::string> tags = NewTags();
  ASSERT_NE(std::find(tags.begin(), tags.end(), "DBCK0"), tags.end());
  // The label shows only EFGH at the tap. If the list took its text from the label, it would go on
  // paging those four characters.
  EXPECT_EQ(list->View.ScrollText, "ABCDEFGHIJ");
  std::vector<std::string> pages{list->RowLabel(0)->Caption()};
  for (int step = 0; step < 3; ++step) {
    platform.Clock().Advance(2500ms);
    platform.Loop().DoEvents();
    pages.push_back(list->RowLabel(0)->Caption());
  }
  EXPECT_EQ(pages, (std::vector<std::string>{"ABCD", "EFGH", "GHIJ", "ABCD"}));
}

TEST_F(TouchListLabels, PagingStartsOnePixelPastTheWidth) {
  list->MakeTransparent(0, 0);
  const int width = list->TextWidth("A caption");
  struct Case { int w; bool pages; };
  int n = 0;
  for (const Case k : {Case{width, false}, Case{width - 1, true}}) {
    TouchList& l = screen->Add<TouchList>("CL", ++n);
    l.SetBounds(0, 0, k.w, 100);
    l.AddItem("A caption");
    Show(l);
    EXPECT_EQ(l.Paging(), k.pages) << k.w;
    if (!k.pages) {
      EXPECT_EQ(l.RowLabel(0)->Caption(), "A caption");
    }
  }
}

TEST_F(TouchListLabels, ACharacterWiderThanTheRowShowsEmptyPages) {
  list->SetBounds(0, 0, 3, 100);
  list->AddItem("WWW");
  Show(*list);
  // No character fits into 3 px, so each page stays empty; the paging must neither stop nor search
  // without end for a page that fits, and the text has to survive.
  EXPECT_TRUE(list->Paging());
  platform.Clock().Advance(2500ms);
  platform.Loop().DoEvents();
  EXPECT_EQ(list->RowLabel(0)->Caption(), "");
  platform.Clock().Advance(2500ms);
  platform.Loop().DoEvents();
  EXPECT_EQ(list->RowLabel(0)->Caption(), "");
  EXPECT_EQ(list->View.ScrollText, "WWW");
}

TEST_F(TouchListLabels, BoldSuffixIsTakenOnceInAnyCase) {
  list->Fname = "Arial:B";
  list->MakeTransparent(0, 0);
  EXPECT_TRUE(list->ListFont().bold);
  // The suffix has moved into the font's bold flag, so the second call finds a plain name and
  // takes nothing more from it.
  EXPECT_EQ(list->Fname, "Arial");
  list->MakeTransparent(0, 0);
  EXPECT_EQ(list->Fname, "Arial");
  EXPECT_EQ(list->ListFont().name, "Arial");
}

// Adds a real skin screen with its own lists. host is a plain pointer to the form behind handle
// and must not be used after that form is gone.
class TouchListOnScreen : public TouchListLabels {
 protected:
  void SetUp() override {
    TouchListLabels::SetUp();
    handle = NewScreen();
    host = &*handle;
  }
  ScreenHandle handle;
  SkinForm* host = nullptr;
};

TEST_F(TouchListOnScreen, FolderRowsShowTheirCoverOutsideModeZero) {
  app().shell.fastmode = 1;  // layer 4 is the window itself
  host->Window().SetBounds(0, 0, 800, 480);
  host->CoverImage = "*.JPG";
  const std::string music = Folder("music");
  Folder("music/album");
  ASSERT_TRUE(platform::SaveBmp32(dir.Path() + "music/album/b.jpg", platform::Surface(4, 4, 0xFF00FF00)));
  // In byte order Cover.jpg would come first, since C is 0x43 and b is 0x62. The two colours tell
  // which file was loaded, and as both hold bitmap data under a .jpg name, the content decides how
  // they are read.
  ASSERT_TRUE(platform::SaveBmp32(dir.Path() + "music/album/Cover.jpg", platform::Surface(4, 4, 0xFFFF0000)));
  for (int16_t mode : {1, 0}) {
    TouchList& l = mode == 1 ? *host->DL : *host->CL;
    l.DisplayMode = mode;
    l.ShowIcons = l.ShowDirs = true;
    l.IconWidth = l.IconHeight = 24;
    l.SetBounds(0, 0, 300, 200);
    l.SetPath(music);
    Show(l);
    ASSERT_EQ(l.RowLabel(1)->Caption(), "Album");
    if (mode == 1) {
      // Both names match; the first in name order without regard to case.
      EXPECT_EQ(l.RowIconAt(1)->Tag, music + "album/b.jpg");
      EXPECT_EQ(l.RowIconAt(1)->Picture.Pixel(0, 0) & 0xFFFFFF, 0x00FF00u);
    } else {
      EXPECT_EQ(l.RowIconAt(1)->Tag, "DIR");
    }
  }
}

TEST_F(TouchListOnScreen, NoLayerToCopyTellsOfVideoResourcesAndDeliversNothing) {
  app().shell.fastmode = 0;  // the composed layer is a bitmap never made
  app().screen.Screens = {handle, handle, handle};
  std::vector<std::string> boxes;
  app().runtime->Messages().SetRecorder(
      [&](const std::string& text, const std::string&, platform::MessageIcon) { boxes.push_back(text); });
  TouchList& l = *host->PL;
  l.SetBounds(0, 0, 300, 200);
  for (int i = 0; i < 5; ++i) l.AddItem("x" + std::to_string(i));
  l.MakeTransparent(0, 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0],
            "You've ran out of video resources! Please set the screen limit a number lower than: 2");
  // The layer could not be copied, so delivery was not started; the rows are still made and filled
  // below.
  EXPECT_FALSE(l.DeliveringEvents());
  l.SetVisible(true);
  ASSERT_NE(l.RowLabel(4), nullptr);
  EXPECT_EQ(l.RowLabel(4)->Caption(), "x4");
  for (int i = 0; i < 10; ++i) Tick();
  EXPECT_EQ(l.QueuedEvents().size(), 1u);  // "CLCK0" of the first show waits
}

}  // namespace
}  // namespace dw
