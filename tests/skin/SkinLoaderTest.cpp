#include "skin/SkinLoader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "draw/GdiWrapper.h"
#include "draw/TouchWheel.h"
#include "draw/DimmerWindow.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"
#include "shell/App.h"
#include "shell/Text.h"
#include "skin/SkinFixture.h"
#include "touchlist/TouchList.h"
#include "support/PictureFixtures.h"

namespace dw {
namespace {

using Names = std::vector<std::string>;

constexpr const char* kGeneral = "originalwidth=80\r\noriginalheight=48\r\nshowwidth=40\r\nshowheight=24\r\n"
                                 "xposition=0\r\nyposition=0\r\n";
// Every skin's four layers: one picture as large as the design size.
constexpr const char* kPictures = "base.bmp,base.bmp,base.bmp,base.bmp";

// A skin folder whose main menu sits in slot 0 (design 80 x 48, shown
// 40 x 24 at 0,0), memory-bitmap pictures, and a helper that loads a skin
// into a new screen.
class SkinLoaderTest : public test::SkinTest {
 protected:
  void SetUp() override {
    SkinTest::SetUp();
    app().shell.transition = 4;
    app().shell.transitiontime = 0.5;
    app().shell.fastmode = 0;
    app().shell.enableclipping = false;
    Picture("base.bmp", 80, 48);
    app().draw.Dimmer.OnErrorScr = [this](const ErrorScrCall& c) { errors.push_back(c); };
    hooks().LoadExecTable = [this](const std::string& p) { calls.push_back("LoadExecTable(" + p + ")"); };
    hooks().LoadSkinDirPlugins = [this] { calls.push_back("plugins"); };
    skin.Write("general.ini", kGeneral);
    WriteSkin("menu.skin", "");
    app().screen.Screens = {handle};
    ASSERT_TRUE(LoadSkin(skin.Path(), "menu.skin", screen(), false));
    calls.clear();
  }

  static SkinLoaderHooks& hooks() { return app().skin.Hooks; }

  // A skin file: header, name line, picture line, then the body lines.
  void WriteSkin(const std::string& name, const std::string& body, const std::string& end = "\r\n",
                 const std::string& pictures = kPictures) {
    skin.Write(name, "DASHWRIGHT SKIN" + end + "SKINNAME=" + name + end + pictures + end + body);
  }
  void Picture(const std::string& name, int w, int h) {
    skin.Write(name, test::Bmp24(std::vector<uint32_t>(static_cast<size_t>(w * h), 0x336699), w, h));
  }
  // Loads a skin into a new screen; fresh() is that screen.
  bool Load(const std::string& name, bool silent = false) {
    fresh = NewScreen();
    return LoadSkin(skin.Path(), name, *fresh, silent);
  }
  SkinForm& loaded() { return *fresh; }

  ScreenHandle fresh;
  Names calls;
  std::vector<ErrorScrCall> errors;
};

TEST_F(SkinLoaderTest, TheHeaderIsTheWholeFirstLineInAnyCase) {
  struct Case { std::string first; bool loads; };
  const Case cases[] = {
      {"DASHWRIGHT SKIN", true},  {"dashwright skin", true},   {"Motorium Skin", true},
      {"trailhound SKIN", true},  {" DASHWRIGHT SKIN", false}, {"DASHWRIGHT SKIN ", false},
      {"OTHER SKIN", false},      {"\xEF\xBB\xBF" "DASHWRIGHT SKIN", true},  // saved with a byte-order mark
      {"\xEF\xBB\xBF\xEF\xBB\xBF" "DASHWRIGHT SKIN", false},
  };
  for (const auto& c : cases) {
    skin.Write("a.skin", c.first + "\r\nSKINNAME=A\r\n" + kPictures + "\r\nB,1,2,3,4,\"x\"\r\n");
    EXPECT_EQ(Load("a.skin"), c.loads) << c.first;
    EXPECT_EQ(loaded().Tag, c.loads ? "a.skin" : "") << c.first;
  }
  skin.Write("a.skin", "DASHWRIGHT SKIN");
  EXPECT_FALSE(Load("a.skin"));  // no line end at all
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(Log(), Names{"LoadSkin: " + skin.Path()});  // only the main menu's line from the set-up
}

TEST_F(SkinLoaderTest, LinuxAndOldMacLineEndsLoadAlike) {
  for (const char* end : {"\r\n", "\n", "\r"}) {
    WriteSkin("a.skin", std::string("B_ONE,1,2,3,4,\"exit\"") + end + "L,1,2,3,4,1,2,3,12,\"Arial\",\"x\",\"y\"" + end +
                            "NG,1,2,3,4",
              end);
    ASSERT_TRUE(Load("a.skin")) << end;
    EXPECT_EQ(loaded().Skin, "a.skin");
    EXPECT_EQ(loaded().ButtonTable().size(), 2u);
    ASSERT_EQ(loaded().LabelTable().size(), 2u);
    EXPECT_EQ(loaded().LabelTable()[1].Mode, "\"y\"");
    EXPECT_EQ(loaded().NGs.Items(), Names{"NG,1,2,3,4"});  // a last line without its end is read
  }
}

TEST_F(SkinLoaderTest, AMissingSkinFileIsLoggedAndShownUnlessSilent) {
  EXPECT_FALSE(Load("nothere.skin"));
  EXPECT_EQ(Log().back(), "nothere.skin not found.");
  EXPECT_EQ(errors, (std::vector<ErrorScrCall>{{"Dashwright screen loading error!", "While loading: nothere.skin",
                                                "nothere.skin not found.", -1}}));

  EXPECT_FALSE(Load("nothere.skin", true));
  EXPECT_EQ(LogStarting("nothere.skin not found.").size(), 2u);
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_FALSE(Load("../outside.skin"));  // nothing outside the skin folder
}

TEST_F(SkinLoaderTest, TheMainMenuNeedsGeneralIniOtherScreensDoNot) {
  std::filesystem::remove(skin / "general.ini");
  for (bool silent : {false, true}) {
    EXPECT_FALSE(Load("menu.skin", silent));
    EXPECT_EQ(Log().back(), "General.ini not found.");
  }
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(calls.empty());
  WriteSkin("a.skin", "");
  EXPECT_TRUE(Load("a.skin"));
}

TEST_F(SkinLoaderTest, TheMainMenuReadsTheFolderSettings) {
  skin.Write("execTBL.ini", "x\r\n");
  skin.Write("skin.ini", "preload=a.skin\r\ncolour=blue\r\n");
  skin.Write("general.ini", " ShowWidth = 800 = 9\r\nshowheight=480\r\noriginalwidth=80\r\noriginalheight=48\r\n"
                            "xposition=5\r\nyposition=6\r\n");
  app().shell.skinpath = skin.Path();
  ASSERT_TRUE(Load("menu.skin"));
  EXPECT_EQ(calls, (Names{"LoadExecTable()", "LoadExecTable(" + skin.Path() + "execTBL.ini)", "plugins"}));
  EXPECT_EQ(app().shell.Variables.Get("colour"), "blue");
  EXPECT_EQ(app().shell.preload, (Names{"", "a.skin"}));
  EXPECT_EQ(LogStarting("LoadSkin: "), (Names{"LoadSkin: " + skin.Path(), "LoadSkin: " + skin.Path()}));
  const SkinForm& m = loaded();
  EXPECT_EQ(std::vector<int32_t>({m.OW, m.OH, m.W, m.H, m.PosX, m.PosY}),
            std::vector<int32_t>({80, 48, 800, 480, 5, 6}));
  EXPECT_EQ(m.Window().Bounds(), (platform::Rect{5, 6, 800, 480}));
  EXPECT_EQ(m.Tag, "menu.skin");
}

TEST_F(SkinLoaderTest, AMissingDesignWidthIsWarnedAndTheSkinStillLoads) {
  skin.Write("general.ini", "showwidth=400\r\nshowheight=240\r\noriginalheight=480\r\n");
  WriteSkin("menu.skin", "A,0,0,100,100\r\nB,1,2,3,4,\"x\"\r\n");
  ASSERT_TRUE(Load("menu.skin"));
  EXPECT_EQ(LogStarting("WARNING! "),
            Names{"WARNING! LoadSkin: general.ini gives no originalwidth; scaling by it is skipped"});
  EXPECT_EQ(loaded().Window().Width(), 400);
  EXPECT_EQ(loaded().Pic(5)->Bounds().w, 0);   // the frame's scaled width is skipped
  EXPECT_EQ(loaded().Pic(5)->Bounds().h, 50);  // its height is not
  EXPECT_EQ(loaded().ButtonTable().size(), 2u);
}

TEST_F(SkinLoaderTest, AnyOtherNameIsAnOrdinaryScreenWithTheMainMenuGeometry) {
  screen().PosX = 7;
  screen().Window().SetBounds(7, 8, 40, 24);
  WriteSkin("Menu.skin", "B,1,2,3,4,\"x\"\r\n");
  skin.Write("skin.ini", "colour=blue\r\n");
  ASSERT_TRUE(Load("Menu.skin"));
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(app().shell.Variables.Has("colour"));
  EXPECT_EQ(std::vector<int32_t>({loaded().OW, loaded().OH, loaded().W, loaded().H, loaded().PosX}),
            std::vector<int32_t>({80, 48, 40, 24, 7}));
  EXPECT_EQ(loaded().Window().Bounds(), (platform::Rect{7, 8, 40, 24}));
  EXPECT_EQ(loaded().Tag, "menu.skin");
  EXPECT_TRUE(LogStarting("LoadSkin: ").size() == 1);  // only the main menu's own load
}

TEST_F(SkinLoaderTest, SizeSettingsActAnywhereAndOnlyTheFirstCounts) {
  WriteSkin("a.skin", "# a comment that says /SHOWWIDTH=800 and /SHOWHEIGHT=300\r\n/SHOWWIDTH=640\r\n"
                      "/showheight=100\r\n");
  ASSERT_TRUE(Load("a.skin"));
  EXPECT_EQ(loaded().W, 800);
  EXPECT_EQ(loaded().H, 300);
  EXPECT_EQ(loaded().Window().Bounds(), (platform::Rect{0, 0, 800, 300}));

  // The window's width waits for the completion: a load that ends at the
  // pictures leaves it as the main menu's.
  WriteSkin("b.skin", "/SHOWWIDTH=800\r\n/SHOWHEIGHT=300\r\n", "\r\n", "missing.bmp");
  EXPECT_FALSE(Load("b.skin"));
  EXPECT_EQ(loaded().W, 800);
  EXPECT_EQ(loaded().Window().Bounds(), (platform::Rect{0, 0, 40, 300}));
}

TEST_F(SkinLoaderTest, TheWindowTakesTheBasePicturesScaledWidthCentred) {
  Picture("half.bmp", 40, 48);
  WriteSkin("a.skin", "", "\r\n", "half.bmp,base.bmp,base.bmp,base.bmp");
  ASSERT_TRUE(Load("a.skin"));
  EXPECT_EQ(loaded().Window().Bounds(), (platform::Rect{10, 0, 20, 24}));  // W / 2 wide at W / 4
  EXPECT_EQ(loaded().PosX, 0);

  screen().PosX = 3;
  ASSERT_TRUE(Load("a.skin"));
  EXPECT_EQ(loaded().Window().Left(), 13);  // shifted by PosX
}

TEST_F(SkinLoaderTest, TheScreenStartsFromTheSettingsAndTheOptionsReplaceThem) {
  WriteSkin("a.skin", "");
  ASSERT_TRUE(Load("a.skin"));
  EXPECT_EQ(loaded().Effect, 4);
  EXPECT_EQ(loaded().EffectIn, -1);
  EXPECT_DOUBLE_EQ(loaded().TransTime, 0.5);
  EXPECT_FALSE(loaded().ForceEffects);
  EXPECT_FALSE(loaded().Discardable);
  EXPECT_EQ(loaded().CurInList, -1);

  WriteSkin("B.Skin", "/EFFECTOUT=3\r\n/EFFECT=5\r\n/EFFECTIN=2\r\n/TRANSTIME=1.5\r\n/FORCEEFFECTS=1\r\n/DISCARDABLE\r\n"
                      "/POSX=10\r\n");
  ASSERT_TRUE(Load("B.Skin"));
  EXPECT_EQ(loaded().Tag, "b.skin");
  EXPECT_EQ(std::vector<int>({loaded().Effect, loaded().EffectIn}), std::vector<int>({5, 2}));
  EXPECT_DOUBLE_EQ(loaded().TransTime, 1.5);
  EXPECT_TRUE(loaded().ForceEffects);
  EXPECT_TRUE(loaded().Discardable);
  EXPECT_EQ(loaded().PosX, -10);
  EXPECT_EQ(loaded().Window().Left(), 10);  // a fixed place is not centred

  Picture("half.bmp", 40, 48);
  WriteSkin("c.skin", "/POSX=0\r\n/SHOWWIDTH=600\r\n", "\r\n", "half.bmp,base.bmp,base.bmp,base.bmp");
  ASSERT_TRUE(Load("c.skin"));
  EXPECT_EQ(loaded().PosX, 0);
  EXPECT_EQ(loaded().Window().Bounds().w, 300);
  EXPECT_EQ(loaded().Window().Left(), 150);  // centred: (600 - 300) / 2
}

TEST_F(SkinLoaderTest, KeepLoadedListsTheScreenOnce) {
  WriteSkin("a.skin", "/KEEPLOADED\r\n");
  for (int16_t limit : {3, 0}) {
    app().shell.keeploaded = {""};
    app().shell.screenlimit = limit;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Load("a.skin"));
    EXPECT_EQ(app().shell.keeploaded, (Names{"", "a.skin"}));
    EXPECT_EQ(app().shell.screenlimit, limit);
  }
}

TEST_F(SkinLoaderTest, TheDimmerLevelComesFromItsVariableWhenItIsALevel) {
  WriteSkin("a.skin", "");
  struct Case { std::optional<std::string> value; int16_t want; };
  const Case cases[] = {{"40.6", 41}, {"120", 10}, {"-5", 10}, {std::nullopt, 10}, {"0", 0}, {"85", 85}};
  for (const auto& c : cases) {
    app().skin.dimmerlevel = 10;
    if (c.value) app().shell.Variables.Set("dimmerlevel", *c.value);
    else app().shell.Variables.Remove("dimmerlevel");
    ASSERT_TRUE(Load("a.skin"));
    EXPECT_EQ(app().skin.dimmerlevel, c.want) << c.value.value_or("(none)");
  }
}

TEST_F(SkinLoaderTest, DefinesReachOnlyTheTextNotReadYet) {
  skin.Write("Parts/Part.inc", "B,2,0,0,0,\"#C#\"\r\n/DEFINE d blue\r\nB,3,0,0,0,\"#D#\"");
  app().shell.Variables.Set("v", "red");
  WriteSkin("a.skin", "B,1,0,0,0,\"#C#\"\r\n/DEFINE c $v$\r\nINC parts\\part.INC\r\nB,4,0,0,0,\"#c#\"\r\n"
                      "B,5,0,0,0,\"#D#\"\r\nINC missing.inc\r\nINC \r\n");
  ASSERT_TRUE(Load("a.skin"));
  Names commands;
  for (size_t i = 1; i < loaded().ButtonTable().size(); ++i) commands.push_back(loaded().ButtonTable()[i].Command);
  EXPECT_EQ(commands, (Names{"\"#C#\"", "\"#C#\"", "\"blue\"", "\"red\"", "\"blue\""}));
}

TEST_F(SkinLoaderTest, ASelfIncludingSkinEndsWithOneErrorLine) {
  WriteSkin("loop.skin", "B,1,0,0,0,\"x\"\r\nINC loop.skin\r\n");
  ASSERT_TRUE(Load("loop.skin"));
  EXPECT_EQ(LogStarting("ERROR: "),
            Names{"ERROR: LoadSkin: loop.skin includes more than 256 files; further INC lines are ignored"});
  // The original and 256 copies; each copy's picture line ("base.bmp,...")
  // is a button line too.
  const auto& b = loaded().ButtonTable();
  EXPECT_EQ(std::count_if(b.begin(), b.end(), [](const ButtonItem& i) { return i.Command == "\"x\""; }), 257);
  EXPECT_EQ(b.size(), 1u + 257u + 256u);
  EXPECT_EQ(loaded().Tag, "loop.skin");
}

// A skin that includes itself and defines 400 names in each copy: every
// copy's lines read before the defines stay, every line after them gets the
// values.
TEST_F(SkinLoaderTest, ASelfIncludingSkinFullOfDefinesLoadsEveryCopy) {
  std::string body = "B,1,0,0,0,\"#n0#|#N399#\"\r\nINC loop.skin\r\n";
  for (int i = 0; i < 400; ++i) body += "/DEFINE n" + std::to_string(i) + " v" + std::to_string(i) + "\r\n";
  body += "B,2,0,0,0,\"#n0#|#N399#\"\r\n";
  WriteSkin("loop.skin", body);
  ASSERT_TRUE(Load("loop.skin"));
  EXPECT_EQ(LogStarting("ERROR: ").size(), 1u);
  const auto& b = loaded().ButtonTable();
  auto count = [&](const char* command) {
    return std::count_if(b.begin(), b.end(), [&](const ButtonItem& i) { return i.Command == command; });
  };
  EXPECT_EQ(count("\"#n0#|#N399#\""), 257);
  EXPECT_EQ(count("\"v0|v399\""), 257);
}

// Includes may add 16 MiB in all; the include that would pass it and every
// later one is ignored, with one error line.
TEST_F(SkinLoaderTest, IncludesStopAtTheirByteBound) {
  skin.Write("big.inc", "/" + std::string(3 << 20, 'x') + "\r\nB,1,0,0,0,\"big\"\r\n");
  std::string body;
  for (int i = 0; i < 8; ++i) body += "INC big.inc\r\nB,2,0,0,0,\"after\"\r\n";
  WriteSkin("a.skin", body);
  ASSERT_TRUE(Load("a.skin"));
  const auto& b = loaded().ButtonTable();
  EXPECT_EQ(std::count_if(b.begin(), b.end(), [](const ButtonItem& i) { return i.Command == "\"big\""; }), 5);
  EXPECT_EQ(std::count_if(b.begin(), b.end(), [](const ButtonItem& i) { return i.Command == "\"after\""; }), 8);
  EXPECT_EQ(LogStarting("ERROR: "), Names{"ERROR: LoadSkin: the files that a.skin includes would add more than "
                                         "16777216 bytes; further INC lines are ignored"});
}

TEST_F(SkinLoaderTest, ABadLineCostsOnlyItself) {
  WriteSkin("a.skin", std::string("B,1,2,3,4,\"x\"\r\n\x01\xFF\xFE garbage\r\nA,\r\nY\r\nS,,,,,,,,,,,,,,\r\n") +
                          std::string("L\0,1\r\n", 6) + "B,5,6,7,8,\"y\"\r\n");
  ASSERT_TRUE(Load("a.skin"));
  EXPECT_EQ(loaded().ButtonTable().size(), 4u);  // two buttons and the slider's touch area
  EXPECT_EQ(loaded().ButtonTable().back().Command, "\"y\"");
}

}  // namespace
}  // namespace dw

namespace dw {
namespace {

TEST_F(SkinLoaderTest, WindowsMadeSkinsLoad) {
  Picture("Pics/Base.BMP", 80, 48);
  skin.Write("parts/common.inc", "B_INC,1,2,3,4,\"x\"\r\n");
  WriteSkin("audio.skin", "INC Parts\\Common.INC\r\nB_OWN,1,2,3,4,\"y\"\r\n", "\r\n",
            "pics\\base.bmp,PICS\\BASE.bmp,pics\\base.BMP,Pics\\Base.BMP");
  ASSERT_TRUE(Load("Audio.SKIN"));
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(loaded().Tag, "audio.skin");
  ASSERT_EQ(loaded().ButtonTable().size(), 3u);
  EXPECT_EQ(loaded().ButtonTable()[1].Id, "b_inc");
  EXPECT_EQ(loaded().Window().Width(), 40);  // the base picture was read
}

// The shipped skin, copied so that nothing is written into the source tree.
class ShippedSkinTest : public test::SkinTest {
 protected:
  void SetUp() override {
    SkinTest::SetUp();
    std::filesystem::copy(std::filesystem::path(DW_SOURCE_DIR) / "skins" / "default", skin.Path(),
                          std::filesystem::copy_options::recursive);
    app().shell.fastmode = -1;  // PNG pictures
    app().draw.GdiWrapper = std::make_shared<GdiPlusGraphics>();
    app().draw.Dimmer.OnErrorScr = [this](const ErrorScrCall& c) { errors.push_back(c); };
    app().screen.Screens = {handle};
  }

  static std::vector<std::string> Commands(const SkinForm& s) {
    std::vector<std::string> commands;
    for (const ButtonItem& b : s.ButtonTable()) commands.push_back(b.Command);
    return commands;
  }
  static std::vector<std::string> SliderCodes(const SkinForm& s) {
    std::vector<std::string> codes;
    for (const SliderItem& i : s.SliderTable()) codes.push_back(i.Code);
    return codes;
  }

  std::vector<ErrorScrCall> errors;
};

TEST_F(ShippedSkinTest, EveryScreenOfTheDefaultSkinLoadsWithoutAComplaint) {
  namespace fs = std::filesystem;
  using ::testing::Contains;
  using ::testing::IsSupersetOf;
  using ::testing::Not;
  ShellState& s = app().shell;
  ASSERT_TRUE(LoadSkin(skin.Path(), "menu.skin", screen(), false));
  EXPECT_EQ(screen().Window().Bounds(), (platform::Rect{0, 0, 800, 480}));
  EXPECT_THAT(Commands(screen()),
              IsSupersetOf({"\"load;audio_player.skin\"", "\"load;audio_browser.skin\"", "\"menu;sources.skin\"",
                            "\"load;settings.skin\"", "\"load;more.skin\""}));
  EXPECT_EQ(screen().EffectIn, 9);
  EXPECT_EQ(s.preload, (Names{"", "audio_player.skin"}));
  EXPECT_EQ(s.Variables.Get("skinname"), "Dashwright Default");

  // Screens with the frame: Back, Home and the bottom bar from its include.
  const std::set<std::string> keyboards = {"osk.skin", "numosk.skin"};
  // Menus shown over another screen: smaller than it, no frame, a way out.
  const std::set<std::string> menus = {"radio_menu_function.skin"};
  // The map's and the phone's menus and the radio sources close with "exit", the others with "cancel".
  const std::set<std::string> exitMenus = {"mappoint_menu_route.skin", "mappoint_menu_view.skin",
                                           "mappoint_menu_pos.skin", "choose_dial_number.skin",
                                           "choose_save_number.skin", "confirm.skin", "sources.skin"};
  // Laid over the map: the frame's title bar, no bottom bar, the map area cut out.
  const std::set<std::string> overMap = {"mappoint_gps.skin"};
  const std::set<std::string> idle = {"audio_browser.skin", "playlist.skin", "settings.skin", "skin_browser.skin",
                                      "weather.skin", "pluginmgr.skin"};
  // Screens whose picture is the screen: the frame's title bar, no bottom bar.
  // The dial pads need the whole height for their keys.
  const std::set<std::string> noBottomBar = {"video_player.skin", "rozed.skin", "smsnumber2.skin"};
  std::set<std::string> loaded;
  for (const auto& entry : fs::directory_iterator(skin.Path())) {
    const std::string name = entry.path().filename().string();
    // loader.skin places the start-up window's texts; it is not a screen.
    if (entry.path().extension() != ".skin" || name == "menu.skin" || name == "loader.skin") continue;
    SCOPED_TRACE(name);
    ScreenHandle other = NewScreen();
    ASSERT_TRUE(LoadSkin(skin.Path(), name, *other, false));
    loaded.insert(name);
    EXPECT_EQ(other->Tag, name);
    EXPECT_EQ(other->IDLESet, idle.count(name) ? 60 : 0);
    if (name == "exit_menu.skin") {
      // The exit screen closes the program or goes back to the menu; a key
      // that cancels, escapes or exits on it would end the program.
      EXPECT_LT(other->Window().Width(), 800);
      EXPECT_THAT(Commands(*other), IsSupersetOf({"\"quit\"", "\"main\""}));
      for (const char* closing : {"\"cancel\"", "\"esc\"", "\"exit\""})
        EXPECT_THAT(Commands(*other), Not(Contains(closing)));
      continue;
    }
    if (menus.count(name) || exitMenus.count(name)) {
      EXPECT_LT(other->Window().Width(), 800);
      EXPECT_THAT(Commands(*other), IsSupersetOf({exitMenus.count(name) ? "\"exit\"" : "\"cancel\""}));
      EXPECT_THAT(Commands(*other), Not(Contains("\"vol-\"")));
      continue;
    }
    EXPECT_EQ(other->Window().Width(), 800);
    if (keyboards.count(name)) {
      EXPECT_THAT(Commands(*other), IsSupersetOf({"\"enter\"", "\"cancel\"", "\"backspace\""}));
      EXPECT_THAT(Commands(*other), Not(Contains("\"vol-\"")));
      continue;
    }
    EXPECT_THAT(Commands(*other), IsSupersetOf({"\"exit\"", "\"main\""}));
    if (overMap.count(name)) {
      EXPECT_THAT(Commands(*other), IsSupersetOf({"\"zoom+\"", "\"zoom-\""}));
    }
    if (overMap.count(name) || noBottomBar.count(name)) {
      EXPECT_THAT(Commands(*other), Not(Contains("\"vol-\"")));
      continue;
    }
    EXPECT_THAT(Commands(*other), IsSupersetOf({"\"vol-\"", "\"vol+\""}));
    EXPECT_THAT(SliderCodes(*other), Contains("\"master\""));
  }
  EXPECT_EQ(loaded, (std::set<std::string>{"audio_player.skin", "audio_browser.skin", "playlist.skin",
                                           "radio_player.skin", "settings.skin", "skin_browser.skin", "osk.skin",
                                           "numosk.skin", "more.skin", "weather.skin", "wbrowser.skin",
                                           "pluginmgr.skin", "radio_menu_function.skin",
                                           "navigation.skin", "mappoint_gps.skin", "mappoint_menu_route.skin",
                                           "mappoint_menu_view.skin", "mappoint_menu_pos.skin",
                                           "mappoint_gps_location.skin", "mappoint_route_list.skin",
                                           "mappoint_map_browser.skin", "favorites.skin", "list.skin",
                                           "video_player.skin", "video_browser.skin", "tv.skin", "xm.skin",
                                           "sirius.skin", "xmfavlist.skin", "srfavlist.skin", "sources.skin",
                                           "rozed.skin",
                                           "contacts.skin", "contactdetails.skin", "calls.skin", "sms.skin",
                                           "smsindetails.skin", "smsoutdetails.skin", "smsnumber.skin",
                                           "smsnumber2.skin", "call_in.skin", "call_out.skin",
                                           "choose_dial_number.skin", "choose_save_number.skin", "confirm.skin",
                                           "exit_menu.skin"}));
  EXPECT_THAT(Commands(screen()), IsSupersetOf({"\"vol-\"", "\"vol+\""}));  // the menu has the bottom bar too
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(LogStarting("ERROR"), Names{});
  EXPECT_EQ(LogStarting("WARNING! "), Names{});
}

TEST_F(ShippedSkinTest, TheBrowserHasItsWheelAndAListWithoutGestures) {
  ASSERT_TRUE(LoadSkin(skin.Path(), "menu.skin", screen(), false));
  ScreenHandle browser = NewScreen();
  ASSERT_TRUE(LoadSkin(skin.Path(), "audio_browser.skin", *browser, false));
  EXPECT_TRUE(browser->ShowTW);
  ASSERT_NE(browser->TW, nullptr);
  const std::vector<std::string_view> wheel = text::SplitAt(browser->TW->Tag, ',');
  ASSERT_EQ(wheel.size(), 23u);
  EXPECT_EQ(wheel[5 + 7], "\"down\"");  // the bottom zone
  EXPECT_EQ(wheel[5 + 1], "\"up\"");    // the top zone
  EXPECT_TRUE(browser->ShowDL);
  // The list draws its own rows (the fast mode) from the skin's row pictures,
  // 52 + 4 pixels high, and stops at both ends.
  ASSERT_NE(browser->DL, nullptr);
  const TouchList& list = *browser->DL;
  EXPECT_EQ(list.DisplayMode, 3);
  EXPECT_EQ(list.UnSelBMP, "row_other.bmp");
  EXPECT_EQ(list.SelBMP, "row_selected.bmp");
  EXPECT_EQ(list.EndBMP, "");
  EXPECT_EQ(list.IconHeight, 52);
  EXPECT_EQ(list.UseLimit, 1);
  EXPECT_DOUBLE_EQ(list.DragForce, 0.7);
  EXPECT_EQ(list.MaxSpeed, 50);
  // The list, the wheel and each slider keep gestures away.
  EXPECT_GE(browser->NGs.Count(), 3u);
}

// The phone's words find their boxes by tag and their list by its name: the
// typed number is the first box of the dial pads (the keys type into box 0),
// the contact's form has a box for each field, and the list screens show PB.
TEST_F(ShippedSkinTest, ThePhoneScreensHaveTheirListAndTheBoxesTheirWordsLookFor) {
  ASSERT_TRUE(LoadSkin(skin.Path(), "menu.skin", screen(), false));
  EXPECT_THAT(Commands(screen()), ::testing::Contains("\"rozed\""));
  auto tags = [](const SkinForm& s) {
    std::vector<std::string> out;
    for (const platform::TextBox* box : s.txt) out.push_back(box->Tag);
    return out;
  };
  struct Case {
    const char* file;
    bool list;
    std::vector<std::string> boxes;
  };
  const Case cases[] = {
      {"rozed.skin", false, {"number_manual_rozed"}},
      {"smsnumber2.skin", false, {"number_manual_rozed"}},
      {"smsnumber.skin", true, {"number_manual_rozed"}},
      {"contacts.skin", true, {""}},
      {"calls.skin", true, {""}},
      {"sms.skin", true, {""}},
      {"smsindetails.skin", false, {"smstext"}},
      {"smsoutdetails.skin", false, {"smstext"}},
      {"contactdetails.skin",
       false,
       {"name", "numberhome", "numberwork", "numbermobil", "numberfax", "numberother", "email", "street", "zip", "city",
        "country"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ScreenHandle s = NewScreen();
    ASSERT_TRUE(LoadSkin(skin.Path(), c.file, *s, false));
    EXPECT_EQ(s->ShowPB, c.list);
    EXPECT_EQ(tags(*s), c.boxes);
    if (c.list) EXPECT_GT(s->PB->Bounds().h, 200);
  }
  // The keys of the dial pads and the call screen send their character.
  for (const char* file : {"rozed.skin", "smsnumber2.skin", "call_out.skin"}) {
    ScreenHandle s = NewScreen();
    ASSERT_TRUE(LoadSkin(skin.Path(), file, *s, false));
    EXPECT_THAT(Commands(*s), ::testing::IsSupersetOf({"\"0\"", "\"5\"", "\"9\"", "\"*\"", "\"#\""})) << file;
  }
  EXPECT_TRUE(errors.empty());
}

// The video screen cuts a hole over its program window, so the video form
// beneath shows there and only there; its strip keeps the controls.
TEST_F(ShippedSkinTest, TheVideoScreenShowsTheFilmThroughAHoleOverItsWindow) {
  ASSERT_TRUE(LoadSkin(skin.Path(), "menu.skin", screen(), false));
  ScreenHandle video = NewScreen();
  ASSERT_TRUE(LoadSkin(skin.Path(), "video_player.skin", *video, false));
  EXPECT_EQ(video->AppWindow, "A,0,72,800,328");
  struct Spot {
    int x, y;
    bool inHole;
  };
  for (const Spot& at : {Spot{0, 72, true}, Spot{400, 236, true}, Spot{799, 399, true}, Spot{400, 71, false},
                         Spot{400, 400, false}, Spot{10, 440, false}, Spot{760, 30, false}}) {
    EXPECT_EQ(!video->Window().InClip(at.x, at.y), at.inHole) << at.x << "," << at.y;
  }
  EXPECT_THAT(Commands(*video), ::testing::IsSupersetOf({"\"prev\"", "\"play\"", "\"pause\"", "\"stop\"",
                                                          "\"next\"", "\"zoom\"", "\"hidecontrols\"",
                                                          "\"load;video_browser.skin\""}));
  EXPECT_THAT(SliderCodes(*video), ::testing::Contains("\"videopos\""));
}

}  // namespace
}  // namespace dw
