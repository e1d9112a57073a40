// A browser screen loaded from its skin file and shown on the headless
// display: a touch on a row, injected as display input, reaches the
// dispatcher as the file or folder event of that row.
#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>

#include "command/EventNames.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "skin/SkinFixture.h"
#include "skin/SkinLoader.h"
#include "support/PictureFixtures.h"
#include "touchlist/TouchList.h"

namespace dw::test {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

class ListEventsSystemTest : public SkinTest {
 protected:
  void SetUp() override {
    SkinTest::SetUp();
    app().shell.fastmode = 0;
    app().shell.enableclipping = false;
    BuildEventNames();
    skin.Write("general.ini", "originalwidth=400\r\noriginalheight=240\r\nshowwidth=400\r\nshowheight=240\r\n"
                              "xposition=0\r\nyposition=0\r\n");
    for (const char* name : {"base.bmp", "off.bmp", "on.bmp", "down.bmp"})
      skin.Write(name, Bmp24(std::vector<uint32_t>(400 * 240, 0x808080), 400, 240));
    const std::string header = "DASHWRIGHT SKIN\r\nSKINNAME=Test\r\nbase.bmp,off.bmp,on.bmp,down.bmp\r\n";
    skin.Write("menu.skin", header);
    skin.Write("audio_browser.skin",
               header + "SD,0,0,0,0\r\n"
                        "S_DL,0,0,300,200,230,234,240,255,210,122,255,210,122,230,234,240,240,160,32,17,20,25,1,16,"
                        "\"Arial\"\r\n");
    music.Write("a.mp3", "x");
    std::filesystem::create_directories(music / "b");
    app().shell.musicpath = music.Path();
    // The main menu first, as at start-up: the browser takes its size from it.
    app().screen.Screens = {handle};
    ASSERT_TRUE(LoadSkin(skin.Path(), "menu.skin", *handle, false));
    browser = NewScreen();
    app().screen.Screens.push_back(browser);
    ASSERT_TRUE(LoadSkin(skin.Path(), "audio_browser.skin", *browser, false));
    app().screen.CurScreen = "audio_browser.skin";
    browser->ShowForm();
    Settle();
  }

  // Lets the list hand out what it has queued, one event per tick.
  void Settle() {
    for (int i = 0; i < 200; ++i) {
      platform.Clock().Advance(std::chrono::milliseconds(20));
      platform.Loop().DoEvents();
      if (browser->DL->QueuedEvents().empty()) break;
    }
  }

  // Touches the row showing value, on the display.
  void TouchRow(const std::string& value) {
    TouchList& dl = *browser->DL;
    int32_t item = -1;
    for (int32_t i = 0; i <= dl.Max(); ++i)
      if (dl.GetItem(i) == value) item = i;
    ASSERT_GE(item, 0) << value;
    const platform::Label* row = dl.RowLabel(item - dl.TopLine());
    ASSERT_NE(row, nullptr);
    const platform::Rect list = dl.Bounds();
    const platform::Rect r = row->Bounds();
    const float x = static_cast<float>(list.x + r.x + r.w / 2);
    const float y = static_cast<float>(list.y + r.y + r.h / 2);
    platform.Input().PointerDown(x, y);
    platform.Input().PointerUp(x, y);
    Settle();
    EXPECT_EQ(dl.Text(), value);
  }

  std::vector<std::string> Events() const {
    std::vector<std::string> out;
    for (const std::string& line : LogStarting("Que Exec: "))
      if (line.find("\"ON") != std::string::npos) out.push_back(line);
    return out;
  }

  TempDir music;
  ScreenHandle browser;
};

TEST_F(ListEventsSystemTest, ATouchOnAFileRowRaisesTheFileEventAndOnAFolderRowTheFolderEvent) {
  ASSERT_TRUE(browser->DL->Visible());
  TouchRow("A.mp3");
  ASSERT_FALSE(Events().empty());
  EXPECT_THAT(Events().back(), HasSubstr("\"ONFILECLICK\""));
  EXPECT_THAT(Events(), Not(Contains(HasSubstr("ONDIRCLICK"))));

  TouchRow("b");
  EXPECT_THAT(Events().back(), HasSubstr("\"ONDIRCLICK\""));
}

}  // namespace
}  // namespace dw::test
