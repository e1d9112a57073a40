// "reloadscreen;", "unloadscreen;", "preload;" and the words "preloadscrns"
// and "reloadscreen": the screen list before and after, what is carried
// into a rebuilt screen, and the programs closed with an unloaded screen.
#include "command/words/ScreenCaching.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "command/ScreenWordsFixture.h"
#include "support/ChildProcess.h"
#include "command/HandlerStages.h"
#include "command/words/ScreenLoading.h"
#include "shell/FileManager.h"
#include "touchlist/TouchList.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ScreenCachingTest : public ScreenWordsTest {
 protected:
  void SetUp() override {
    ScreenWordsTest::SetUp();
    app().shell.skinpath = dir.Path() + "skins/";
    // A play list shows the player's playlist whenever its screen is shown.
    for (int i = 0; i < 30; ++i) app().player.PlaylistTitles.push_back("title" + std::to_string(i));
    Hooks().CloseAppWindow = [this](const std::string& name) { Record("Close " + name); };
    // The fake loader also gives screens the lists named in `lists`; browser
    // and play lists come with 30 rows, as a skin's folder or playlist would.
    auto plain = Hooks().LoadSkin;
    Hooks().LoadSkin = [this, plain](const std::string& folder, const std::string& file, SkinForm& s, bool silent) {
      if (!plain(folder, file, s, silent)) return false;
      for (char which : lists[file]) {
        TouchList& list = AddList(s, which);
        if (which != 'C')
          for (int i = 0; i < 30; ++i) list.AddItem("row" + std::to_string(i));
      }
      return true;
    };
  }
  StageResult Verb(std::string cmd, ScreenHandle from = {}) {
    bool repeat = false;
    return ExecArgsCommand(cmd, from ? from : menu, repeat);
  }
  // "D" browser, "P" play, "C" custom list, switched on, 40 rows high.
  static TouchList& AddList(SkinForm& s, char which) {
    TouchList*& slot = which == 'D' ? s.DL : which == 'P' ? s.PL : s.CL;
    bool& shown = which == 'D' ? s.ShowDL : which == 'P' ? s.ShowPL : s.ShowCL;
    slot = &s.Window().Add<TouchList>(std::string(1, which) + "L", 0);
    slot->SetBounds(0, 0, 200, 40);
    shown = true;
    return *slot;
  }
  void SkinFiles(std::initializer_list<const char*> names) {
    for (const char* n : names) dir.Write(std::string("skins/") + n, "x");
  }
  void Shown(const ScreenHandle& s) {
    s->Window().Show();
    app().screen.CurScreen = s->Tag;
  }
  void ShownAt(const ScreenHandle& s, int h) { s->ShowTime = platform::SteadyTime{} + std::chrono::hours(h); }
  static std::vector<std::string> Items(const TouchList& l) {
    std::vector<std::string> out;
    for (int32_t i = 0; i <= l.Max(); ++i) out.push_back(l.GetItem(i));
    return out;
  }

  std::map<std::string, std::string> lists;
};

// ---- unloadscreen ----

TEST_F(ScreenCachingTest, UnloadingLeavesTheMenuTheShownKeptAndUnloadedScreensAlone) {
  ScreenHandle shown = AddPlain("shown.skin");
  ScreenHandle kept = AddPlain("audio_player.skin");
  ScreenHandle player = AddPlain("player.skin");
  Shown(shown);
  app().shell.keeploaded = {"", "Audio_Player.skin"};
  for (const char* cmd : {"unloadscreen;menu.skin", "unloadscreen;Shown.skin", "unloadscreen;audio_player.skin",
                          "unloadscreen;gone.skin", "unloadscreen", "unloadscreen;"}) {
    SCOPED_TRACE(cmd);
    EXPECT_EQ(Verb(cmd), StageResult::None);
    EXPECT_THAT(Tags(), ElementsAre("menu.skin", "shown.skin", "audio_player.skin", "player.skin"));
  }
  // A name that is only part of a kept entry is not kept.
  Verb("unloadscreen;player.skin");
  EXPECT_THAT(Tags(), ElementsAre("menu.skin", "shown.skin", "audio_player.skin"));
  EXPECT_FALSE(player.Loaded());
  EXPECT_TRUE(kept.Loaded());
}

TEST_F(ScreenCachingTest, TheLastScreenMovesIntoTheFreedSlot) {
  for (const char* t : {"a.skin", "b.skin", "c.skin", "d.skin"}) AddPlain(t);
  Verb("unloadscreen;b.skin");
  EXPECT_THAT(Tags(), ElementsAre("menu.skin", "a.skin", "d.skin", "c.skin"));
  Verb("unloadscreen;c.skin");  // the last slot itself
  EXPECT_THAT(Tags(), ElementsAre("menu.skin", "a.skin", "d.skin"));
}

TEST_F(ScreenCachingTest, TheScreensProgramIsClosedUnlessAThirdFieldSaysFalse) {
  struct Case {
    const char* cmd;
    const char* appName;
    bool closed;
  };
  const Case cases[] = {
      {"unloadscreen;x.skin", "prog", true},         {"unloadscreen;x.skin;False", "prog", false},
      {"unloadscreen;x.skin;0", "prog", false},      {"unloadscreen;x.skin;maybe", "prog", true},
      {"unloadscreen;x.skin;true", "prog", true},    {"unloadscreen;x.skin;False;z", "prog", true},
      {"unloadscreen;x.skin", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cmd);
    calls.clear();
    AddPlain("x.skin")->AppName = c.appName;
    Verb(c.cmd);
    EXPECT_EQ(FindScreen("x.skin"), -1);
    if (c.closed)
      EXPECT_THAT(CallsStarting("Close"), ElementsAre(std::string("Close ") + c.appName));
    else
      EXPECT_THAT(CallsStarting("Close"), IsEmpty());
  }
}

TEST_F(ScreenCachingTest, EmbeddedNavigationIsTakenOffTheScreenBeforeItGoes) {
  int detached = 0;
  Hooks().DetachIGuidance = [&] { ++detached; };
  AddPlain("nav.skin")->AppName = "iGuidance";
  Verb("unloadscreen;nav.skin;false");
  EXPECT_EQ(detached, 0);  // not embedded
  app().shell.ignative = true;
  AddPlain("nav.skin")->AppName = "iGuidance";
  Verb("unloadscreen;nav.skin;false");
  EXPECT_EQ(detached, 1);
}

// ---- preload and preloadscrns ----

TEST_F(ScreenCachingTest, PreloadBuildsAHiddenScreenWithoutChangingTheCurrentOne) {
  EXPECT_EQ(Verb("preload;X.skin"), StageResult::None);
  EXPECT_THAT(CallsStarting("LoadSkin"), ElementsAre("LoadSkin " + app().shell.skinpath + " x.skin silent"));
  ASSERT_THAT(Tags(), ElementsAre("menu.skin", "x.skin"));
  EXPECT_FALSE(app().screen.Screens[1]->Window().Visible());
  EXPECT_EQ(app().screen.CurScreen, "menu.skin");

  calls.clear();
  EXPECT_EQ(Verb("preload;x.skin"), StageResult::None);  // loaded already
  EXPECT_THAT(calls, IsEmpty());

  missing = {"gone.skin"};
  EXPECT_EQ(Verb("preload;gone.skin"), StageResult::Done);
  EXPECT_EQ(Verb("preload"), StageResult::Done);
  EXPECT_THAT(Tags(), ElementsAre("menu.skin", "x.skin"));
}

TEST_F(ScreenCachingTest, PreloadUnderTheLimitGivesUpTheLeastRecentlyShownScreen) {
  app().shell.screenlimit = 3;
  ScreenHandle a = AddPlain("a.skin"), b = AddPlain("b.skin"), c = AddPlain("c.skin");
  ShownAt(a, 1);  // oldest, but current
  ShownAt(b, 2);  // issuing
  ShownAt(c, 3);
  Shown(a);
  Verb("preload;n.skin", b);
  EXPECT_THAT(Tags(), ElementsAre("menu.skin", "a.skin", "b.skin", "n.skin"));
  EXPECT_FALSE(c.Loaded());
}

TEST_F(ScreenCachingTest, PreloadScrnsLoadsWhatIsMissingAndLogsWhatDoesNotBuild) {
  SkinFiles({"a.skin", "bad.skin", "c.skin"});
  missing = {"bad.skin"};
  app().shell.preload = {"", "a.skin", "bad.skin", "absent.skin", "c.skin"};
  Run("\"preloadscrns\"");
  EXPECT_THAT(Tags(), ElementsAre("menu.skin", "a.skin", "c.skin"));
  EXPECT_THAT(LogStarting("Invalid Preload Skin file: "), ElementsAre("Invalid Preload Skin file: bad.skin"));
  EXPECT_THAT(LogStarting("Command not executed"), IsEmpty());
  // The absent file is never handed to the loader.
  EXPECT_THAT(CallsStarting("LoadSkin"), ElementsAre("LoadSkin " + app().shell.skinpath + " a.skin silent",
                                                      "LoadSkin " + app().shell.skinpath + " bad.skin silent",
                                                      "LoadSkin " + app().shell.skinpath + " c.skin silent"));
  calls.clear();
  app().shell.preload = {"", "a.skin", "c.skin"};
  Run("\"PreloadScrns\"");
  EXPECT_THAT(calls, IsEmpty());
}

TEST_F(ScreenCachingTest, PreloadScrnsUnderTheLimitNeverPaysForAMissingFile) {
  SkinFiles({"n1.skin"});
  app().shell.screenlimit = 3;
  ScreenHandle a = AddPlain("a.skin"), b = AddPlain("b.skin"), c = AddPlain("c.skin");
  ShownAt(a, 3);
  ShownAt(b, 1);
  ShownAt(c, 2);
  app().shell.preload = {"", "absent.skin", "n1.skin"};
  Run("\"preloadscrns\"");
  // Only the least recently shown screen made room, and only once.
  EXPECT_THAT(Tags(), ElementsAre("menu.skin", "a.skin", "n1.skin", "c.skin"));
  EXPECT_FALSE(b.Loaded());
}

// ---- reloadscreen ----

TEST_F(ScreenCachingTest, ReloadingCarriesTheCustomListAndResetsThePlayList) {
  lists["list.skin"] = "CP";
  ASSERT_GE(LoadScreenIntoList("list.skin", true, menu), 1);
  ScreenHandle old = app().screen.Screens[1];
  for (const char* row : {"a", "b", "c"}) old->CL->AddItem(row);
  old->PL->SetValue(12);
  old->AppName = "prog";
  Shown(old);
  calls.clear();

  EXPECT_EQ(Verb("RELOADSCREEN;FALSE", old), StageResult::None);
  ScreenHandle rebuilt = app().screen.Screens[1];
  EXPECT_NE(rebuilt, old);
  EXPECT_FALSE(old.Loaded());
  ASSERT_TRUE(rebuilt.Loaded());
  EXPECT_THAT(Items(*rebuilt->CL), ElementsAre("a", "b", "c"));
  EXPECT_EQ(rebuilt->PL->Value(), 0);
  EXPECT_EQ(rebuilt->AppName, "prog");
  EXPECT_TRUE(rebuilt->Window().Visible());
  EXPECT_FALSE(std::filesystem::exists(CachePath("~.txt")));
  // Covered while rebuilt, uncovered at once.
  EXPECT_THAT(calls, ElementsAre("CopyCat", "LoadSkin " + app().shell.skinpath + " list.skin", "HideEx -1 0.0"));
}

TEST_F(ScreenCachingTest, ReloadingWithTrueKeepsTheBrowserOrPlayListPosition) {
  for (const char* which : {"D", "P", "DP"}) {
    SCOPED_TRACE(which);
    const std::string tag = std::string(which) + ".skin";
    lists[tag] = which;
    ASSERT_GE(LoadScreenIntoList(tag, true, menu), 1);
    ScreenHandle old = app().screen.Screens[static_cast<size_t>(FindScreen(tag))];
    // With both lists the browser list's position is the one kept.
    (which[0] == 'D' ? old->DL : old->PL)->SetValue(7);
    if (old->PL) old->PL->SetValue(which[0] == 'D' ? 3 : 7);
    Verb("reloadscreen;True", old);
    ScreenHandle rebuilt = app().screen.Screens[static_cast<size_t>(FindScreen(tag))];
    ASSERT_NE(rebuilt, old);
    const TouchList* kept = which[0] == 'D' ? rebuilt->DL : rebuilt->PL;
    EXPECT_EQ(kept->Value(), 7);
    EXPECT_GT(kept->TopLine(), 0);  // centred, not left at the top
    if (std::string(which) == "DP") {
      EXPECT_EQ(rebuilt->PL->Value(), 0);
    }
  }
}

TEST_F(ScreenCachingTest, ASkinThatNoLongerLoadsLeavesTheOldScreenShown) {
  lists["list.skin"] = "C";
  ASSERT_GE(LoadScreenIntoList("list.skin", true, menu), 1);
  ScreenHandle old = app().screen.Screens[1];
  old->CL->AddItem("a");
  Shown(old);
  missing = {"list.skin"};
  calls.clear();
  Verb("reloadscreen;false", old);
  EXPECT_EQ(app().screen.Screens[1], old);
  EXPECT_TRUE(old.Loaded());
  EXPECT_TRUE(old->Window().Visible());
  EXPECT_FALSE(std::filesystem::exists(CachePath("~.txt")));
  EXPECT_EQ(calls.back(), "HideEx -1 0.0");

  // A screen that is not in the list: nothing is rebuilt or unloaded.
  ScreenHandle loose = NewScreen();
  loose->Tag = "list.skin";
  missing.clear();
  calls.clear();
  Verb("reloadscreen;false", loose);
  EXPECT_TRUE(loose.Loaded());
  EXPECT_EQ(app().screen.Screens[1], old);
  EXPECT_THAT(calls, ElementsAre("CopyCat", "HideEx -1 0.0"));
}

// A cache folder the custom list cannot pass through: the screen is still
// rebuilt in its slot, its custom list starts empty and never with the items
// of an older "~.txt" that could not be replaced. Run in a child that obeys
// file modes, as an ordinary user would even when the tests run as root.
TEST_F(ScreenCachingTest, AnUnwritableCacheFolderStillRebuildsTheScreen) {
  struct Case {
    const char* name;
    bool cacheIsAFile;  // else a read-only folder holding an older "~.txt"
    const char* mode;
  };
  const Case cases[] = {
      {"cache folder is a file", true, "false"},
      {"cache folder is a file, mode true", true, "true"},
      {"read-only cache folder with an older list", false, "false"},
      {"read-only cache folder with an older list, mode true", false, "true"},
  };
  enum Outcome { kRebuilt = 0, kNotRebuilt, kSlotsChanged, kCarried, kNoList, kSetUpFailed };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Profile mode: the caches live in their own folder, apart from the
    // program folder and its debug log.
    const std::string docs = dir / ("docs" + std::to_string(++n));
    const std::string cache = docs + "/Dashwright/Cache";
    std::filesystem::create_directories(dir / "prog");
    if (c.cacheIsAFile) {
      dir.Write("docs" + std::to_string(n) + "/Dashwright/Cache", "not a folder");
    } else {
      dir.Write("docs" + std::to_string(n) + "/Dashwright/Cache/~.txt", "0\r\nstale\r\n");
      std::filesystem::permissions(cache, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    }
    const int code = RunInChild({.obeyFileModes = true}, [&] {
      InitFileManager(dir / "prog", docs);
      if (CachePath("~.txt") != cache + "/~.txt") return kSetUpFailed;
      lists["list.skin"] = "C";
      if (LoadScreenIntoList("list.skin", true, menu) < 1) return kSetUpFailed;
      ScreenHandle old = app().screen.Screens[1];
      for (const char* row : {"a", "b", "c"}) old->CL->AddItem(row);
      Shown(old);
      const size_t slots = app().screen.Screens.size();
      Verb(std::string("reloadscreen;") + c.mode, old);
      if (app().screen.Screens.size() != slots) return kSlotsChanged;
      ScreenHandle rebuilt = app().screen.Screens[1];
      if (rebuilt == old || old.Loaded() || !rebuilt.Loaded() || !rebuilt->Window().Visible()) return kNotRebuilt;
      if (!rebuilt->CL) return kNoList;
      // A fresh custom list holds one empty row; anything else came from a file.
      for (const std::string& item : Items(*rebuilt->CL))
        if (!item.empty()) return kCarried;
      return kRebuilt;
    });
    std::filesystem::permissions(cache, std::filesystem::perms::owner_all);
    EXPECT_EQ(code, kRebuilt);
  }
}

TEST_F(ScreenCachingTest, TheWordReloadsTheIssuingScreenPastTheExecTable) {
  ScreenHandle old = AddPlain("x.skin");
  Shown(old);
  app().command.ExecTable = {{"reloadscreen;false", "load;other.skin", ""}};
  Run("\"reloadscreen\"", old);
  EXPECT_FALSE(old.Loaded());
  EXPECT_THAT(Tags(), ElementsAre("menu.skin", "x.skin"));
  EXPECT_THAT(LogStarting("Executing: "), ElementsAre("Executing: reloadscreen"));
  EXPECT_THAT(LogStarting("Command not executed"), IsEmpty());
}

}  // namespace
}  // namespace dw::test
