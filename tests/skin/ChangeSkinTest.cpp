// The day/night folder switch on two real skin folders: the folder chosen,
// the screens and programs of the old folder, the queue and history after
// it, the folder checked before anything is torn down, the old folder's
// main menu when the new one does not load, and a switch a failing step
// ends part-way.
#include "skin/ChangeSkin.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "command/ExecTable.h"
#include "skin/SkinSwitchFixture.h"
#include "support/DrawingMemoryCap.h"

namespace dw::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::SizeIs;
using ::testing::StartsWith;

using ChangeSkinTest = SkinSwitchTest;

TEST_F(ChangeSkinTest, WithoutANightFolderNothingHappensAtAll) {
  ScreenHandle audio = LoadAudio("navi");
  app().shell.nightskin = "";
  app().command.CommandQueue.Add("\"EARLIER\"");
  // A copy of the handles, so the comparison below notices a screen that was removed, added or
  // replaced.
  const auto screens = app().screen.Screens;

  // Even dayskin is refused: an empty night folder turns the whole switch off, not just the way to
  // the night.
  for (const char* which : {"nightskin", "dayskin", "daynightskin"}) EXPECT_FALSE(ChangeSkin(which, *audio)) << which;
  EXPECT_EQ(app().screen.Screens, screens);
  EXPECT_EQ(app().screen.CurScreen, "audio_player.skin");
  EXPECT_THAT(Queue(), ElementsAre("\"EARLIER\""));
  EXPECT_EQ(app().shell.skinpath, day);
  EXPECT_THAT(calls, IsEmpty());
}

TEST_F(ChangeSkinTest, TheFolderIsChosenByTheWordOrToggledByTheFolderInUse) {
  struct Case {
    const char* which;
    bool nightInUse;
    bool toNight;
  };
  // A named folder is taken whatever its case and whichever folder is in use. The toggle goes by
  // the folder in use: from night to day, and from day to night. An unknown word asked from the
  // day folder gives the night folder, as the toggle would.
  const Case cases[] = {
      {"dayskin", false, false},      // the day folder again: no comparison with the one in use
      {"DaySkin", true, false},       {"nightskin", false, true},   {"NIGHTSKIN", true, true},
      {"daynightskin", true, false},  {"daynightskin", false, true}, {"anything", false, true},
  };
  for (const Case& c : cases) {
    const std::string from = c.nightInUse ? night : day;
    app().shell.skinpath = from;
    const std::string want = c.toNight ? night : day;
    // Must be asked before the switch, because the toggle reads skinpath and would give the
    // opposite answer afterwards.
    EXPECT_EQ(ChooseSkinFolder(c.which), want) << c.which << " from " << from;
    // The main menu is fetched anew each round, since a switch unloads the one before.
    EXPECT_TRUE(ChangeSkin(c.which, MainMenu())) << c.which;
    EXPECT_EQ(app().shell.skinpath, want) << c.which;
    EXPECT_EQ(app().shell.Variables.Get("skinpath"), want) << c.which;
    // The colour on the display proves that the folder's own picture was drawn, not merely that
    // the path was changed.
    EXPECT_EQ(platform.FrameRgb(60, 30), c.toNight ? kNightRgb : kDayRgb) << c.which;
  }
}

TEST_F(ChangeSkinTest, ASwitchFromTheAudioScreenLeavesTheNewMainMenuAlone) {
  ScreenHandle audio = LoadAudio();
  app().command.CommandQueue.Add("\"EARLIER\"");
  app().radio.ScanCounter = 4;
  // Makes sure the day folder's row is there first, or its replacement below would prove nothing.
  ASSERT_THAT(FolderWordRows(), ElementsAre("dayword"));

  EXPECT_TRUE(ChangeSkin("nightskin", *audio));

  ASSERT_THAT(Tags(), ElementsAre("menu.skin"));
  // The tag is the same as before, so comparing handles is what shows that the menu was built
  // again.
  EXPECT_NE(app().screen.Screens[0], menu);
  EXPECT_FALSE(audio.Loaded());
  EXPECT_FALSE(menu.Loaded());
  EXPECT_TRUE(MainMenu().Window().Visible());
  EXPECT_EQ(app().screen.CurScreen, "menu.skin");
  EXPECT_EQ(platform.FrameRgb(60, 30), kNightRgb);
  // The old history names screens that no longer exist, so it shrinks to one entry for the new
  // main menu.
  EXPECT_EQ(app().command.History.Size(), 1u);
  EXPECT_EQ(app().command.History.Top().Screen, "menu.skin");
  EXPECT_EQ(app().command.History.Top().Command, "main");
  // Commands already waiting survive the switch, and the two events are queued behind them, the
  // end of the old skin before the start of the new.
  EXPECT_THAT(Queue(), ElementsAre("\"EARLIER\"", "\"ONSKINEND\"", "\"ONSKINSTART\""));
  EXPECT_EQ(app().radio.ScanCounter, -1);
  // The night folder's rows replace the day folder's, each once.
  EXPECT_THAT(FolderWordRows(), ElementsAre("nightword"));
  EXPECT_EQ(app().skin.LoadedSkinPath, night);
  // In this order; the gesture window starts afresh (usegestures).
  EXPECT_THAT(calls, ElementsAre("UnloadVideoForm", "StopGestureTracking", "CopyCat dimmer 0", "UnloadPlugins skin",
                                 "HideEx -1", "RestartGestureTracking"));

  // Going back finds nothing but the main menu.
  app().command.CommandQueue.Clear();
  // "exit" on the last screen may lead to a shutdown, so a recorder stands in for the real one.
  Hooks().Shutdown = [this](int) { Record("Shutdown"); };
  Run("exit");
  EXPECT_THAT(Tags(), ElementsAre("menu.skin"));
  EXPECT_EQ(app().screen.CurScreen, "menu.skin");
}

TEST_F(ChangeSkinTest, ProgramsInTheOldScreensAreKeptClosedOrLeftByTheirSettings) {
  struct Case {
    const char* name;
    const char* program;
    const char* embedList;
    bool closeapps;
    bool ignative;
    std::vector<std::string> calls;
    bool kept;
  };
  // Being on the embed list decides first: the window is hidden and its screen kept, even with
  // closeapps on. The list is compared with case, so "Navi" does not match "navi". For a program
  // not on it, closeapps decides between closing it and leaving it alone. With ignative on,
  // iguidance is detached before it is hidden.
  const Case cases[] = {
      {"listed", "navi", "navi tv", true, false, {"ShowAppWindow navi hide"}, true},
      {"listed only with case", "Navi", "navi tv", true, false, {"CloseAppWindow Navi"}, false},
      {"not listed, closeapps on", "navi", "", true, false, {"CloseAppWindow navi"}, false},
      {"not listed, closeapps off", "navi", "tv", false, false, {}, false},
      {"navigation, detached first", "iguidance", "iguidance", false, true,
       {"DetachIGuidance", "ShowAppWindow iguidance hide"}, true},
      {"navigation without ignative", "iguidance", "iguidance", false, false, {"ShowAppWindow iguidance hide"}, true},
  };
  for (const Case& c : cases) {
    // The round before ended in the night folder, so the day folder is set again before the audio
    // screen is loaded.
    app().shell.skinpath = day;
    ScreenHandle audio = LoadAudio(c.program);
    app().shell.Variables.Set("EmbedAppList", c.embedList);
    app().shell.closeapps = c.closeapps;
    app().shell.ignative = c.ignative;
    // Asked from the main menu: the audio screen's program is not the
    // asking screen's.
    ASSERT_TRUE(ChangeSkin("nightskin", MainMenu())) << c.name;
    // Only the calls that touch a program's window are compared; the general steps of the switch
    // would hide the difference between the cases.
    std::vector<std::string> programCalls;
    for (const std::string& call : calls)
      if (call.find("AppWindow") != std::string::npos || call == "DetachIGuidance") programCalls.push_back(call);
    EXPECT_EQ(programCalls, c.calls) << c.name;
    EXPECT_THAT(Tags(), ElementsAre("menu.skin")) << c.name;
    EXPECT_EQ(audio.Loaded(), c.kept) << c.name;
    // A kept screen leaves the screen list but must be held here, or nothing would be left to free
    // it.
    EXPECT_EQ(app().skin.KeptScreens.size(), c.kept ? 1u : 0u) << c.name;
    if (c.kept) {
      EXPECT_FALSE(audio->Window().Visible()) << c.name;
      // Its heartbeat must rest as well: the screen stays loaded but no longer belongs to the skin
      // in use.
      EXPECT_FALSE(audio->TimerUpdate->Enabled()) << c.name;
    }
    // Kept screens are not in the ordinary list, so they are freed by hand before the next round
    // counts them.
    for (const ScreenHandle& kept : app().skin.KeptScreens) UnloadScreen(kept);
    app().skin.KeptScreens.clear();
  }
}

TEST_F(ChangeSkinTest, TheAskingScreensProgramIsHiddenFirst) {
  ScreenHandle audio = LoadAudio("radio tool");
  // This program is on no embed list, yet its window is hidden before any other step, because its
  // screen is the one asking.
  ASSERT_TRUE(ChangeSkin("nightskin", *audio));
  ASSERT_THAT(calls, Not(IsEmpty()));
  EXPECT_EQ(calls.front(), "ShowAppWindow radio tool hide");
}

// A night folder spoilt one way each; the skin loader refuses each too.
struct BadFolder {
  const char* name;
  // A plain function pointer takes lambdas without captures only, so the skins folder is passed in
  // as an argument.
  void (*spoil)(TempDir& skins);
  // The expected text, both in the log line and as the message on the error screen.
  const char* reason;
};
// Each entry breaks one thing in an otherwise complete folder. The HELLO file keeps its other
// lines, so the header alone can be the cause of the refusal.
const BadFolder kBadFolders[] = {
    {"no menu.skin", [](TempDir& s) { std::filesystem::remove(s / "night/menu.skin"); }, "menu.skin not found"},
    {"header HELLO",
     [](TempDir& s) { s.Write("night/menu.skin", "HELLO\r\nSKINNAME=x\r\nmenu.bmp,menu.bmp,menu.bmp,menu.bmp\r\n"); },
     "menu.skin has no skin header"},
    {"no general.ini", [](TempDir& s) { std::filesystem::remove(s / "night/general.ini"); }, "general.ini not found"},
    {"base picture missing", [](TempDir& s) { std::filesystem::remove(s / "night/menu.bmp"); },
     "missing skin pictures: menu.bmp"},
};

TEST_F(ChangeSkinTest, ABadFolderIsRefusedBeforeAnythingIsTornDown) {
  for (const BadFolder& bad : kBadFolders) {
    // Writes the complete folder again, as the round before left it spoilt in another way.
    WriteFolder("night", kNightRgb);
    bad.spoil(skins);
    ScreenHandle audio = LoadAudio("navi");
    app().command.CommandQueue.Clear();
    app().command.CommandQueue.Add("\"EARLIER\"");
    const auto screens = app().screen.Screens;
    errors.clear();
    ClearLog();

    EXPECT_FALSE(ChangeSkin("nightskin", *audio)) << bad.name;
    EXPECT_THAT(calls, IsEmpty()) << bad.name;  // no window hidden, no snapshot
    EXPECT_EQ(app().screen.Screens, screens) << bad.name;
    EXPECT_EQ(app().screen.CurScreen, "audio_player.skin") << bad.name;
    EXPECT_THAT(Queue(), ElementsAre("\"EARLIER\"")) << bad.name;
    EXPECT_EQ(app().shell.skinpath, day) << bad.name;
    // One line with the command word, the folder and the reason; a second error would mean that
    // the loader was reached after the check.
    EXPECT_THAT(LogStarting("ERROR: "), ElementsAre("ERROR: nightskin: " + night + ": " + bad.reason)) << bad.name;
    ASSERT_THAT(errors, SizeIs(1)) << bad.name;
    EXPECT_EQ(errors[0].Message, bad.reason) << bad.name;
    // The error screen covers the display, so the pixel is read beneath it to show that the audio
    // screen was not redrawn.
    EXPECT_EQ(RgbBeneathErrorScreen(60, 30), kAudioRgb) << bad.name;
  }
}

TEST_F(ChangeSkinTest, TheAutomaticSwitchReportsARefusedFolderOncePerFolderUntilItPasses) {
  std::filesystem::remove(skins / "night/general.ini");
  // This is the route the refresh takes. It remembers a folder it has reported, which a direct
  // call to ChangeSkin does not.
  auto& service = app().values.Refresh.Services.ChangeSkin;
  // Three refusals of the same folder give one log line and one error screen, or the user would
  // see a new one at each refresh.
  for (int refresh = 0; refresh < 3; ++refresh) EXPECT_FALSE(service("nightskin", MainMenu())) << refresh;
  EXPECT_THAT(LogStarting("ERROR: "), SizeIs(1));
  EXPECT_THAT(errors, SizeIs(1));

  // A command is told every time.
  EXPECT_FALSE(ChangeSkin("nightskin", MainMenu()));
  EXPECT_THAT(errors, SizeIs(2));

  // Mended, the folder is taken; spoilt again, it is reported again.
  WriteFolder("night", kNightRgb);
  // The folder is checked again although it was refused before, and passing clears the memory. So
  // the next refusal raises the count from 2 to 3, and the repeat after it adds nothing.
  EXPECT_TRUE(service("nightskin", MainMenu()));
  EXPECT_EQ(app().shell.skinpath, night);
  std::filesystem::remove(skins / "night/general.ini");
  EXPECT_FALSE(service("nightskin", MainMenu()));
  EXPECT_FALSE(service("nightskin", MainMenu()));
  EXPECT_THAT(errors, SizeIs(3));
}

TEST_F(ChangeSkinTest, AMainMenuThatDoesNotDecodeBringsTheOldFolderBack) {
  // The file exists, so the folder check passes. The failure shows up when the picture is decoded,
  // with the old screens already gone, and the old folder therefore has to be loaded anew.
  skins.Write("night/menu.bmp", "BM this is not a picture");
  app().command.CommandQueue.Add("\"EARLIER\"");

  // True although the old folder is back: the result says that a switch was carried out, not which
  // folder ended up in use.
  EXPECT_TRUE(ChangeSkin("nightskin", MainMenu()));
  ASSERT_THAT(Tags(), ElementsAre("menu.skin"));
  EXPECT_TRUE(MainMenu().Window().Visible());
  EXPECT_EQ(app().screen.CurScreen, "menu.skin");
  EXPECT_EQ(RgbBeneathErrorScreen(60, 30), kDayRgb);
  EXPECT_EQ(app().shell.skinpath, day);
  EXPECT_EQ(app().shell.Variables.Get("skinpath"), day);
  EXPECT_THAT(FolderWordRows(), ElementsAre("dayword"));
  // Two main menus were loaded, but the events are queued once for the whole switch.
  EXPECT_THAT(Queue(), ElementsAre("\"EARLIER\"", "\"ONSKINEND\"", "\"ONSKINSTART\""));
  EXPECT_THAT(LogStarting("ERROR: nightskin: "),
              ElementsAre("ERROR: nightskin: " + night + ": the main menu did not load"));
  EXPECT_THAT(errors, SizeIs(1));

  // The automatic switch leaves that folder to a command from now on.
  errors.clear();
  calls.clear();
  // False without a single call: the folder would pass the check again, so trying it at each
  // refresh would tear the screens down over and over.
  EXPECT_FALSE(app().values.Refresh.Services.ChangeSkin("nightskin", MainMenu()));
  EXPECT_THAT(calls, IsEmpty());
  EXPECT_THAT(errors, IsEmpty());
}

TEST_F(ChangeSkinTest, WhenTheOldFolderCannotBeDrawnEitherItIsTriedOnceAndTheSwitchEnds) {
  LoadAudio();
  // Every main menu is built with room for no further picture.
  std::vector<std::string> loads;
  // Notes the path before trying to load, so failed attempts are counted as well.
  Hooks().LoadSkin = [&](const std::string& folder, const std::string& file, SkinForm& screen, bool silent) {
    loads.push_back(folder + file);
    // Lasts for this one load, so the error screen can still be drawn afterwards.
    ScopedDrawingMemoryCap cap(0);
    return LoadSkin(folder, file, screen, silent);
  };

  EXPECT_TRUE(ChangeSkin("nightskin", MainMenu()));
  // One attempt per folder, the new one first. A failing old folder must not lead back to the new
  // one, or the switch would never end.
  EXPECT_THAT(loads, ElementsAre(night + "menu.skin", day + "menu.skin"));
  EXPECT_THAT(LogStarting("ERROR: nightskin: "),
              ElementsAre("ERROR: nightskin: " + night + ": the main menu did not load",
                          "ERROR: nightskin: " + day + ": the main menu did not load either"));
  ASSERT_THAT(errors, Not(IsEmpty()));
  EXPECT_EQ(errors.back().Message, "the main menu did not load either");
  ASSERT_THAT(app().screen.Screens, SizeIs(1));
  // The main menu stays in the list as a screen without a picture and is not shown, so code that
  // asks for it still finds one.
  EXPECT_FALSE(MainMenu().Window().Visible());
  EXPECT_THAT(Queue(), ElementsAre("\"ONSKINEND\"", "\"ONSKINSTART\""));
  EXPECT_TRUE(Called("HideEx -1"));
}

TEST_F(ChangeSkinTest, AStepThatThrowsAfterTheMenuIsBuiltEndsTheSwitchOnce) {
  // The map screen has to be open before the switch, so that its setup is one of the steps after
  // the new menu is built.
  Run("load;mappoint_gps.skin");
  app().skin.Switch.SetupMapScreen = [this] {
    Record("SetupMapScreen");
    throw std::runtime_error("no map");
  };
  // Removes what loading the map screen recorded, so the positions compared below belong to the
  // switch.
  calls.clear();

  // The exception still reaches the caller, but after the closing steps, whose results are checked
  // next.
  EXPECT_THROW(ChangeSkin("nightskin", MainMenu()), std::runtime_error);
  EXPECT_THAT(Tags(), ElementsAre("menu.skin"));
  EXPECT_TRUE(MainMenu().Window().Visible());
  EXPECT_EQ(app().screen.CurScreen, "menu.skin");
  // The new menu was complete before the throw, so the night folder stays and there is no way back
  // to the day folder.
  EXPECT_EQ(platform.FrameRgb(60, 30), kNightRgb);
  EXPECT_THAT(Queue(), ElementsAre("\"ONSKINEND\"", "\"ONSKINSTART\""));
  EXPECT_THAT(calls, Contains("SetupMapScreen"));
  // The closing step follows the one that threw, so it has to run on the failure path too.
  EXPECT_GT(Position("HideEx -1"), Position("SetupMapScreen"));
  EXPECT_TRUE(Called("RestartGestureTracking"));
  EXPECT_THAT(LogStarting("ERROR: nightskin: "), ElementsAre(HasSubstr("the switch stopped part-way")));
}

TEST_F(ChangeSkinTest, AStepThatThrowsBeforeTheScreensGoLeavesTheOldFolderInUse) {
  ScreenHandle audio = LoadAudio();
  // Throws while the old screens are still loaded, so there is nothing to rebuild.
  app().skin.Switch.UnloadPlugins = [](bool) { throw std::runtime_error("plug-in hangs"); };

  EXPECT_THROW(ChangeSkin("nightskin", *audio), std::runtime_error);
  EXPECT_THAT(Tags(), ElementsAre("menu.skin", "audio_player.skin"));
  // The very same menu as before, not a new one loaded from the day folder.
  EXPECT_EQ(app().screen.Screens[0], menu);
  EXPECT_EQ(app().shell.skinpath, day);
  EXPECT_EQ(app().shell.Variables.Get("skinpath"), day);
  // The audio screen is still loaded, but the switch ends on the main menu, with the history cut
  // down to match.
  EXPECT_EQ(app().screen.CurScreen, "menu.skin");
  EXPECT_EQ(app().command.History.Size(), 1u);
  EXPECT_EQ(platform.FrameRgb(60, 30), kDayRgb);
  EXPECT_THAT(Queue(), ElementsAre("\"ONSKINEND\"", "\"ONSKINSTART\""));
  // Gesture tracking had already been stopped, so it must be started again although no skin was
  // changed. The plug-in step is missing because its replacement throws without recording.
  EXPECT_THAT(calls, ElementsAre("UnloadVideoForm", "StopGestureTracking", "CopyCat dimmer 0", "HideEx -1",
                                 "RestartGestureTracking"));
}

}  // namespace
}  // namespace dw::test
