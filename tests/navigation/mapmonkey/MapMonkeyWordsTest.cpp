// The navigation program's link as the dispatcher's words reach it: the
// window placed by "mmembed" and taken out by "mmdetach", "mm;" requests,
// "close" on the program's screen, and the program ending on its screen
// (which is left first) or on another (which stays).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "command/ScreenWordsFixture.h"
#include "navigation/mapmonkey/MapMonkeyLink.h"
#include "navigation/mapmonkey/MapMonkeyLinkForm.h"
#include "platform/forms/PictureBox.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "support/FakeMonkeyTalk.h"

namespace dw::test {
namespace mapmonkey_words {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class MapMonkeyWordsTest : public ScreenWordsTest {
 protected:
  void SetUp() override {
    ScreenWordsTest::SetUp();
    InstallMapMonkeyLink();
    RegisterFakeMonkeyTalk(platform.Runtime(), program);
    // The link's calls go to the debug log too, where the order of the
    // dispatcher's "Executing: " lines shows among them.
    program->onCall = [this](const std::string& call) {
      if (!call.starts_with("SetParentWindow") && !call.starts_with("Request")) return;
      Record(call);
      WriteDebugLog("link call: " + call);
    };
  }
  static MapMonkeyLinkForm& Link() { return MapMonkeyForm(); }
  ScreenHandle MonkeyScreen() {
    ScreenHandle s = AddPlain(kMapMonkeyScreen);
    app().screen.CurScreen = kMapMonkeyScreen;
    return s;
  }
  // The link's window calls and "exit" run by the dispatcher, in their order.
  std::vector<std::string> LinkCalls() const {
    std::vector<std::string> out;
    for (const std::string& line : Log())
      if (line == "Executing: exit" || line.starts_with("link call: SetParentWindow")) out.push_back(line);
    return out;
  }
  // Runs the loop as the program waits for the link's events.
  void Pump() { platform.Loop().RunFor(std::chrono::milliseconds(10)); }

  std::shared_ptr<FakeMonkeyProgram> program = std::make_shared<FakeMonkeyProgram>();
};

TEST_F(MapMonkeyWordsTest, EmbedPlacesTheWindowInTheScreensWindowAndDetachTakesItOut) {
  ScreenHandle s = MonkeyScreen();
  Run("\"mmembed\"", s);
  EXPECT_THAT(LinkCalls(), IsEmpty()) << "no link loaded: nothing is placed";

  Link().Form_Load();
  Run("\"mmembed\"", s);
  ASSERT_TRUE(s->Pic(5));
  EXPECT_TRUE(s->Pic(5)->Visible());
  Run("\"mmdetach\"", s);
  EXPECT_THAT(CallsStarting("SetParentWindow"),
              ElementsAre("SetParentWindow " + std::to_string(s->hWnd().id) + " false", "SetParentWindow 0 true"));
}

TEST_F(MapMonkeyWordsTest, AnMmRequestGoesToTheProgramWithItsTextAsWritten) {
  ScreenHandle s = MonkeyScreen();
  Run("\"mm;ZoomIn\"", s);
  EXPECT_THAT(CallsStarting("Request"), IsEmpty());
  Link().Form_Load();
  Run("\"mm;ZoomIn\"", s);
  EXPECT_THAT(CallsStarting("Request"), ElementsAre("Request ZoomIn D3Request"));
}

// "close" and the program's own end arriving together end the link once.
TEST_F(MapMonkeyWordsTest, CloseOnTheProgramsScreenEndsTheLinkOnceEvenWithTheProgramsEndQueued) {
  ScreenHandle s = MonkeyScreen();
  Link().Form_Load();
  ASSERT_TRUE(app().navigation.mapmonkey.MapMonkeyOn);
  MonkeyTalkEvents* sink = program->sink;
  ASSERT_NE(sink, nullptr);
  // The end reaches the loop first; the unload's own pumping delivers it.
  platform.Loop().Post([sink] { sink->MapMonkeyClosed(0); });
  Run("\"close\"", s);
  Pump();
  EXPECT_FALSE(app().navigation.mapmonkey.MapMonkeyOn);
  EXPECT_EQ(program->released, 1);
  EXPECT_THAT(CallsStarting("SetParentWindow"), ElementsAre("SetParentWindow 0 true"));
  EXPECT_THAT(LinkCalls(), ElementsAre("link call: SetParentWindow 0 true"))
      << "the end came while the link was going: no \"exit\", no second unload";
}

TEST_F(MapMonkeyWordsTest, TheProgramsEndOnItsScreenLeavesTheScreenFirst) {
  MonkeyScreen();
  Link().Form_Load();
  MonkeyTalkEvents* sink = program->sink;
  platform.Loop().Post([sink] { sink->MapMonkeyClosed(0); });
  Pump();
  EXPECT_THAT(LinkCalls(), ElementsAre("Executing: exit", "link call: SetParentWindow 0 true"));
  EXPECT_FALSE(app().navigation.mapmonkey.MapMonkeyOn);
  EXPECT_EQ(program->released, 1);
}

TEST_F(MapMonkeyWordsTest, TheProgramsEndOnAnotherScreenKeepsThatScreen) {
  MonkeyScreen();
  app().screen.CurScreen = "menu.skin";
  Link().Form_Load();
  MonkeyTalkEvents* sink = program->sink;
  platform.Loop().Post([sink] { sink->MapMonkeyClosed(3); });
  Pump();
  EXPECT_THAT(LinkCalls(), ElementsAre("link call: SetParentWindow 0 true"));
  EXPECT_FALSE(app().navigation.mapmonkey.MapMonkeyOn);
  EXPECT_EQ(app().screen.CurScreen, "menu.skin");
}

}  // namespace mapmonkey_words
}  // namespace dw::test
