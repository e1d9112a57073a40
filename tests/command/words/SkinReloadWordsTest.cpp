// The word "reloadskin" through the dispatcher on two real skin folders:
// what is left after it, the chain that goes straight to a screen, the
// folder checked first, the screens kept for a program across many
// reloads, and a reload started from a screen it unloads.
#include "command/words/SkinReloadWords.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/pixels/DrawingMemory.h"
#include "platform/loop/EventLoop.h"
#include "skin/SkinSwitchFixture.h"

namespace dw::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::SizeIs;

class SkinReloadTest : public SkinSwitchTest {
 protected:
  // The word as the dispatcher finds it, run without draining the queue.
  void Word(std::string Cmd, ScreenHandle screen) {
    const StageHandler* word = app().command.Handlers.OwnWords.Find("reloadskin");
    ASSERT_NE(word, nullptr);
    bool repeat = false;
    EXPECT_EQ((*word)(Cmd, screen, repeat), StageResult::Done);
  }
  // The events the dispatcher took from the queue, in order.
  std::vector<std::string> SkinEventsRun() const {
    std::vector<std::string> out;
    for (const std::string& line : LogStarting("Que Exec: "))
      for (const char* event : {"ONSKINEND", "ONSKINSTART"})
        if (line.find(std::string("\"") + event + "\"") != std::string::npos) out.push_back(event);
    return out;
  }
};

TEST_F(SkinReloadTest, FromAnyScreenOnlyTheMainMenuIsLeftShown) {
  ScreenHandle audio = LoadAudio();
  app().shell.skinpath = night;
  app().command.CommandQueue.Add("\"EARLIER\"");
  app().skin.dimmerlevel = 30;
  app().skin.LastDimmer = 30;
  std::vector<std::string> dimmer;
  app().draw.Dimmer.OnWindowCall = [&](const std::string& call) { dimmer.push_back(call); };

  Word("reloadskin", audio);

  EXPECT_THAT(Tags(), ElementsAre("menu.skin"));
  EXPECT_FALSE(audio.Loaded());
  EXPECT_TRUE(MainMenu().Window().Visible());
  EXPECT_EQ(app().screen.CurScreen, "menu.skin");
  EXPECT_EQ(app().command.History.Size(), 1u);
  // The night menu under the dimmer at 30 % (opacity 76): each channel
  // times 179/255, rounded.
  EXPECT_EQ(platform.FrameRgb(60, 30), 0x0C1824u);
  EXPECT_THAT(Queue(), ElementsAre("\"EARLIER\"", "\"ONSKINEND\"", "\"ONSKINSTART\""));
  // The still is taken undimmed; the level is applied again afterwards,
  // though it did not change.
  EXPECT_THAT(calls, ElementsAre("UnloadVideoForm", "CopyCat dimmer 0", "UnloadPlugins skin", "HideEx -1",
                                 "RestartGestureTracking"));
  EXPECT_EQ(app().skin.dimmerlevel, 30);
  EXPECT_THAT(dimmer, Contains("SetOpacity 76"));
}

TEST_F(SkinReloadTest, TheVideoWindowStaysWhileItPlaysOnTheSecondMonitor) {
  struct Case {
    bool dualMonitor, video, dvd, unloaded;
  };
  const Case cases[] = {{true, true, false, false}, {true, false, true, false}, {true, false, false, true},
                        {false, true, true, true}};
  for (const Case& c : cases) {
    app().shell.usedualmon = c.dualMonitor;
    Hooks().MPCVideoOn = [&] { return c.video; };
    Hooks().MPCDVDOn = [&] { return c.dvd; };
    calls.clear();
    Word("reloadskin", MainMenu().Handle());
    EXPECT_EQ(Called("UnloadVideoForm"), c.unloaded) << c.dualMonitor << c.video << c.dvd;
  }
}

TEST_F(SkinReloadTest, ACapitalChainWithALoadGoesStraightToThatScreen) {
  ScreenHandle audio = LoadAudio();
  app().shell.skinpath = night;
  // What the menu and the history look like when the queued load starts.
  bool menuShown = true;
  std::string current, historyTop;
  Hooks().BeforeScreenChange = [&](ScreenHandle, const std::string&) {
    menuShown = MainMenu().WasShownBefore();
    historyTop = app().command.History.Top().Screen;
    Record("Before");
  };

  Run("RELOADSKIN||load;audio_player.skin", audio);

  EXPECT_FALSE(menuShown);
  EXPECT_EQ(historyTop, "audio_player.skin");
  EXPECT_FALSE(MainMenu().WasShownBefore());
  EXPECT_THAT(Tags(), ElementsAre("menu.skin", "audio_player.skin"));
  EXPECT_EQ(app().screen.CurScreen, "audio_player.skin");
  EXPECT_EQ(platform.FrameRgb(60, 30), kAudioRgb);
  // The still stays up until the screen has been shown.
  ASSERT_THAT(calls, Contains("CopyCat dimmer 0"));
  EXPECT_LT(Position("Before"), Position("HideEx -1"));
  EXPECT_THAT(SkinEventsRun(), ElementsAre("ONSKINEND", "ONSKINSTART"));
}

TEST_F(SkinReloadTest, ALowerCaseChainShowsTheMainMenuFirst) {
  ScreenHandle audio = LoadAudio();
  bool menuShown = false;
  Hooks().BeforeScreenChange = [&](ScreenHandle, const std::string&) {
    const int slot = FindScreen("menu.skin");
    menuShown = slot == 0 && MainMenu().WasShownBefore();
  };

  Run("reloadskin||load;audio_player.skin", audio);

  EXPECT_TRUE(menuShown);
  EXPECT_EQ(app().screen.CurScreen, "audio_player.skin");
  EXPECT_EQ(platform.FrameRgb(60, 30), kAudioRgb);
  EXPECT_THAT(SkinEventsRun(), ElementsAre("ONSKINEND", "ONSKINSTART"));
}

TEST_F(SkinReloadTest, ABadFolderIsRefusedAndTheFolderInUseStays) {
  const std::string broken = skins.Path() + "broken/";
  WriteFolder("broken", kNightRgb);
  std::filesystem::remove(skins / "broken/menu.skin");
  ScreenHandle audio = LoadAudio();
  const auto screens = app().screen.Screens;

  for (int time = 1; time <= 2; ++time) {
    app().command.CommandQueue.Clear();
    app().shell.skinpath = broken;
    app().shell.Variables.Set("skinpath", broken);
    Word("reloadskin", audio);
    EXPECT_EQ(app().shell.skinpath, day);
    EXPECT_EQ(app().shell.Variables.Get("skinpath"), day);
    EXPECT_EQ(app().screen.Screens, screens);
    EXPECT_EQ(app().screen.CurScreen, "audio_player.skin");
    EXPECT_THAT(Queue(), ElementsAre("\"ONSKINEND\"", "\"ONSKINSTART\""));
    EXPECT_THAT(LogStarting("ERROR: "), SizeIs(time));
    EXPECT_THAT(errors, SizeIs(time));
  }
  EXPECT_THAT(LogStarting("ERROR: "), Contains("ERROR: reloadskin: " + broken + ": menu.skin not found"));
  EXPECT_THAT(calls, IsEmpty());
  EXPECT_EQ(RgbBeneathErrorScreen(60, 30), kAudioRgb);
}

TEST_F(SkinReloadTest, AThrowingMapSetUpCostsOnlyItsStep) {
  Run("load;mappoint_gps.skin");
  app().skin.Switch.SetupMapScreen = [this] {
    Record("SetupMapScreen");
    throw std::runtime_error("no map");
  };
  calls.clear();

  Word("reloadskin", MainMenu().Handle());
  EXPECT_THAT(Tags(), ElementsAre("menu.skin"));
  EXPECT_TRUE(MainMenu().Window().Visible());
  EXPECT_THAT(Queue(), ElementsAre("\"ONSKINEND\"", "\"ONSKINSTART\""));
  EXPECT_LT(Position("SetupMapScreen"), Position("HideEx -1"));
  EXPECT_THAT(LogStarting("ERROR: reloadskin"), IsEmpty());
}

TEST_F(SkinReloadTest, ManyReloadsKeepOneScreenForTheEmbeddedProgram) {
  app().shell.Variables.Set("EmbedAppList", "navi");
  programs = {"navi"};
  auto reloadWithNaviEmbedded = [&] {
    MainMenu().AppName = "navi";  // the main menu hosts the program
    Run("reloadskin");
    platform.Loop().DoEvents();  // unloaded screens are freed
  };

  const size_t menuAlone = platform::DrawingMemoryInUse();
  reloadWithNaviEmbedded();
  ASSERT_THAT(app().skin.KeptScreens, SizeIs(1));
  const size_t screensLoaded = app().screen.Loaded.Count();
  const size_t memory = platform::DrawingMemoryInUse();
  // The kept screen holds its window's picture and no more.
  const platform::Form& keptWindow = app().skin.KeptScreens[0]->Window();
  EXPECT_LE(memory - menuAlone, platform::SurfaceBytes(keptWindow.Width(), keptWindow.Height()));
  for (int i = 0; i < 9; ++i) reloadWithNaviEmbedded();

  ASSERT_THAT(app().skin.KeptScreens, SizeIs(1));
  EXPECT_EQ(app().screen.Loaded.Count(), screensLoaded);
  EXPECT_EQ(platform::DrawingMemoryInUse(), memory);
  const ScreenHandle kept = app().skin.KeptScreens[0];
  // Its heartbeat stays off, even when a tick would be due.
  platform.Loop().RunFor(std::chrono::milliseconds(300));
  EXPECT_FALSE(kept->TimerUpdate->Enabled());
  EXPECT_THAT(calls, Not(Contains("CloseAppWindow navi")));

  // The program is gone: its screen goes at the next reload.
  programs.clear();
  Run("reloadskin");
  EXPECT_FALSE(kept.Loaded());
  EXPECT_THAT(app().skin.KeptScreens, IsEmpty());
}

TEST_F(SkinReloadTest, AReloadFromAButtonOfAScreenItUnloadsGoesOnFromTheMainMenu) {
  WriteSkin("day/audio_player.skin", "audio.bmp", "B,0,0,40,20,\"reloadskin||probe\"\r\n");
  ScreenHandle audio = LoadAudio();
  ScreenHandle probedFrom;
  app().command.Handlers.OwnWords.Add("probe", [&](std::string&, ScreenHandle screen, bool&) {
    probedFrom = screen;
    return StageResult::Done;
  });

  platform.Tap(20, 10);
  platform.Loop().RunFor(std::chrono::milliseconds(300));

  EXPECT_FALSE(audio.Loaded());
  ASSERT_THAT(Tags(), ElementsAre("menu.skin"));
  EXPECT_EQ(probedFrom, app().screen.Screens[0]);
  EXPECT_EQ(platform.FrameRgb(60, 30), kDayRgb);
}

}  // namespace
}  // namespace dw::test
