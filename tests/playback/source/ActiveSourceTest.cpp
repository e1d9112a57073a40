// The active source follows the radio flags and the screen shown, is kept in
// the variable "activesourceid" and announced once per change; "setsource"
// switches between the radio, the receivers and the music.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "command/CommandFixture.h"
#include "playback/source/ActiveSource.h"
#include "playback/FakePlayer.h"
#include "playback/source/SetSource.h"
#include "startup/StartupHooks.h"
#include "shell/App.h"
#include "shell/FileManager.h"
#include "shell/Helpers.h"
#include "shell/SettingsReader.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Stands in for everything a source switch would start or stop. The hooks only write their name to
// calls and each screen refresh writes its tag to shown, so a test reads the order of events from
// two lists. Since the hooks change no flags, a flag such as XMIsActive stays as the test set it,
// even after XMInActive was called.
class ActiveSourceTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    AddCollectionDefaults();
    app().player.Player = player;
    app().screen.Hooks.UpdateScreen = [this](SkinForm& screen) { shown.push_back(screen.Tag); };
    SourceHooks& h = app().player.Sources;
    h.StartRadio = [this](bool flag) { calls.push_back(flag ? "StartRadio True" : "StartRadio False"); };
    h.StopRadio = [this](bool flag) { calls.push_back(flag ? "StopRadio True" : "StopRadio False"); };
    h.XMActive = [this] { calls.push_back("XMActive"); };
    h.XMInActive = [this] { calls.push_back("XMInActive"); };
    h.SRActive = [this] { calls.push_back("SRActive"); };
    h.SRInActive = [this] { calls.push_back("SRInActive"); };
    app().startup.Hooks.CheckResume = [this] { calls.push_back("CheckResume"); };
    // Uses up the menu's first show with its two refreshes here, so that one refresh by the code
    // under test gives exactly one entry in shown.
    ShownOnce(menu);
  }


 public:
  // A screen's first show sets it up and refreshes it twice; every show
  // after that refreshes it once.
  void ShownOnce(const ScreenHandle& screen) {
    // The clear empties the whole list, so refreshes a test caused before this call are lost as
    // well.
    screen->ShowForm(nullptr, true);
    shown.clear();
  }
  // Makes a screen of that skin file the one shown.
  void ShowScreen(const std::string& tag) {
    // The menu exists since SetUp and is not added again. CurScreen is set last, because it alone
    // decides which screen counts as the one shown.
    if (tag != "menu.skin") ShownOnce(AddScreen(tag));
    app().screen.CurScreen = tag;
  }
  // Public, like the other helpers, because the case table calls it through an ActiveSourceTest&,
  // which protected access would not allow from a derived test class.
  void Play() { player->Play(); }

  // Reads the entries by index instead of taking them out, so the queue can be checked several
  // times in one test.
  std::vector<std::string> Queue() const {
    std::vector<std::string> items;
    for (size_t i = 0; i < app().command.CommandQueue.Count(); ++i)
      items.push_back(app().command.CommandQueue.Item(i));
    return items;
  }
  // "missing" tells a variable that was never written from one written as "0", the value when no
  // source was found.
  static std::string Variable() { return app().shell.Variables.Get("activesourceid").value_or("missing"); }

  // The test keeps its own reference, so the case that resets app().player.Player does not destroy
  // the player the next case needs.
  std::shared_ptr<FakePlayer> player = std::make_shared<FakePlayer>(0);
  std::vector<std::string> shown;
  std::vector<std::string> calls;
};

TEST_F(ActiveSourceTest, TheSourceFollowsTheRadioFlagsThenTheScreenThenThePlayer) {
  struct Case {
    const char* name;
    // Changes the state for one case. It gets the fixture as an argument because the lambdas in
    // the table capture nothing.
    std::function<void(ActiveSourceTest&)> set;
    const char* screen;
    int32_t expected;
    const char* label;
  };
  // Every case starts with source 3 ("XM Radio") recorded, so that an
  // unchanged id shows.
  const Case cases[] = {
      {"radio in HD mode", [](auto&) { app().radio.RadioIsActive = true, app().shell.radiomode = 8; }, "tv.skin", 1,
       "HD Radio"},
      {"radio", [](auto&) { app().radio.RadioIsActive = true; }, "tv.skin", 2, "Radio"},
      {"XM", [](auto&) { app().radio.XMIsActive = true; }, "audio_player.skin", 3, "XM Radio"},
      {"Sirius", [](auto&) { app().radio.SRIsActive = true; }, "audio_player.skin", 4, "Sirius Radio"},
      {"the browser", [](auto&) {}, "audio_browser.skin", 5, "Audio"},
      {"menu resuming music", [](auto&) { app().shell.resumemusic = 2; }, "menu.skin", 5, "Audio"},
      {"menu resuming a radio", [](auto&) { app().shell.resumemusic = 2, app().startup.WasRadio = 1; }, "menu.skin",
       3, "XM Radio"},
      {"menu not resuming", [](auto&) { app().shell.resumemusic = 1; }, "menu.skin", 3, "XM Radio"},
      {"video browser", [](auto&) {}, "video_browser.skin", 6, "Video"},
      {"DVD program", [](auto&) {}, "windvd_player.skin", 7, "DVD"},
      {"TV", [](auto&) {}, "tv.skin", 8, "TV"},
      {"other screen, player stopped", [](auto&) {}, "settings.skin", 3, "XM Radio"},
      {"other screen, player playing", [](auto& t) { t.Play(); }, "settings.skin", 5, "Audio"},
      {"other screen, no player", [](auto&) { app().player.Player.reset(); }, "settings.skin", 5, "Audio"},
      {"a screen name no screen has", [](auto& t) { t.Play(); }, "", 5, "Audio"},
  };
  // All cases share one app, so every value a case may touch is put back first. A flag left from
  // "radio", for example, would win over the screen in the cases after it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app().radio = RadioState{};
    app().shell.radiomode = 0;
    app().shell.resumemusic = 0;
    app().startup.WasRadio = 0;
    player->StopTrack();
    app().player.Player = player;
    // The seed makes "unchanged" visible: "menu not resuming" must still give 3, while "menu
    // resuming music" must move on to 5.
    app().player.activesourceid = 3;
    app().player.ActiveSourceName = "XM Radio";
    // An empty name in the table stands for a current screen that was never added, so looking it
    // up finds nothing.
    if (std::string(c.screen).empty()) app().screen.CurScreen = "gone.skin";
    else ShowScreen(c.screen);
    // Runs after the resets and after the screen is shown. Done earlier, the removed player would
    // be put back and the flags cleared again.
    c.set(*this);
    UpdateActiveSource();
    EXPECT_EQ(app().player.activesourceid, c.expected);
    EXPECT_EQ(app().player.ActiveSourceName, c.label);
    EXPECT_EQ(Variable(), std::to_string(c.expected));
  }
}

TEST_F(ActiveSourceTest, AChangeIsAnnouncedOnceAtTheQueuesEnd) {
  // An entry already waiting shows that the announcement is appended behind it, not put in front.
  app().command.CommandQueue.Add("\"first\"");
  ShowScreen("tv.skin");
  UpdateActiveSource();
  // The source is still 8, so this second call must add nothing to the queue.
  UpdateActiveSource();
  EXPECT_THAT(Queue(), ElementsAre("\"first\"", "\"ONSOURCECHANGE\""));
  EXPECT_EQ(app().player.LastSource, 8);

  // This screen gives another source than TV, so a second announcement is queued although the same
  // text is already waiting.
  ShowScreen("video_player.skin");
  UpdateActiveSource();
  EXPECT_THAT(Queue(), ElementsAre("\"first\"", "\"ONSOURCECHANGE\"", "\"ONSOURCECHANGE\""));
}

TEST_F(ActiveSourceTest, NoSourceFoundAnnouncesNothingButStillWritesTheVariable) {
  ShowScreen("settings.skin");  // the player is stopped
  // With nothing found the id stays as it was, here 0, so there is no change to announce.
  UpdateActiveSource();
  EXPECT_THAT(Queue(), IsEmpty());
  EXPECT_EQ(Variable(), "0");
  EXPECT_EQ(app().player.ActiveSourceName, "");
}

TEST_F(ActiveSourceTest, TheVariableIsWrittenAgainOnEveryCall) {
  ShowScreen("tv.skin");
  UpdateActiveSource();
  // The source stays 8 between the two calls, so only a write that does not depend on a change can
  // bring the value back.
  app().shell.Variables.Set("activesourceid", "changed by a skin");
  UpdateActiveSource();
  EXPECT_EQ(Variable(), "8");
}

TEST_F(ActiveSourceTest, ThisStartUpHookIsTheActiveSource) {
  ShowScreen("tv.skin");
  // Uses a freshly built set of hooks, so it checks the default function and not one a fixture put
  // in.
  StartupHooks().UpdateActiveSource();
  EXPECT_EQ(Variable(), "8");
}

// ---- setsource ----

TEST_F(ActiveSourceTest, OnAnotherSourcesScreenTheSwitchDoesNothingAtAll) {
  ShowScreen("audio_player.skin");
  Play();
  SetSource("XM");
  EXPECT_THAT(calls, IsEmpty());
  EXPECT_THAT(shown, IsEmpty());
  EXPECT_THAT(Queue(), IsEmpty());
  EXPECT_EQ(player->Status(), "PLAYING");
}

TEST_F(ActiveSourceTest, WithNoScreenShownEverySwitchIsIgnored) {
  app().screen.CurScreen.clear();
  for (const char* name : {"radio", "xm", "sirius", "audio"}) SetSource(name);
  EXPECT_THAT(calls, IsEmpty());
  EXPECT_THAT(Queue(), IsEmpty());
}

TEST_F(ActiveSourceTest, TheRadioWhileItPlaysIsStartedAgainWithoutStoppingTheMusicOrSavingResume) {
  // The radio is already the source, so nothing has to be set aside: the player goes on and no
  // resume.ini appears. The mixed case in "Radio" is accepted too.
  app().radio.RadioIsActive = true;
  Play();
  SetSource("Radio");
  EXPECT_THAT(calls, ElementsAre("StartRadio False"));
  EXPECT_EQ(player->Status(), "PLAYING");
  EXPECT_FALSE(std::filesystem::exists(CachePath("resume.ini")));
  EXPECT_THAT(shown, ElementsAre("menu.skin"));
}

TEST_F(ActiveSourceTest, TheRadioFromTheMusicRemembersThePlaceAndStopsThePlayer) {
  // Source 5 is the music, and leaving it is what makes the switch write resume.ini before the
  // player stops.
  app().player.activesourceid = 5;
  app().radio.XMIsActive = true;
  Play();
  SetSource("radio");
  EXPECT_THAT(calls, ElementsAre("XMInActive", "StartRadio False"));
  EXPECT_EQ(player->Status(), "STOPPED");
  // The entry and the position of the music.
  EXPECT_EQ(ReadFileLine(CachePath("resume.ini"), 1), "0");
}

TEST_F(ActiveSourceTest, TheRadioFromAnotherSourceKeepsTheRememberedPlace) {
  // The place was saved when the music was left earlier. Going from Sirius (4) to the radio must
  // not write over it with the position of a player that is not the source.
  dir.Write(CachePath("resume.ini"), "7\r\n9000\r\n");
  app().player.activesourceid = 4;
  app().radio.SRIsActive = true;
  SetSource("radio");
  EXPECT_THAT(calls, ElementsAre("SRInActive", "StartRadio False"));
  EXPECT_EQ(ReadFileLine(CachePath("resume.ini"), 1), "7");
  EXPECT_EQ(ReadFileLine(CachePath("resume.ini"), 2), "9000");
}

TEST_F(ActiveSourceTest, TheReceiversStopTheOthersAndStartThemselves) {
  app().radio.RadioIsActive = true;
  app().radio.SRIsActive = true;
  // Both other sources are on, so both are stopped, and only then does XM start.
  SetSource("xm");
  EXPECT_THAT(calls, ElementsAre("StopRadio False", "SRInActive", "XMActive"));

  calls.clear();
  // The hooks left the flags of the first switch standing, so they are cleared by hand before the
  // second.
  app().radio = RadioState{};
  app().radio.XMIsActive = true;
  app().radio.SRIsActive = true;  // already the source: the player is not set aside again
  Play();
  SetSource("SIRIUS");
  EXPECT_THAT(calls, ElementsAre("XMInActive", "SRActive"));
  EXPECT_EQ(player->Status(), "PLAYING");
}

TEST_F(ActiveSourceTest, SettingThePlayerAsideEndsAPendingFadeAtItsTarget) {
  app().shell.uselineinplugin = true;
  app().player.FadeTargetVolume = 180;
  // The fade is under way at 20 with 180 as its target. Setting the player aside jumps to 180 and
  // clears the target, 0 meaning that no fade is pending.
  player->SetVolume(20);
  SetSource("xm");
  EXPECT_EQ(player->GetVolume(), 180);
  EXPECT_EQ(app().player.FadeTargetVolume, 0);
}

TEST_F(ActiveSourceTest, TheMusicGetsTheRadiosHeldVolumeBackAndResumes) {
  app().shell.uselineinplugin = true;  // the radio plays through the player
  app().shell.resumemusic = 2;
  app().startup.WasRadio = 1;
  // The volume held while the radio used the player. It must be back on the player once the music
  // returns.
  app().player.FadeTargetVolume = 200;
  app().radio.RadioIsActive = true;
  SetSource("audio");
  EXPECT_THAT(calls, ElementsAre("StopRadio False", "CheckResume"));
  EXPECT_EQ(player->GetVolume(), 200);
  EXPECT_EQ(app().player.FadeTargetVolume, 0);
  // A WasRadio left at 1 would keep the menu from counting as the music, as the case "menu
  // resuming a radio" shows.
  EXPECT_EQ(app().startup.WasRadio, 0);
}

TEST_F(ActiveSourceTest, TheMusicWithoutResumeOnlyStopsTheRadios) {
  // With 1 instead of 2 CheckResume is not called, yet WasRadio is still cleared.
  app().shell.resumemusic = 1;
  app().startup.WasRadio = 2;
  app().radio.XMIsActive = true;
  SetSource("audio");
  EXPECT_THAT(calls, ElementsAre("XMInActive"));
  EXPECT_EQ(app().startup.WasRadio, 0);
}

TEST_F(ActiveSourceTest, AnUnknownNameShowsTheScreenAgainAndUpdatesTheSource) {
  ShowScreen("tv.skin");
  SetSource("bogus");
  EXPECT_THAT(calls, IsEmpty());
  EXPECT_THAT(shown, ElementsAre("tv.skin"));
  EXPECT_EQ(Variable(), "8");
  EXPECT_THAT(Queue(), ElementsAre("\"ONSOURCECHANGE\""));
}

TEST_F(ActiveSourceTest, TheCommandWordSwitchesThroughTheDispatcher) {
  Run("\"setsource;XM\"");
  Run("\"setsource;\"");  // no such source: only shown again
  // No stop call comes before XMActive, because no other source was on.
  EXPECT_THAT(calls, ElementsAre("XMActive"));
  EXPECT_THAT(shown, ElementsAre("menu.skin", "menu.skin"));
  EXPECT_THAT(LogStarting("Command not executed"), IsEmpty());
}

}  // namespace
}  // namespace dw::test
