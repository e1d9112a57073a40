/*
 * Checks how the screen list finds a screen by name, picks one to give up, and places a newly
 * loaded one. Each test fills the list through the fixture, sets the current screen, the kept
 * names and the limit, then calls the list functions and compares slot numbers or tags. All of
 * them work on the shared app state, so a test that needs a second list resets the app and fills
 * it again.
 */
#include "skin/ScreenList.h"

#include <gtest/gtest.h>

#include <optional>

#include "screen/SkinForm.h"
#include "support/AppFixture.h"

namespace dw {
namespace {

using std::chrono::hours;

// A screen in the list: its tag and when it was last shown (an hour of the
// day, or never).
struct Slot {
  const char* tag;
  std::optional<int> shownAt;
};

class ScreenListTest : public test::AppTest {
 protected:
  // Hours count from 24 hours before the clock's present time, so hours 0 to 23 all lie in the
  // past. Slots are appended, so a second call without a reset would add to the first list.
  void Fill(std::initializer_list<Slot> slots) {
    const auto midnight = platform.Clock().Now() - hours(24);
    for (const Slot& s : slots) {
      ScreenHandle h = NewScreen();
      h->Tag = s.tag;
      if (s.shownAt) h->ShowTime = midnight + hours(*s.shownAt);
      app().screen.Screens.push_back(h);
    }
    app().screen.CurScreen = "menu.skin";
  }
  // A search that finds nothing gives a negative slot, which must not be used as an index.
  std::string TagAt(int i) { return i < 0 ? "<none>" : app().screen.Screens[static_cast<size_t>(i)]->Tag; }
  void Keep(std::initializer_list<const char*> names) {
    for (const char* n : names) app().shell.keeploaded.push_back(n);
  }
  std::vector<std::string> Tags() {
    std::vector<std::string> out;
    for (auto& h : app().screen.Screens) out.push_back(h.Get() ? h->Tag : "<empty>");
    return out;
  }
};

TEST_F(ScreenListTest, FindsExactNamesOnlyOnceAScreenIsCurrent) {
  Fill({{"menu.skin", {}}, {"audio_player.skin", {}}, {"radio.skin", {}}, {"audio_player.skin", {}}});
  app().screen.CurScreen = "";
  EXPECT_EQ(FindScreen("audio_player.skin"), -1);  // nothing shown yet
  app().screen.CurScreen = "menu.skin";
  EXPECT_EQ(FindScreen("audio_player.skin"), 3);  // the higher of two
  EXPECT_EQ(FindScreen("Audio_player.skin"), -1);
  EXPECT_EQ(FindScreen("menu.skin"), 0);
  // Unloading empties the slot but leaves it in the list, so slot 1 keeps its number.
  UnloadScreen(app().screen.Screens[3]);
  EXPECT_EQ(FindScreen("audio_player.skin"), 1);  // an empty slot is passed over
}

TEST_F(ScreenListTest, GivesUpTheLeastRecentlyShownScreenThatMayGo) {
  struct Case {
    const char* name;
    std::initializer_list<Slot> slots;
    std::initializer_list<const char*> kept;
    const char* want;
  };
  // In the second row "c" was never shown but is kept, so "b" (9) goes before "a" (10). In the
  // sixth, "player.skin" is only the tail of the kept "audio_player.skin" and so is not protected.
  const Case cases[] = {
      {"never shown first", {{"menu.skin", 8}, {"a", 10}, {"b", 9}, {"c", {}}}, {}, "c"},
      {"kept is skipped", {{"menu.skin", 8}, {"a", 10}, {"b", 9}, {"c", {}}}, {"c"}, "b"},
      {"second pass with a kept list", {{"menu.skin", 8}, {"a", 9}, {"b", 10}}, {"x.skin"}, "b"},
      {"gps only when nothing else", {{"menu.skin", 8}, {"destinator_gps.skin", {}}, {"b", 10}}, {}, "b"},
      {"gps passed over", {{"menu.skin", 8}, {"a", 10}, {"destinator_gps.skin", 8}}, {}, "a"},
      {"whole kept entries", {{"menu.skin", 8}, {"x", 10}, {"player.skin", 8}}, {"audio_player.skin"}, "player.skin"},
      {"kept in any case", {{"menu.skin", 8}, {"a", 10}, {"b", 8}}, {"B"}, "a"},
  };
  for (const auto& c : cases) {
    ResetApp();
    app().runtime = &platform.Runtime();
    Fill(c.slots);
    Keep(c.kept);
    EXPECT_EQ(TagAt(FindScreenToUnload()), c.want) << c.name;
  }
}

TEST_F(ScreenListTest, NeverGivesUpTheCurrentOrTheIssuingScreen) {
  Fill({{"menu.skin", 7}, {"a", 8}, {"b", 9}});
  app().screen.CurScreen = "a";
  // "menu.skin" (7) is older than "b" (9) and is not current here, yet it is not chosen.
  EXPECT_EQ(TagAt(FindScreenToUnload()), "b");

  ResetApp();
  app().runtime = &platform.Runtime();
  Fill({{"menu.skin", 7}, {"a", 8}, {"b", 9}, {"c", 7}});
  Keep({"c"});
  app().screen.CurScreen = "a";
  const ScreenHandle issuing = app().screen.Screens[2];
  // Nothing may go: "a" is current, "b" is issuing and "c" is kept. The placement below therefore
  // grows the list to five despite the limit of 3.
  EXPECT_EQ(FindScreenToUnload(issuing), -1);
  app().shell.screenlimit = 3;
  int slot = PlaceScreen("new.skin", issuing, [](SkinForm& s) {
    s.Tag = "new.skin";
    return true;
  });
  EXPECT_EQ(slot, 4);
  EXPECT_EQ(Tags(), (std::vector<std::string>{"menu.skin", "a", "b", "c", "new.skin"}));
}

TEST_F(ScreenListTest, SlotRuleReusesGrowsAndCloses) {
  auto load = [](SkinForm& s) {
    s.Tag = "new.skin";
    return true;
  };
  Fill({{"menu.skin", 7}, {"a", 10}, {"b", 8}, {"c", 9}});
  app().shell.screenlimit = 3;
  // This handle outlives the change of slot 2, so the test can ask whether the old screen was
  // unloaded.
  const ScreenHandle b = app().screen.Screens[2];
  EXPECT_EQ(PlaceScreen("new.skin", {}, load), 2);
  EXPECT_FALSE(b.Loaded());
  EXPECT_EQ(PlaceScreen("new.skin", {}, load), 2);  // found: used unchanged

  ResetApp();
  app().runtime = &platform.Runtime();
  Fill({{"menu.skin", 7}, {"a", 10}, {"b", 8}, {"c", 9}});
  app().shell.screenlimit = 0;  // no bound
  EXPECT_EQ(PlaceScreen("new.skin", {}, load), 4);

  ResetApp();
  app().runtime = &platform.Runtime();
  Fill({{"menu.skin", 7}, {"a", 7}, {"b", 8}, {"c", 9}});
  app().shell.screenlimit = 3;
  EXPECT_EQ(PlaceScreen("bad.skin", {}, [](SkinForm&) { return false; }), -1);
  // "a" was given up for the failed load, and the last entry, "c", moved into slot 1. Shifting the
  // rest down would have given "b" before "c".
  EXPECT_EQ(Tags(), (std::vector<std::string>{"menu.skin", "c", "b"}));
  EXPECT_EQ(PlaceScreen("bad.skin", {}, [](SkinForm&) -> bool { throw std::runtime_error("x"); }), -1);
}

TEST_F(ScreenListTest, LoadingManyScreensKeepsAtMostTheLimitAlive) {
  Fill({{"menu.skin", 7}});
  app().shell.screenlimit = 3;
  for (int i = 0; i < 8; ++i) {
    std::string name = "s" + std::to_string(i) + ".skin";
    int slot = PlaceScreen(name, {}, [&](SkinForm& s) {
      s.Tag = name;
      return true;
    });
    ASSERT_GE(slot, 1);
    // Without a show time the new screen would count as never shown and be the next to go.
    app().screen.Screens[static_cast<size_t>(slot)]->ShowTime = platform.Clock().Now();
    platform.Clock().Advance(std::chrono::seconds(1));
    platform.Loop().DoEvents();  // let unloaded screens be freed
  }
  // Nine screens passed through; a limit of 3 leaves four slots, "menu.skin" and three others.
  EXPECT_EQ(app().screen.Screens.size(), 4u);
  EXPECT_EQ(app().screen.Loaded.Count(), 4u);
}

}  // namespace
}  // namespace dw
