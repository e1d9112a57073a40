// "load;" and "plugin;": finding or building the screen, room under the
// screen limit, the history, the transition and the screen change steps.
#include "command/words/ScreenLoading.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "command/ScreenWordsFixture.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Load calls the command itself and not the dispatcher, so its result can be checked. In these
// tests None means a screen was entered, and Done means the load ended without a change of screen.
class ScreenLoadingTest : public ScreenWordsTest {
 protected:
  // An empty handle stands for the menu as the issuing screen. A tag that Slot does not find
  // therefore issues the load from the menu without any failure here.
  StageResult Load(std::string cmd, ScreenHandle from = {}) {
    bool repeat = false;
    return LoadCommand(cmd, from ? from : menu, repeat);
  }
  // Looks the screen up anew, because a load may have built it or given it up since the last look.
  // The handle is empty when no screen has the tag.
  ScreenHandle Slot(const std::string& tag) const {
    const int i = FindScreen(tag);
    return i < 0 ? ScreenHandle() : app().screen.Screens[static_cast<size_t>(i)];
  }
  // Makes s the current screen, shown at hour h of the fake clock's day.
  void ShownAt(const ScreenHandle& s, int h) { s->ShowTime = platform::SteadyTime{} + std::chrono::hours(h); }
};

// The name is put in lower case for the file, the tag and the history, while the texts kept for
// running the command again stay as typed.
TEST_F(ScreenLoadingTest, AnUnloadedScreenIsBuiltAnnouncedMadeCurrentAndRecorded) {
  EXPECT_EQ(Load("load;Audio_Player.skin"), StageResult::None);
  EXPECT_THAT(CallsStarting("LoadSkin"), ElementsAre("LoadSkin /skins/ audio_player.skin"));
  EXPECT_THAT(Queue(), ElementsAre("\"ONSCREENCHANGE\""));
  EXPECT_EQ(app().screen.CurScreen, "audio_player.skin");
  // The newest entry comes first, and the screen that was left stays below it.
  EXPECT_THAT(HistoryScreens(), ElementsAre("audio_player.skin", "menu.skin"));
  EXPECT_EQ(cs().History.Top().Command, "load;Audio_Player.skin");
  // The command memory keeps the text as typed.
  EXPECT_EQ(cs().MainScreen, "load;Audio_Player.skin");
  // The text that was in MainScreen moves here when a new one is stored. The fixture starts with
  // "main".
  EXPECT_EQ(cs().LastScreen, "main");
  EXPECT_THAT(Tags(), ElementsAre("menu.skin", "audio_player.skin"));
  // Before the switch the sources see the old screen; after it the new one
  // counts idle time afresh.
  EXPECT_THAT(CallsStarting("Before"), ElementsAre("Before menu.skin audio_player.skin"));
  EXPECT_THAT(CallsStarting("After"), ElementsAre("After menu.skin audio_player.skin"));
  EXPECT_FALSE(app().screen.ScreenChanging);
}

// The event goes ahead of commands already waiting, so "next" runs on the new screen after its
// event. A later load that finds the event still queued adds no second one.
TEST_F(ScreenLoadingTest, TheScreenChangeEventGoesFirstOnceOnly) {
  cs().CommandQueue.Add("\"next\"");
  Load("load;a.skin");
  EXPECT_THAT(Queue(), ElementsAre("\"ONSCREENCHANGE\"", "\"next\""));
  Load("load;b.skin", Slot("a.skin"));
  EXPECT_THAT(Queue(), ElementsAre("\"ONSCREENCHANGE\"", "\"next\""));
  cs().CommandQueue.Clear();
  // Other letter case and text after the bars still count as the same event, so this one suffices.
  cs().CommandQueue.Add("\"onScreenChange||x\"");
  Load("load;a.skin", Slot("b.skin"));
  EXPECT_THAT(Queue(), ElementsAre("\"onScreenChange||x\""));
}

// A load of the screen it comes from returns before history, queue and sources are touched. It may
// still stop the automatic GPS screen, which depends on the name in CurScreen.
TEST_F(ScreenLoadingTest, LoadingTheIssuingScreenDoesNothing) {
  ScreenHandle gps = AddPlain("igo_gps.skin");
  app().screen.CurScreen = "igo_gps.skin";
  int stops = 0;
  Hooks().StopAutoGPS = [&] { ++stops; };
  EXPECT_EQ(Load("load;IGO_gps.skin", gps), StageResult::Done);
  EXPECT_THAT(Queue(), IsEmpty());
  EXPECT_THAT(HistoryScreens(), ElementsAre("menu.skin"));
  EXPECT_THAT(calls, IsEmpty());
  EXPECT_EQ(stops, 1);  // the screen's name holds "gps"
  // Here menu.skin is both issuer and target, yet the count rises because CurScreen still names
  // the GPS screen. Once CurScreen is menu.skin, the same command leaves the count alone.
  EXPECT_EQ(Load("load;menu.skin"), StageResult::Done);
  EXPECT_EQ(stops, 2);
  app().screen.CurScreen = "menu.skin";
  EXPECT_EQ(Load("load;menu.skin"), StageResult::Done);
  EXPECT_EQ(stops, 2);
}

// With a limit of 3 the list is full at the menu and three more. The show times are b 1, c 2 and a
// 3, so b goes, and d.skin takes its place in the list between a and c.
TEST_F(ScreenLoadingTest, AFullListGivesUpTheLeastRecentlyShownScreen) {
  app().shell.screenlimit = 3;
  ScreenHandle a = AddPlain("a.skin"), b = AddPlain("b.skin"), c = AddPlain("c.skin");
  ShownAt(a, 3);
  ShownAt(b, 1);
  ShownAt(c, 2);
  app().screen.CurScreen = "c.skin";
  EXPECT_EQ(Load("load;d.skin", c), StageResult::None);
  EXPECT_THAT(Tags(), ElementsAre("menu.skin", "a.skin", "d.skin", "c.skin"));
  // The handle outlives the screen and can still be asked whether it is loaded.
  EXPECT_FALSE(b.Loaded());
}

// Each of the three has its own reason to stay: b is on the keep list although it was shown
// longest ago, a is current, and c issued the command. With none left to give up the list grows
// past the limit, and the load still succeeds.
TEST_F(ScreenLoadingTest, TheCurrentAndTheIssuingScreenStayWhenAllOthersAreKept) {
  app().shell.screenlimit = 3;
  app().shell.keeploaded = {"", "b.skin"};
  ScreenHandle a = AddPlain("a.skin"), b = AddPlain("b.skin"), c = AddPlain("c.skin");
  ShownAt(a, 1);
  ShownAt(b, 0);
  ShownAt(c, 2);
  app().screen.CurScreen = "a.skin";  // c issues while a is current (a menu over it)
  EXPECT_EQ(Load("load;d.skin", c), StageResult::None);
  EXPECT_THAT(Tags(), ElementsAre("menu.skin", "a.skin", "b.skin", "c.skin", "d.skin"));
}

// The text is remembered and the title spoken before the skin is looked for, so both happen even
// though the load fails. Everything tied to the switch itself comes after the build and is left
// out.
TEST_F(ScreenLoadingTest, AMissingSkinChangesNothingButTheCommandMemory) {
  missing = {"gone.skin"};
  cs().CommandQueue.Add("\"x\"");
  EXPECT_EQ(Load("load;gone.skin;Gone"), StageResult::Done);
  EXPECT_EQ(app().screen.CurScreen, "menu.skin");
  EXPECT_THAT(Queue(), ElementsAre("\"x\""));
  EXPECT_THAT(HistoryScreens(), ElementsAre("menu.skin"));
  EXPECT_THAT(Tags(), ElementsAre("menu.skin"));
  EXPECT_EQ(cs().MainScreen, "load;gone.skin;Gone");
  EXPECT_THAT(CallsStarting("Speak"), ElementsAre("Speak Gone"));  // spoken before the load
  EXPECT_THAT(CallsStarting("Before"), IsEmpty());

  // Room made for it stays made: the list is one shorter.
  app().shell.screenlimit = 2;
  ScreenHandle a = AddPlain("a.skin"), b = AddPlain("b.skin");
  ShownAt(a, 1);
  ShownAt(b, 2);
  app().screen.CurScreen = "b.skin";
  // At a limit of 2 the menu, a and b fill the list, so a, shown before b, is unloaded before the
  // build is tried. The failure does not bring it back.
  EXPECT_EQ(Load("load;gone.skin", b), StageResult::Done);
  EXPECT_THAT(Tags(), ElementsAre("menu.skin", "b.skin"));
  EXPECT_EQ(app().screen.CurScreen, "b.skin");
}

// From radio, audio, menu a load of audio drops radio and leaves audio, menu. The entry found
// keeps its first command, which is why the menu's still reads "main" after "load;menu.skin".
TEST_F(ScreenLoadingTest, TheHistoryUnwindsToAScreenItHoldsAndPushesAnyOther) {
  auto& h = cs().History;
  h.Push("audio_player.skin", "load;audio_player.skin");
  h.Push("radio_player.skin", "load;radio_player.skin");
  ScreenHandle radio = AddPlain("radio_player.skin");
  AddPlain("audio_player.skin");
  app().screen.CurScreen = "radio_player.skin";
  Load("load;audio_player.skin", radio);
  EXPECT_THAT(HistoryScreens(), ElementsAre("audio_player.skin", "menu.skin"));
  EXPECT_EQ(h.Top().Command, "load;audio_player.skin");
  Load("load;menu.skin", Slot("audio_player.skin"));
  EXPECT_THAT(HistoryScreens(), ElementsAre("menu.skin"));
  EXPECT_EQ(h.Top().Command, "main");

  // A name found only inside another entry's name is a screen of its own.
  Load("load;audio_player.skin");
  // "player.skin" is also the tail of "audio_player.skin". A search for part of a name would
  // unwind to the wrong entry here and push nothing.
  Load("load;player.skin", Slot("audio_player.skin"));
  EXPECT_THAT(HistoryScreens(), ElementsAre("player.skin", "audio_player.skin", "menu.skin"));
  // ... and "exit" from it goes back to the audio player.
  Run("\"exit\"", Slot("player.skin"));
  EXPECT_EQ(app().screen.CurScreen, "audio_player.skin");
  EXPECT_THAT(HistoryScreens(), ElementsAre("audio_player.skin", "menu.skin"));
}

TEST_F(ScreenLoadingTest, ATitleIsSpokenOnlyForAScreenNotInTheHistory) {
  Load("load;a.skin;Alpha");
  Load("load;menu.skin;Menu", Slot("a.skin"));
  Load("load;a.skin", Slot("menu.skin"));
  EXPECT_THAT(CallsStarting("Speak"), ElementsAre("Speak Alpha"));
}

// The old screen is copied when it has an effect of its own. The effect and its time then come
// from the same screen: entry effect 3 runs for the new screen's 0.7 seconds, and without one the
// old screen's 2 runs for its 0.4.
TEST_F(ScreenLoadingTest, TheTransitionIsTheNewScreensOrElseTheOldScreens) {
  struct Case {
    const char* name;
    int16_t oldEffect, newEffectIn;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"entry effect", 2, 3, {"CopyCat", "HideEx 3 0.7"}},
      {"entry effect, old without", -1, 3, {"HideEx 3 0.7"}},
      {"old screen's effect", 2, -1, {"CopyCat", "HideEx 2 0.4"}},
      {"none", -1, -1, {}},
      // A snapshot that no effect would take away goes at once.
      {"entry effect below -1", 2, -2, {"CopyCat", "HideEx -1 0.0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    menu->Effect = c.oldEffect;
    menu->TransTime = 0.4;
    ScreenHandle next = AddPlain("next.skin");
    next->EffectIn = c.newEffectIn;
    next->TransTime = 0.7;
    app().screen.CurScreen = "menu.skin";
    calls.clear();
    Load("load;next.skin");
    // Counts first, so that a stray call is noticed. The list built below then checks the order.
    EXPECT_EQ(CallsStarting("CopyCat").size() + CallsStarting("HideEx").size(), c.expected.size());
    std::vector<std::string> seenCalls;
    for (const std::string& call : calls)
      if (call == "CopyCat" || call.starts_with("HideEx")) seenCalls.push_back(call);
    EXPECT_EQ(seenCalls, c.expected);
    // The screen was added last, so it is the one taken off the list. The next case then adds a
    // next.skin with effects of its own.
    app().screen.Screens.pop_back();
    UnloadScreen(next);
  }
}

// A load from a screen with forced effects stores its effect, 5, and uses it in place of the new
// screen's. A load from a screen without them clears the flag, so the way back to the menu shows
// no effect at all.
TEST_F(ScreenLoadingTest, AForcedEffectHoldsUntilALoadFromAScreenWithoutIt) {
  menu->ForceEffects = true;
  menu->Effect = 5;
  menu->TransTime = 1.0;
  Load("load;a.skin");  // a's own effects: none
  EXPECT_THAT(CallsStarting("HideEx"), ElementsAre("HideEx 5 1.0"));
  ScreenHandle a = Slot("a.skin");
  // An entry effect of its own, so that the last load shows the forced 5 winning over 3.
  a->EffectIn = 3;
  Load("load;menu.skin", a);  // from a screen without forced effects
  EXPECT_THAT(CallsStarting("HideEx"), ElementsAre("HideEx 5 1.0"));  // menu.skin has no entry effect
  EXPECT_FALSE(app().screen.ForceEffectOn);
  Load("load;a.skin");
  EXPECT_THAT(CallsStarting("HideEx"), ElementsAre("HideEx 5 1.0", "HideEx 5 1.0"));
  EXPECT_TRUE(app().screen.ForceEffectOn);
  EXPECT_EQ(cs().ForcedEffect, 5);
}

// The counts are set to values other than 0 beforehand, since a screen that was already loaded is
// reused and would otherwise carry on with its old ones.
TEST_F(ScreenLoadingTest, TheNewScreenStartsItsCountsAfresh) {
  ScreenHandle a = AddPlain("a.skin");
  a->IDLECount = 7;
  a->TIMECount = 9;
  app().screen.IdleFaded = true;
  app().skin.ResizeMenus = true;
  Load("load;a.skin");
  EXPECT_EQ(a->IDLECount, 0);
  EXPECT_EQ(a->TIMECount, 0);
  EXPECT_FALSE(app().screen.IdleFaded);
  EXPECT_THAT(CallsStarting("After"), ElementsAre("After menu.skin a.skin resize"));
  EXPECT_FALSE(app().skin.ResizeMenus);  // cleared at the end of every load
}

// The pointer goes to the left edge, one row under the old screen: 10 + 100 + 1 = 111.
TEST_F(ScreenLoadingTest, TheOldScreenIsHiddenAndThePointerMovedBelowIt) {
  menu->Window().Show();
  menu->PosY = 10;
  menu->H = 100;
  app().shell.leavemousealone = "Never";
  Load("load;a.skin");
  EXPECT_FALSE(menu->Window().Visible());
  EXPECT_EQ(platform.Runtime().CursorX(), 0);
  EXPECT_EQ(platform.Runtime().CursorY(), 111);
}

// Without a DVD skin the video screen stands in, but the sources are still told "dvd", so they can
// tell a disc from a film. A DVD_Player.skin in the folder, whatever its letter case, is taken
// instead.
TEST_F(ScreenLoadingTest, DvdIsTheDvdScreenOnlyWhenTheSkinHasOne) {
  Load("load;DVD;Films");
  EXPECT_EQ(app().screen.CurScreen, "video_player.skin");
  EXPECT_THAT(CallsStarting("Before"), ElementsAre("Before menu.skin dvd"));
  EXPECT_THAT(CallsStarting("After"), ElementsAre("After menu.skin dvd"));

  TempDir skins;
  skins.Write("DVD_Player.skin", "x");
  app().shell.skinpath = skins.Path();
  Load("load;dvd", Slot("video_player.skin"));
  EXPECT_EQ(app().screen.CurScreen, "dvd_player.skin");
}

// Loading the screen it comes from normally ends at once. When the player reports a DVD the same
// command goes through the whole change, with the event queued again.
TEST_F(ScreenLoadingTest, TheVideoScreenIsEnteredAnewToSwitchBetweenFilmAndDvd) {
  ScreenHandle video = AddPlain("video_player.skin");
  video->Window().Show();
  app().screen.CurScreen = "video_player.skin";
  bool dvdOn = false;
  // The hook reads the local variable by reference, so setting dvdOn below changes its next
  // answer.
  Hooks().MPCDVDOn = [&] { return dvdOn; };
  EXPECT_EQ(Load("load;video_player.skin", video), StageResult::Done);
  dvdOn = true;
  EXPECT_EQ(Load("load;video_player.skin", video), StageResult::None);
  EXPECT_THAT(Queue(), ElementsAre("\"ONSCREENCHANGE\""));
  EXPECT_TRUE(video->Window().Visible());  // shown again, not hidden as the old screen
}

// The window, program and further parts do not become a title. An empty title is spoken here,
// whereas a "load;" without a title part speaks nothing. The history keeps the full text, program
// included.
TEST_F(ScreenLoadingTest, PluginIsALoadOfTheWaitingScreen) {
  EXPECT_EQ(Load("plugin;Some Window;prog.exe|-x;extra"), StageResult::None);
  EXPECT_EQ(app().screen.CurScreen, "wait.skin");
  EXPECT_THAT(CallsStarting("LoadSkin"), ElementsAre("LoadSkin /skins/ wait.skin"));
  EXPECT_THAT(CallsStarting("Speak"), ElementsAre("Speak "));  // its title is the empty text
  EXPECT_THAT(CallsStarting("Before"), ElementsAre("Before menu.skin wait.skin"));
  EXPECT_EQ(cs().History.Top().Command, "plugin;Some Window;prog.exe|-x;extra");
}

// The third load repeats the text already held. Were it stored again, LastScreen would become
// "load;b.skin" and the way back to a.skin would be lost.
TEST_F(ScreenLoadingTest, TheCommandMemoryAdvancesOnlyOnADifferentText) {
  Load("load;a.skin");
  Load("load;b.skin", Slot("a.skin"));
  Load("load;b.skin", Slot("b.skin"));
  EXPECT_EQ(cs().MainScreen, "load;b.skin");
  EXPECT_EQ(cs().LastScreen, "load;a.skin");
}

}  // namespace
}  // namespace dw::test
