// The map screen's form as the program drives it: loaded the first time the
// map screen shows, placed over the main screen, its map saved as
// mappoint.ptm when it unloads and opened again at the next load, its hooks
// from the words and the screen change, and commands typed on the map.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "command/CommandFixture.h"
#include "command/Exec.h"
#include "draw/ScrollLabel.h"
#include "navigation/MapRoute.h"
#include "navigation/MapScreen.h"
#include "navigation/MapWindow.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "navigation/map/SimulatedMap.h"
#include "platform/forms/Form.h"
#include "shell/FileManager.h"
#include "support/ChildProcess.h"
#include "shell/power/ShutdownState.h"
#include "skin/SkinSwitchHooks.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Drives the map form through loading, placing over the main screen, saving, loading again and
// unloading, with a simulated map control in place of a real one. The fixture sets up an 800 by
// 480 main screen, a hidden-or-shown overlay screen and a control without an open map; a map
// exists from LoadMapScreen until UnloadMapScreen. The form and the fixture hold the same control,
// so a test acts through the form, hooks or words and reads the result from the control. The map
// file, log and pointer pictures lie in folders the tests prepare before the load that reads them.
const char* const kMapScreenPlaces =
    "place,Springfield,Main St,Springfield,IL,62701,USA,40.0000,-90.0000\n"
    "street,Main St,40.0000 -90.0100,40.0000 -89.9900\n";

class MapScreenTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    // The rectangles expected below derive from these numbers: the form takes the whole 800 by
    // 480, and the map gets what is left under a 40 pixel row, 480 - 40 = 440.
    menu->PosX = 0, menu->PosY = 0, menu->W = 800, menu->H = 480;
    overlay = AddScreen("mappoint_gps.skin");
    InstallMapScreenHooks();
    NewControl();
  }
  // The folder becomes writable again before the base class cleans up, so a test that left early
  // while it was read-only does not pass that state on.
  void TearDown() override {
    ::chmod(dir.Path().c_str(), 0755);
    CommandTest::TearDown();
  }
  // Puts a control without an open map into both the fixture and the form. Called between an
  // unload and a load, it ensures that what the next map shows came from the file and not from the
  // old control's memory.
  void NewControl() {
    map = std::make_shared<SimulatedMap>(ReadMapPlaceTable(text::SplitLines(kMapScreenPlaces), "places"));
    Form().Map = map;
  }
  static MapForm& Form() { return app().navigation.frmMPT; }
  // Needs an open map: Active() is null before the load and after the unload, and this
  // dereferences it unchecked.
  ActiveMap& Open() { return *map->Active(); }

  ScreenHandle overlay;
  std::shared_ptr<SimulatedMap> map;
};

TEST_F(MapScreenTest, LoadingWithoutAMapFileMakesANewMapOfTheSetRegionLaidUnderTheStatusRow) {
  // The region has to be set before the load, because the new map is made for it and the country
  // names checked below are looked up by it.
  app().shell.mappointmap = 2;
  app().shell.mapcity = "Oslo";
  app().navigation.gps.GPSValid = false;
  LoadMapScreen();
  ASSERT_NE(map->Active(), nullptr);
  EXPECT_EQ(map->Region(), 2);
  EXPECT_EQ(Open().MapStyle(), 0);
  EXPECT_EQ(Form().City, "Oslo");
  EXPECT_EQ(Form().ShowPos, 0);
  EXPECT_TRUE(Form().AutoCenter);
  EXPECT_EQ(std::vector<int32_t>({Form().Left, Form().Top, Form().Width, Form().Height}),
            std::vector<int32_t>({0, 0, 800, 480}));
  EXPECT_EQ(std::vector<int32_t>({map->Left(), map->Top(), map->Width(), map->Height()}),
            std::vector<int32_t>({0, 40, 800, 440}));
  EXPECT_TRUE(map->Visible());
  EXPECT_THAT(Form().Tables.ZoomTable, SizeIs(2)) << "no mappoint.ini: the default zoom rows";
  // Rows count from 1 and region 2 has 16 of them, so row 11 gives a name and row 17, one past the
  // end, gives an empty string.
  EXPECT_EQ(Form().GetCountryName(11, false), "Norway (Olso area)");
  EXPECT_EQ(Form().GetCountryName(17, false), "");
  EXPECT_EQ(Form().PosPin, nullptr) << "no fix, no position pin";
  EXPECT_THAT(LogStarting("WARNING! Map"), IsEmpty());
}

TEST_F(MapScreenTest, ASkinSwitchPlacesTheLoadedMapAgainOverTheNewMainScreen) {
  LoadMapScreen();
  menu->W = 1024, menu->H = 600, menu->PosX = 10;
  app().skin.Switch.SetupMapScreen();
  EXPECT_EQ(Form().Left, 10);
  // The form moved to 10 but the map's left edge stays 0, since the map is placed relative to the
  // form. Its height is 600 - 40 = 560.
  EXPECT_EQ(std::vector<int32_t>({map->Left(), map->Top(), map->Width(), map->Height()}),
            std::vector<int32_t>({0, 40, 1024, 560}));
}

TEST_F(MapScreenTest, TheRouteAndViewComeBackAtTheNextLoadWithoutThePins) {
  app().navigation.gps.GPSValid = true;
  app().navigation.gps.GPSLat = 40.0;
  app().navigation.gps.GPSLon = -90.0;
  LoadMapScreen();
  ASSERT_NE(Form().PosPin, nullptr);
  MapRoute& route = Open().ActiveRoute();
  route.AddWaypoint(*Open().LocationAt(40.0, -90.0, 0), "Home");
  route.AddWaypoint(*Open().LocationAt(40.0, -89.99, 0), "Corner");
  route.AddWaypoint(*Open().LocationAt(40.01, -89.99, 0), "Work");
  route.Calculate();
  // The view is put away from the fix at 40.0, -90.0, so finding it again after the reload shows
  // that it came from the file and that the valid fix did not recentre it.
  Open().GoTo(*Open().LocationAt(40.004, -89.993, 2.5));
  // A second pin beside the position pin: had the pins been saved, the reloaded map would hold
  // more than one.
  Form().ShowPin = Open().AddPushpin(*Open().LocationAt(40.0, -90.0, 0), "found");

  app().shutdown.Hooks.UnloadMapScreen();
  EXPECT_EQ(map->Active(), nullptr);
  const std::string file = DataPath("mappoint.ptm");
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_GT(std::filesystem::file_size(file), 0u);
  // The save may not leave a temporary file behind. The search covers the whole path, so a folder
  // name containing ".tmp" would fail it too.
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(file).parent_path()))
    EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();

  NewControl();
  LoadMapScreen();
  ASSERT_NE(map->Active(), nullptr);
  // Compared exactly, not within a tolerance: the coordinates must pass through the file without
  // rounding.
  EXPECT_EQ(map->Centre().lat, 40.004);
  EXPECT_EQ(Open().Altitude(), 2.5);
  ASSERT_EQ(Open().ActiveRoute().WaypointCount(), 3);
  // Read without another Calculate call in the test: the directions have to be there once the load
  // is done.
  EXPECT_EQ(Open().ActiveRoute().Instruction(3), "Arrive Work");
  EXPECT_THAT(map->Pins(), SizeIs(1)) << "only the new position pin";
  EXPECT_THAT(LogStarting("ERROR: "), IsEmpty());
}

TEST_F(MapScreenTest, ADamagedMapFileGivesANewMapAndOneLine) {
  dir.Write("mappoint.ptm", "\x01\x02garbage");
  // Makes sure the damaged file lies where the program looks for it; otherwise the load would just
  // find no file and make a new map for that reason.
  ASSERT_EQ(DataPath("mappoint.ptm"), dir / "mappoint.ptm");
  LoadMapScreen();
  ASSERT_NE(map->Active(), nullptr);
  EXPECT_THAT(LogStarting("WARNING! Map: "), SizeIs(1));
}

// The unload runs in a child that obeys file modes, as an ordinary user's
// program would; the debug log, opened before, takes its line.
TEST_F(MapScreenTest, AMapThatCannotBeSavedKeepsTheOldFileWithOneErrorLine) {
  LoadMapScreen();
  // Written after the load, which would otherwise read it as a damaged map. Its text shows later
  // whether the save touched the file.
  dir.Write("mappoint.ptm", "old map");
  // A folder of mode 0555 takes no new files, so a log first opened after the change could not be
  // created there.
  WriteDebugLog("the log is open before the folder turns read-only");
  ::chmod(dir.Path().c_str(), 0555);
  const int code = RunInChild({.obeyFileModes = true}, [] {
    UnloadMapScreen();
    return 0;
  });
  ::chmod(dir.Path().c_str(), 0755);
  // The child answers 0 after UnloadMapScreen has returned, so a crash during the failed save
  // shows up here.
  ASSERT_EQ(code, 0);
  EXPECT_EQ(dir.Read("mappoint.ptm"), "old map");
  EXPECT_THAT(LogStarting("ERROR: "), SizeIs(1));
  // Any other name that starts with mappoint would be a half-written file left over from the
  // failed save.
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    if (entry.path().filename().string().starts_with("mappoint")) {
      EXPECT_EQ(entry.path().filename(), "mappoint.ptm");
    }
  }
}

TEST_F(MapScreenTest, HidingTheControlsSetsTheIdleCountPastTheHidingTimeAndShowingThemClearsIt) {
  app().shell.videohidetime = 6;
  LoadMapScreen();
  overlay->Window().Show();
  // Starts at a count that is neither result: hiding gives 6 + 1 = 7 whatever the count was, and
  // showing gives 0.
  Form().SC = 3;
  Exec("\"hidecontrols\"", overlay);
  EXPECT_EQ(Form().SC, 7);
  Exec("\"showcontrols\"", overlay);
  EXPECT_EQ(Form().SC, 0);
}

TEST_F(MapScreenTest, KeysTypedWhileTheOverlayIsHiddenQueueQuotedCommands) {
  LoadMapScreen();
  app().screen.CurScreen = "mappoint_gps.skin";
  overlay->Window().Hide();
  cs().CommandQueue.Clear();
  // The x comes before any quote and is dropped. The second quote completes the command, which is
  // queued with both its quotes.
  for (char32_t c : std::u32string(U"x\"next\"")) MapKeyPress(c);
  std::vector<std::string> queued;
  while (!cs().CommandQueue.Empty()) queued.push_back(cs().CommandQueue.TakeFirst());
  EXPECT_THAT(queued, ElementsAre("\"next\""));

  overlay->Window().Show();
  for (char32_t c : std::u32string(U"\"back\"")) MapKeyPress(c);
  EXPECT_TRUE(cs().CommandQueue.Empty()) << "the overlay takes the keys while shown";
}

TEST_F(MapScreenTest, TouchingTheMapBringsTheOverlayBack) {
  LoadMapScreen();
  app().screen.CurScreen = "mappoint_gps.skin";
  overlay->Window().Hide();
  Form().SC = 5;
  MapTouched();
  EXPECT_EQ(Form().SC, 0);
  EXPECT_TRUE(overlay->Window().Visible());
}


TEST_F(MapScreenTest, TheWindowIsABlackFormOverTheMainScreenWithTheStatusRowAndTheMapBelow) {
  LoadMapScreen();
  platform::Form* form = MapWindowForm();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Caption(), "MapPoint");
  EXPECT_EQ(form->BackColour(), 0u);
  EXPECT_TRUE(form->Visible());
  EXPECT_EQ(form->Bounds(), (platform::Rect{0, 0, 800, 480}));
  // The street or the next instruction runs as a marquee when it is long.
  auto* address = form->FindAs<ScrollLabel>("lblAddress");
  ASSERT_NE(address, nullptr);
  EXPECT_EQ(address->Bounds(), (platform::Rect{492, 12, 301, 25}));
  EXPECT_EQ(address->Font().name, "Arial");
  EXPECT_EQ(address->Font().size, 12);
  EXPECT_TRUE(address->Font().bold);
  EXPECT_EQ(address->ForeColor(), 0x00FF00u);
  EXPECT_EQ(address->Mode, 1);
  EXPECT_EQ(address->Alignment, 2);
  EXPECT_TRUE(address->HasBackground());
  // Two hundred wide letters cannot fit the 301 pixels of the label, so the marquee has to start;
  // the short name after it fits.
  SetMapAddress(std::string(200, 'W'));
  EXPECT_EQ(address->Caption(), std::string(200, 'W'));
  EXPECT_TRUE(address->Moving()) << "too long for the row: it scrolls";
  SetMapAddress("Elm St");
  EXPECT_EQ(address->Caption(), "Elm St");
  EXPECT_EQ(Form().AddressCaption, "Elm St");
  auto* picture = form->FindAs<platform::PictureBox>("Map");
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Bounds(), (platform::Rect{0, 40, 800, 440}));
  ASSERT_EQ(picture->Picture().Width(), 800);
  const uint32_t middle = platform::RgbOf(picture->Picture().Pixel(300, 200));
  EXPECT_NE(middle, 0u) << "the map is drawn, not the black form";
  EXPECT_NE(middle, 0xFF00FFu);

  app().player.ScreenChange.HideMapWindow();
  EXPECT_FALSE(form->Visible());
  app().player.ScreenChange.ShowMapWindow();
  EXPECT_TRUE(form->Visible());

  // Unloading takes the window away, so the form pointer and the controls found through it are not
  // used after this line.
  UnloadMapScreen();
  EXPECT_EQ(MapWindowForm(), nullptr);
}

TEST_F(MapScreenTest, TheWindowsKeysAndClicksReachTheMapScreen) {
  LoadMapScreen();
  app().screen.CurScreen = "mappoint_gps.skin";
  overlay->Window().Hide();
  platform::Form* form = MapWindowForm();
  ASSERT_NE(form, nullptr);
  cs().CommandQueue.Clear();
  for (int c : {'"', 'u', 'p', '"'}) form->OnKeyPress(c);
  ASSERT_FALSE(cs().CommandQueue.Empty());
  EXPECT_EQ(cs().CommandQueue.TakeFirst(), "\"up\"");
  Form().SC = 4;
  // A click on a label of the status row counts as a touch of the map: the idle count is cleared
  // and the overlay returns.
  form->FindAs<platform::Label>("lblSpeed")->OnClick();
  EXPECT_EQ(Form().SC, 0);
  EXPECT_TRUE(overlay->Window().Visible());
}


// The shipped pointer pictures beside the program: every heading becomes a
// symbol, and the position pin at a fix shows the standing-still one.
TEST_F(MapScreenTest, TheShippedPointerPicturesBecomeSymbolsAndThePinShowsOne) {
  std::filesystem::copy(std::string(DW_SOURCE_DIR) + "/data/MAPPOINTERS", AppPath("MAPPOINTERS"));
  // Slot 0 is the standing-still picture and heading h has slot h / 10 + 1, so the picture for 90
  // belongs to slot 10. Its absence must leave that slot empty and the others filled.
  std::filesystem::remove(AppPath("MAPPOINTERS/pointer90.bmp"));
  app().navigation.gps.GPSValid = true;
  app().navigation.gps.GPSLat = 40.0;
  app().navigation.gps.GPSLon = -90.0;
  LoadMapScreen();
  const auto& symbols = Form().PointerSymbols;
  for (size_t k = 0; k < symbols.size(); ++k)
    EXPECT_EQ(symbols[k].has_value(), k != 10) << "pointer " << k << " (pointer90.bmp is missing)";
  ASSERT_THAT(map->Pins(), SizeIs(1));
  EXPECT_EQ(map->Pins()[0]->Symbol, *symbols[0]);
  EXPECT_EQ(Form().ShowPos, 1);
  // The pin stands at the map's centre only when the view is there: put it so.
  Open().GoTo(*Open().LocationAt(40.0, -90.0, 1));
  platform::Surface frame;
  map->Paint(frame);
  const auto [x, y] = Open().PixelOf(*Open().LocationAt(40.0, -90.0, 0));
  EXPECT_EQ(platform::RgbOf(frame.Pixel(x, y)), 0x1E6EF0u) << "the pointer's blue fill";
}

// Installed, the pointer pictures lie in share/dashwright/ beside the
// program's bin/ folder: every heading is found there.
TEST_F(MapScreenTest, AnInstalledProgramFindsThePointerPicturesInItsShareFolder) {
  std::filesystem::create_directories(dir / "bin");
  std::filesystem::create_directories(dir / "share/dashwright");
  std::filesystem::copy(std::string(DW_SOURCE_DIR) + "/data/MAPPOINTERS", dir / "share/dashwright/MAPPOINTERS");
  // The program's folder is the bin folder, with its closing slash, so the pictures are not beside
  // the program and have to be found through the neighbouring share folder.
  app().files.mypath = dir / "bin/";
  LoadMapScreen();
  const auto& symbols = Form().PointerSymbols;
  for (size_t k = 0; k < symbols.size(); ++k) EXPECT_TRUE(symbols[k].has_value()) << "pointer " << k;
}

}  // namespace
}  // namespace dw::test
