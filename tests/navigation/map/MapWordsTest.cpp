// The map screens' one-word commands on the simulated map, issued from the
// screens their buttons sit on: the map loaded as the map screen loads it,
// the screen change's list fills installed, and each word through the
// one-word stage or the whole dispatcher.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "command/CommandFixture.h"
#include "command/HandlerStages.h"
#include "command/words/ScreenChangeSteps.h"
#include "navigation/MapPurposes.h"
#include "navigation/MapRoute.h"
#include "navigation/MapScreen.h"
#include "navigation/map/SimulatedMap.h"
#include "platform/forms/Form.h"
#include "playback/source/ScreenChangeHooks.h"
#include "playback/source/SourceScreens.h"
#include "touchlist/TouchList.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using ::testing::StartsWith;

// Runs the map screens' words against a simulated map and checks what they do to the map, the
// route, the lists and the command text. Word calls the one-word stage alone and returns its
// result with the command as the stage left it, while Run sends a quoted command through the whole
// dispatcher, with its log lines and exit path. The fixture loads the map form with a control that
// the tests can replace through UseMap, and its exit path handler just records the command. Lists
// are filled either by the program's own hooks or by SetRows, which lets a test show rows that the
// route or the search results do not have.
const char* const kMapWordsPlaces =
    "place,City Hall,1 Main St,Springfield,IL,62701,USA,39.8000,-89.6500\n"
    "place,Library,5 Elm St,Springfield,IL,62702,USA,39.8100,-89.6400\n"
    "place,Station,9 Oak Ave,Springfield,IL,62703,USA,39.7900,-89.6600\n"
    "place,Farm,2 Mill Rd,Riverton,IL,62561,USA,39.8400,-89.5400\n";

// The map with an altitude and a label font it reports as set and accepts
// any value for, so the words' arithmetic shows without the map's bounds.
class AltitudeRecordingMap : public dw::SimulatedMap {
 public:
  using dw::SimulatedMap::SimulatedMap;
  // Reports the preset start value even after a write, so a word's result depends on that value
  // alone and its write is seen in the record.
  double Altitude() const override { return start; }
  void SetAltitude(double altitude) override { written.push_back(altitude); }
  int32_t FontSize() const override { return font; }
  // Unlike the altitude, the font size is stored and read back, so a test sets it, runs the word
  // and reads the same field.
  void SetFontSize(int32_t size) override { font = size; }

  double start = 0;
  // The values in the order they were set; a word that set the altitude twice would leave two
  // entries.
  std::vector<double> written;
  int32_t font = 0;
};

class MapWordsTest : public CommandTest {
 protected:
  // The stage may rewrite the command it is given, so both its result and the text it left are
  // kept.
  struct Outcome {
    StageResult result;
    std::string cmd;
  };

  void SetUp() override {
    CommandTest::SetUp();
    menu->PosX = 0, menu->PosY = 0, menu->W = 800, menu->H = 480;
    overlay = AddScreen("mappoint_gps.skin");
    InstallMapScreenHooks();
    InstallScreenChange();
    InstallFavoritesList();
    // Records the command that reached the exit path and lets the queue drain, in place of the
    // program's own handling.
    cs().Handlers.ExitPath = [this](std::string& Cmd, ScreenHandle, bool&) {
      exits.push_back(Cmd);
      return ExitPathNext::Drain;
    };
    Fix(true);
    UseMap(std::make_shared<dw::SimulatedMap>(ReadMapPlaceTable(text::SplitLines(kMapWordsPlaces), "places")));
  }

  // The map screen loads with this control (a new map: the one the last
  // control left behind as mappoint.ptm is dropped).
  void UseMap(std::shared_ptr<dw::SimulatedMap> control) {
    if (Form().Loaded) UnloadMapScreen();
    // After the unload and not before it, because unloading saves the old map under this name and
    // the load would open it again.
    std::filesystem::remove(dir / "mappoint.ptm");
    map = std::move(control);
    Form().Map = map;
    LoadMapScreen();
    // A fatal failure leaves this function and not the calling test, which goes on to its next
    // line.
    ASSERT_NE(map->Active(), nullptr);
  }
  static MapForm& Form() { return app().navigation.frmMPT; }
  MapRoute& Route() { return map->ActiveRoute(); }
  // The coordinates are the same with and without a fix, so a word that refuses to work without
  // one must be looking at the flag. They are also those of City Hall in the places above, which
  // makes it the nearest place.
  static void Fix(bool valid) {
    GpsState& gps = app().navigation.gps;
    gps.GPSValid = valid;
    gps.GPSLat = 39.8;
    gps.GPSLon = -89.65;
  }

  // A screen with a shown browser list, made current.
  ScreenHandle ListScreen(const std::string& tag) {
    ScreenHandle h = AddScreen(tag);
    // The window owns the list; the screen keeps a plain pointer to it, which the words and the
    // helpers below use.
    h->DL = &h->Window().Add<TouchList>("DL");
    h->ShowDL = true;
    app().screen.CurScreen = tag;
    return h;
  }
  // The screen change's list fill, as when the screen becomes current.
  static void Opened(ScreenHandle h) {
    const std::string tag = h->Tag;
    AfterScreenChange(h, tag, false);
  }
  static std::vector<std::string> Rows(const ScreenHandle& h) {
    std::vector<std::string> rows;
    // An empty list still holds one empty item, so an empty first row is read as no rows at all.
    // Max is the index of the last row, which is why the loop includes it.
    if (h->DL->Items().front().empty()) return rows;
    for (int32_t r = 0; r <= h->DL->Max(); ++r) rows.push_back(h->DL->GetItem(r));
    return rows;
  }
  static void SetRows(const ScreenHandle& h, const std::vector<std::string>& rows, int32_t selected) {
    h->DL->Clear();
    for (const std::string& row : rows) h->DL->AddItem(row);
    // The selection is set last, when the rows it points at exist. Tests also pass -1 or a number
    // past the end on purpose.
    h->DL->SetValue(selected);
  }

  // Takes the word without quotes and by value, so the stage can rewrite this copy and the outcome
  // can return it.
  Outcome Word(std::string cmd, const ScreenHandle& screen) {
    bool repeat = false;
    const StageResult result = ExecSimpleCommand(cmd, screen, repeat);
    return {result, cmd};
  }

  // The stops share one latitude and differ in longitude, so their order along the road can be
  // read from that number. The route is not calculated here.
  void AddWaypoints(std::initializer_list<std::pair<const char*, double>> stops) {
    for (const auto& [name, lon] : stops) Route().AddWaypoint(*map->LocationAt(39.8, lon, 0), name);
  }
  std::vector<std::string> RouteNames() {
    std::vector<std::string> names;
    // Waypoints count from 1 while list rows count from 0: row r shows waypoint r + 1.
    for (int32_t i = 1; i <= Route().WaypointCount(); ++i) names.push_back(Route().WaypointName(i));
    return names;
  }

  ScreenHandle overlay;
  std::shared_ptr<dw::SimulatedMap> map;
  std::vector<std::string> exits;
};

TEST_F(MapWordsTest, ZoomStepsTheAltitudeThroughItsFourBandsInOrder) {
  auto recording = std::make_shared<AltitudeRecordingMap>();
  UseMap(recording);
  // The bands are over 1000, over 300, over 20 and the rest, with steps of 500, 100, 10 and 1,
  // tried from the top on the value as already changed. Zooming in can therefore fall into the
  // next band and step again: 1200 - 500 = 700, then 700 - 100 = 600; 310 - 100 = 210, then 210 -
  // 10 = 200; 25 - 10 = 15, then 14. From 1000 one step gives 900, still in its band. Zooming out
  // moves away from the lower bands, so one step applies: 1001 + 500 = 1501.
  const struct {
    const char* word;
    double from;
    double to;
  } cases[] = {
      {"zoom+", 1200, 600}, {"zoom+", 1100, 500}, {"zoom+", 1000, 900}, {"zoom+", 1001, 401},
      {"zoom+", 310, 200},  {"zoom+", 25, 14},    {"zoom+", 20, 19},    {"zoom+", 1, 0},
      {"zoom-", 20, 21},    {"zoom-", 300, 310},  {"zoom-", 1000, 1100}, {"zoom-", 1001, 1501},
      {"zoom-", 290, 300},  {"ZOOM-", 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.word) + " at " + std::to_string(c.from));
    recording->start = c.from;
    recording->written.clear();
    const Outcome out = Word(c.word, overlay);
    EXPECT_EQ(out.result, StageResult::Done);
    // Exactly one entry: the steps are added up first and the map is set once.
    EXPECT_THAT(recording->written, ElementsAre(c.to));
  }
}

TEST_F(MapWordsTest, TheSimulatedMapRefusesToZoomInPastItsLowestAltitude) {
  map->SetAltitude(5);
  Run("\"zoom+\"", overlay);
  EXPECT_EQ(map->Altitude(), 4);
  // From 1 the word asks for 0, which this map refuses. The altitude stays, and the failure gives
  // one error line and one line naming the word.
  map->SetAltitude(1);
  ClearLog();
  Run("\"zoom+\"", overlay);
  EXPECT_EQ(map->Altitude(), 1);
  EXPECT_THAT(LogStarting("ERROR: Exec: "), SizeIs(1));
  EXPECT_THAT(LogStarting("Command not executed: "), ElementsAre("Command not executed: zoom+"));
}

TEST_F(MapWordsTest, FontTurnsInItsRingAndNightModeSwitchesTheStyleFromAnyScreen) {
  auto recording = std::make_shared<AltitudeRecordingMap>();
  UseMap(recording);
  // The ring runs downwards from 4 to 0 and back to 4. Sizes outside it, here 7 and -1, are left
  // as they are.
  for (const auto& [from, to] : std::vector<std::pair<int32_t, int32_t>>{{0, 4}, {4, 3}, {3, 2}, {2, 1}, {1, 0}, {7, 7}, {-1, -1}}) {
    SCOPED_TRACE(from);
    recording->font = from;
    EXPECT_EQ(Word("font", overlay).result, StageResult::Done);
    EXPECT_EQ(recording->font, to);
  }

  UseMap(std::make_shared<dw::SimulatedMap>());
  const ScreenHandle elsewhere = AddScreen("audio_player.skin");
  // Style 5 turns to 0 and any other style tried here turns to 5, so leaving night mode does not
  // bring back a style such as 3.
  for (const auto& [from, to] : std::vector<std::pair<int32_t, int32_t>>{{0, 5}, {5, 0}, {3, 5}, {6, 5}}) {
    SCOPED_TRACE(from);
    map->SetMapStyle(from);
    EXPECT_EQ(Word("nightmode", elsewhere).result, StageResult::Done);
    EXPECT_EQ(map->MapStyle(), to);
  }
  // The loop above ended on style 5, so two more switches go to 0 and back to 5, this time through
  // the dispatcher.
  Run("\"nightmode\"", menu);
  Run("\"nightmode\"", menu);
  EXPECT_EQ(map->MapStyle(), 5);
  EXPECT_THAT(LogStarting("Command not executed"), IsEmpty());
}

TEST_F(MapWordsTest, OnAnotherScreenAWordIsLeftAndEndsAsNotExecuted) {
  const ScreenHandle viewMenu = AddScreen("mappoint_menu_view.skin");
  const ScreenHandle routeMenu = AddScreen("mappoint_menu_route.skin");
  const ScreenHandle player = AddScreen("audio_player.skin");
  for (const char* word : {"zoom+", "zoom-", "font", "view", "mode", "calculate", "clear", "options", "import",
                           "optimize", "movedown", "moveup", "remove", "search", "country", "street", "nearby",
                           "addfav", "delfav", "routing", "off", "posonroad"}) {
    SCOPED_TRACE(word);
    // The zoom word is tried on another of the map's own menus, to show that being on some map
    // screen is not enough; the other words are tried on a player screen.
    const Outcome out = Word(word, word == std::string("zoom+") ? viewMenu : player);
    EXPECT_EQ(out.result, StageResult::None);
    EXPECT_EQ(out.cmd, word);
  }
  // Both words exist on a map menu, just not on the one they are issued from here.
  EXPECT_EQ(Word("route", viewMenu).cmd, "route");
  EXPECT_EQ(Word("center", routeMenu).cmd, "center");
  EXPECT_TRUE(cs().CommandQueue.Empty());
  EXPECT_TRUE(cs().OSKTarget.empty());

  map->SetAltitude(50);
  ClearLog();
  // Through the dispatcher a word that no stage takes gets the line that it was not executed but
  // no error, which sets it apart from a word that was taken and failed.
  Run("\"zoom+\"", viewMenu);
  EXPECT_EQ(map->Altitude(), 50);
  EXPECT_THAT(LogStarting("Command not executed: "), ElementsAre("Command not executed: zoom+"));
  EXPECT_THAT(LogStarting("ERROR"), IsEmpty());
}

TEST_F(MapWordsTest, WordsThatOpenAScreenBecomeItsCommand) {
  const ScreenHandle routeMenu = AddScreen("mappoint_menu_route.skin");
  const ScreenHandle search = ListScreen("mappoint_gps_location.skin");
  // These words replace the command's text and return None, so the stages after this one carry out
  // the new command. The same word can differ by screen: "route" opens a menu from the overlay but
  // loads the route list from the route menu. The purpose tells the list or keyboard what its
  // answer is for.
  const struct {
    ScreenHandle screen;
    const char* word;
    const char* cmd;
    const char* purpose;
  } cases[] = {
      {overlay, "route", "menu;mappoint_menu_route.skin", ""},
      {overlay, "view", "menu;mappoint_menu_view.skin", ""},
      {overlay, "mode", "menu;mappoint_menu_pos.skin", ""},
      {routeMenu, "route", "load;mappoint_route_list.skin", ""},
      {routeMenu, "import", "load;mappoint_map_browser.skin", ""},
      {search, "country", "menu;list.skin", "mapcountry"},
      {search, "street", "menu;osk.skin", "mapstreet"},
      {search, "city", "menu;osk.skin", "mapcity"},
      {search, "postcode", "menu;osk.skin", "mapzip"},
      {search, "nearby", "menu;numosk.skin", "nearby"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    cs().OSKTarget.clear();
    // Shown again for each case, since the words issued from the overlay hide it.
    overlay->Window().Show();
    const Outcome out = Word(c.word, c.screen);
    EXPECT_EQ(out.result, StageResult::None);
    EXPECT_EQ(out.cmd, c.cmd);
    EXPECT_EQ(cs().OSKTarget, c.purpose);
    EXPECT_EQ(overlay->Window().Visible(), c.screen != overlay) << "the overlay hides for its menus";
  }

  // "nearby" waits for a fix; "addfav" for a chosen row with a value.
  Fix(false);
  cs().OSKTarget.clear();
  EXPECT_EQ(Word("nearby", search).cmd, "nearby");
  EXPECT_EQ(Word("addfav", search).cmd, "addfav");
  EXPECT_TRUE(cs().OSKTarget.empty());
  SetRows(search, {"Library"}, 0);
  const Outcome fav = Word("addfav", search);
  EXPECT_EQ(fav.result, StageResult::None);
  EXPECT_EQ(fav.cmd, "menu;osk.skin");
  EXPECT_EQ(cs().OSKTarget, "addfav");
}

TEST_F(MapWordsTest, TheRouteMenuOpensTheKeyboardAheadOfWhatWaits) {
  const ScreenHandle routeMenu = AddScreen("mappoint_menu_route.skin");
  for (const auto& [word, purpose] : std::vector<std::pair<const char*, const char*>>{
           {"options", "showplace"}, {"showlocation", "showplace"}, {"save", "saveroute"}}) {
    // Tried with waiting commands and with none, because the keyboard's command has to come first
    // in both cases while the waiting ones keep their order behind it.
    for (size_t waiting : {2u, 0u}) {
      SCOPED_TRACE(std::string(word) + " with " + std::to_string(waiting) + " waiting");
      cs().CommandQueue.Clear();
      for (size_t i = 0; i < waiting; ++i) cs().CommandQueue.Add("\"next" + std::to_string(i) + "\"");
      const Outcome out = Word(word, routeMenu);
      // Unlike the words that become a command, these leave their text alone and put the new
      // command into the queue, to be run when the exit path drains it.
      EXPECT_EQ(out.result, StageResult::ExitPath);
      EXPECT_EQ(out.cmd, word);
      EXPECT_EQ(cs().OSKTarget, purpose);
      ASSERT_EQ(cs().CommandQueue.Count(), waiting + 1);
      EXPECT_EQ(cs().CommandQueue.Item(0), "\"menu;osk.skin\"");
      if (waiting) {
        EXPECT_EQ(cs().CommandQueue.Item(1), "\"next0\"");
      }
    }
  }
}

TEST_F(MapWordsTest, CalculateGuidesAlongTheRouteAndClearDropsIt) {
  const ScreenHandle routeMenu = AddScreen("mappoint_menu_route.skin");
  AddWaypoints({{"Home", -89.65}, {"Work", -89.60}});
  // Calculating also starts guidance, and clearing ends it along with the route, so the flag does
  // not stay on for a route that is gone.
  EXPECT_EQ(Word("calculate", routeMenu).result, StageResult::ExitPath);
  EXPECT_TRUE(Form().Routing);
  EXPECT_GT(Route().DirectionCount(), 0);
  EXPECT_EQ(Word("clear", routeMenu).result, StageResult::ExitPath);
  EXPECT_FALSE(Form().Routing);
  EXPECT_EQ(Route().WaypointCount(), 0);
}

TEST_F(MapWordsTest, TheMenusFlipTheirFlags) {
  const ScreenHandle viewMenu = AddScreen("mappoint_menu_view.skin");
  const ScreenHandle posMenu = AddScreen("mappoint_menu_pos.skin");
  bool& autozoom = app().shell.mapautozoom;
  // Each case names the words to issue in turn and how to read the flag. "posonroad" and
  // "autozoom" flip the same setting, so one followed by the other cancels out and the setting
  // ends where it began.
  const struct {
    ScreenHandle screen;
    std::vector<const char*> words;
    std::function<int()> read;
    bool flips;
  } cases[] = {
      {posMenu, {"posonroad"}, [&] { return int{autozoom}; }, true},
      {posMenu, {"autozoom"}, [&] { return int{autozoom}; }, true},
      {posMenu, {"posonroad", "posonroad"}, [&] { return int{autozoom}; }, false},
      {posMenu, {"posonroad", "autozoom"}, [&] { return int{autozoom}; }, false},
      {posMenu, {"routing"}, [] { return int{Form().Routing}; }, true},
      {viewMenu, {"center"}, [] { return int{Form().AutoCenter}; }, true},
      {viewMenu, {"routeinfo"}, [&] { return int{Route().DirectionsInfo()}; }, true},
      {viewMenu, {"routelist"}, [&] { return int{map->DirectionsVisible()}; }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words.front());
    // Read afresh for each case, because the cases before it have left the shared flags changed.
    const int before = c.read();
    for (const char* word : c.words) EXPECT_EQ(Word(word, c.screen).result, StageResult::ExitPath);
    EXPECT_EQ(c.read() != before, c.flips);
  }
  // These two set the value and do not flip it, so they are checked against fixed numbers.
  EXPECT_EQ(Word("off", posMenu).result, StageResult::ExitPath);
  EXPECT_EQ(Form().ShowPos, 0);
  EXPECT_EQ(Word("pos", posMenu).result, StageResult::ExitPath);
  EXPECT_EQ(Form().ShowPos, 1);
  // Routing only flips: nothing is calculated or cleared.
  EXPECT_EQ(Route().DirectionCount(), 0);
}

TEST_F(MapWordsTest, TheRouteListMovesAndRemovesWaypointsWithItsRows) {
  AddWaypoints({{"A", -89.65}, {"B", -89.64}, {"C", -89.63}, {"D", -89.62}, {"E", -89.61}});
  const ScreenHandle list = ListScreen("mappoint_route_list.skin");
  Opened(list);
  ASSERT_THAT(Rows(list), ElementsAre("A", "B", "C", "D", "E"));

  // Row 2 is C, the third waypoint. Moving it down swaps it with D in the list and in the route,
  // and the selection follows to row 3, so a second word acts on the same stop.
  list->DL->SetValue(2);
  EXPECT_EQ(Word("movedown", list).result, StageResult::Done);
  EXPECT_THAT(Rows(list), ElementsAre("A", "B", "D", "C", "E"));
  EXPECT_EQ(list->DL->Value(), 3);
  EXPECT_THAT(RouteNames(), ElementsAre("A", "B", "D", "C", "E"));
  // The selection is row 3, and the waypoint behind it is number 3 + 1 = 4.
  EXPECT_EQ(Route().WaypointName(4), "C");

  EXPECT_EQ(Word("moveup", list).result, StageResult::Done);
  EXPECT_THAT(Rows(list), ElementsAre("A", "B", "C", "D", "E"));
  EXPECT_THAT(RouteNames(), ElementsAre("A", "B", "C", "D", "E"));
  EXPECT_EQ(list->DL->Value(), 2);

  // At the ends nothing moves, and the word is done all the same.
  for (const auto& [word, row] : std::vector<std::pair<const char*, int32_t>>{{"movedown", 4}, {"moveup", 0}}) {
    SCOPED_TRACE(word);
    list->DL->SetValue(row);
    EXPECT_EQ(Word(word, list).result, StageResult::Done);
    EXPECT_THAT(Rows(list), ElementsAre("A", "B", "C", "D", "E"));
    EXPECT_THAT(RouteNames(), ElementsAre("A", "B", "C", "D", "E"));
    EXPECT_EQ(list->DL->Value(), row);
  }

  // The selection stays at 2, where D has moved up from row 3, and the list and the route lose the
  // same stop.
  list->DL->SetValue(2);
  EXPECT_EQ(Word("remove", list).result, StageResult::Done);
  EXPECT_THAT(Rows(list), ElementsAre("A", "B", "D", "E"));
  EXPECT_THAT(RouteNames(), ElementsAre("A", "B", "D", "E"));
  EXPECT_EQ(list->DL->Value(), 2);
}

TEST_F(MapWordsTest, OptimizeShowsTheRouteInItsNewOrderCalculated) {
  // By longitude the stops between the ends belong in the order -89.60, -89.50, -89.40. The first
  // and the last keep their places, and the list is filled again from the reordered route.
  AddWaypoints({{"Start", -89.70}, {"Far", -89.40}, {"Near", -89.60}, {"Middle", -89.50}, {"End", -89.30}});
  const ScreenHandle list = ListScreen("mappoint_route_list.skin");
  Opened(list);
  EXPECT_EQ(Word("optimize", list).result, StageResult::Done);
  EXPECT_THAT(Rows(list), ElementsAre("Start", "Near", "Middle", "Far", "End"));
  EXPECT_THAT(RouteNames(), ElementsAre("Start", "Near", "Middle", "Far", "End"));
  EXPECT_GT(Route().DirectionCount(), 0);
}

TEST_F(MapWordsTest, SearchListsThePlacesFoundAndSelectAddsTheChosenOne) {
  const ScreenHandle search = ListScreen("mappoint_gps_location.skin");
  SetRows(search, {"an older row"}, 0);
  // Three of the four places lie in this city. Farm lies in Riverton and must not be listed, and
  // the older row is replaced.
  Form().City = "Springfield";
  EXPECT_EQ(Word("search", search).result, StageResult::Done);
  EXPECT_THAT(Rows(search), ElementsAre("City Hall", "Library", "Station"));
  EXPECT_EQ(search->DL->Value(), 0);
  ASSERT_NE(Form().TMPLOC, nullptr);
  // After a search the form's location is the last place found, so it cannot stand for the row
  // that is selected; selecting has to go by the row.
  EXPECT_EQ(Form().TMPLOC->Name(), "Station");

  // The word becomes a quoted command and asks for a restart, so the dispatcher runs it from the
  // beginning as "addtoroute".
  const Outcome select = Word("select+", search);
  EXPECT_EQ(select.result, StageResult::Restart);
  EXPECT_EQ(select.cmd, "\"addtoroute\"");
  // Row 1 is the second place found.
  search->DL->SetValue(1);
  // Through the dispatcher the restart is followed to its end, which is why the exit path records
  // "addtoroute" and not "select".
  Run("\"select\"", search);
  EXPECT_THAT(RouteNames(), ElementsAre("Library"));
  EXPECT_THAT(exits, ElementsAre("addtoroute"));

  // A search that finds nothing empties the list and still counts as executed.
  Form().City = "Nowhere";
  Word("search", search);
  EXPECT_THAT(Rows(search), IsEmpty());
  EXPECT_THAT(LogStarting("Command not executed"), IsEmpty());
}

// The nearby list shows every place found under the car's own row, so row r
// is the r-th place: the waypoint is the place the row shows.
TEST_F(MapWordsTest, AfterANearbySearchSelectAddsTheCarOrThePlaceOnTheRow) {
  const ScreenHandle search = ListScreen("mappoint_gps_location.skin");
  // The purpose handler is called directly with the number as typed, as though the keyboard had
  // been answered. The car's own row comes first and shifts the places by one.
  ASSERT_TRUE(HandleMapPurpose("nearby", std::string("50"), nullptr, search.Get()));
  ASSERT_THAT(Rows(search), ElementsAre("G.P.S. Position", "City Hall", "Library", "Station", "Farm"));

  search->DL->SetValue(0);
  Run("\"select\"", search);
  ASSERT_EQ(Route().WaypointCount(), 1);
  EXPECT_EQ(Route().WaypointName(1), "G.P.S. Position");
  const auto& car = dynamic_cast<const SimulatedLocation&>(*Route().WaypointLocation(1));
  // Row 0 takes the position from the GPS state, the coordinates that Fix set, and not from the
  // search results.
  EXPECT_DOUBLE_EQ(car.At.lat, 39.8);
  EXPECT_DOUBLE_EQ(car.At.lon, -89.65);

  // Row 2 is the second place found, because row 0 belongs to the car. Without that shift Station
  // would be added.
  search->DL->SetValue(2);
  Run("\"select\"", search);
  EXPECT_THAT(RouteNames(), ElementsAre("G.P.S. Position", "Library"));
  EXPECT_EQ(Form().TMPLOC->Name(), "Library");

  // A row past the places found adds nothing and says so.
  Form().Results.clear();
  ClearLog();
  // The results were cleared but the list still shows its rows, so the selected row has no place
  // behind it and the word has to fail without touching the route.
  Run("\"select\"", search);
  EXPECT_THAT(RouteNames(), SizeIs(2));
  EXPECT_THAT(LogStarting("ERROR: Exec: "), SizeIs(1));
  EXPECT_THAT(LogStarting("Command not executed: "), SizeIs(1));
}

TEST_F(MapWordsTest, TheCountryListShowsTheRegionsCountriesAndTheChoiceIsKept) {
  // Set before UseMap, because the region is read when the load makes the new map.
  app().shell.mappointmap = 2;
  UseMap(std::make_shared<dw::SimulatedMap>());
  ASSERT_EQ(map->Region(), 2);
  const ScreenHandle search = ListScreen("mappoint_gps_location.skin");
  // Besides opening the list the word leaves "mapcountry" as the purpose, and the filling of the
  // list below depends on it.
  EXPECT_EQ(Word("country", search).cmd, "menu;list.skin");

  // "country" opens the list as a menu: it is filled as it is shown.
  const ScreenHandle list = ListScreen("list.skin");
  SetRows(list, {"a row of the skin"}, 0);
  list->ShowForm(nullptr, true);
  const std::vector<std::string> rows = Rows(list);
  ASSERT_THAT(rows, SizeIs(16));
  EXPECT_EQ(rows.front(), "Austria");
  EXPECT_EQ(rows[10], "Norway (Olso area)");

  // List row 10 is row 11 of the country table, which counts from 1. Choosing it keeps both the
  // name and the code.
  list->DL->SetValue(10);
  Run("\"select\"", list);
  EXPECT_EQ(Form().Country, "Norway (Olso area)");
  EXPECT_EQ(Form().CountryCode, 177);

  // The same screen opened for anything else keeps its rows.
  cs().OSKTarget = "preset";
  // With another purpose set, showing the same screen may not replace its rows by countries.
  SetRows(list, {"a row of the skin"}, 0);
  list->ShowForm(nullptr, true);
  EXPECT_THAT(Rows(list), ElementsAre("a row of the skin"));
}

TEST_F(MapWordsTest, BeforeAMapIsOpenTheCountriesAreThoseOfTheRegionANewMapIsMadeFor) {
  // The control remains but has no open map, so the region cannot be asked of a map and has to
  // come from the setting.
  UnloadMapScreen();
  ASSERT_EQ(map->Active(), nullptr);
  for (const auto& [region, first, count] : {std::tuple{1, "Canada", 2u}, std::tuple{2, "Austria", 16u}}) {
    SCOPED_TRACE(region);
    app().shell.mappointmap = region;
    // Set by hand to what the "country" word would leave, since here the list is shown without
    // that word.
    cs().OSKTarget = "mapcountry";
    const ScreenHandle list = ListScreen("list.skin");
    list->ShowForm(nullptr, true);
    const std::vector<std::string> rows = Rows(list);
    ASSERT_THAT(rows, SizeIs(count));
    EXPECT_EQ(rows.front(), first);
    // The last row is chosen because a list filled for one region and read back for the other
    // would be most likely to differ there.
    list->DL->SetValue(static_cast<int32_t>(count) - 1);
    Run("\"select\"", list);
    EXPECT_EQ(Form().Country, rows.back()) << "the row chosen is the one shown";
  }
}

TEST_F(MapWordsTest, TheMapBrowserOpensASavedMapFileAndRefusesNamesFromOutsideItsFolder) {
  AddWaypoints({{"Home", -89.65}, {"Work", -89.60}});
  ASSERT_TRUE(HandleMapPurpose("saveroute", std::string("trip"), nullptr, nullptr));
  // The route is emptied after the save, so the waypoints found at the end must come from the
  // file. Guidance and the shown position are then switched on, to make it visible that opening a
  // map resets them.
  Route().Clear();
  Form().Routing = true;
  Form().ShowPos = 1;
  const ScreenHandle browser = ListScreen("mappoint_map_browser.skin");
  browser->DL->FileTypes = ".ptm";
  Opened(browser);
  const std::vector<std::string> rows = Rows(browser);
  // The folder's rows show the file's name with a capital.
  const auto trip = std::find_if(rows.begin(), rows.end(), [](const std::string& r) { return text::ToLower(r) == "trip.ptm"; });
  ASSERT_NE(trip, rows.end()) << testing::PrintToString(rows);

  // A name with a slash, a backslash or a step to the parent folder is refused with one warning,
  // and guidance and the empty route stay as they were. The backslash is refused although it does
  // not separate folders on this platform.
  for (const char* name : {"../x", "sub/trip.ptm", "sub\\trip.ptm", ".."}) {
    SCOPED_TRACE(name);
    ClearLog();
    SetRows(browser, {name}, 0);
    EXPECT_EQ(Word("select", browser).result, StageResult::ExitPath);
    EXPECT_THAT(Log(), ElementsAre(StartsWith("WARNING! Map browser: ")));
    EXPECT_TRUE(Form().Routing);
    EXPECT_EQ(Route().WaypointCount(), 0);
  }
  // An empty row only closes the browser.
  SetRows(browser, {}, 0);
  EXPECT_EQ(Word("select", browser).result, StageResult::ExitPath);
  EXPECT_TRUE(Form().Routing);

  // Filled again from the folder, because the loop above replaced the rows; the index found
  // earlier then points at the saved file again.
  Opened(browser);
  browser->DL->SetValue(static_cast<int32_t>(trip - rows.begin()));
  EXPECT_EQ(Word("select", browser).result, StageResult::ExitPath);
  EXPECT_THAT(RouteNames(), ElementsAre("Home", "Work"));
  EXPECT_FALSE(Form().Routing);
  EXPECT_EQ(Form().ShowPos, 0);
}

TEST_F(MapWordsTest, FavouritesJoinTheRouteAndAreDeletedByTheirRow) {
  // A line holds the name, latitude and longitude, with decimal commas. The line "junk" gives no
  // row, so row 1 is the third line of the file, and rows and lines cannot be matched by number.
  dir.Write("favorites.ini", "Home||39,8||-89,65\r\njunk\r\nWork||39,81||-89,6\r\n");
  const ScreenHandle favourites = ListScreen("favorites.skin");
  LoadFavorites();
  ASSERT_THAT(Rows(favourites), ElementsAre("Home", "Work"));

  favourites->DL->SetValue(1);
  EXPECT_EQ(Word("select", favourites).result, StageResult::ExitPath);
  EXPECT_THAT(RouteNames(), ElementsAre("Work"));
  const auto& work = dynamic_cast<const SimulatedLocation&>(*Route().WaypointLocation(1));
  // The text 39,81 has to be read as 39.81 whatever decimal sign the system uses.
  EXPECT_DOUBLE_EQ(work.At.lat, 39.81);

  // Deleting row 1 takes out the Work line and leaves "junk" in the file, since just the chosen
  // favourite's line is removed. The selection falls back to row 0, the last one remaining.
  EXPECT_EQ(Word("delfav", favourites).result, StageResult::Done);
  EXPECT_THAT(Rows(favourites), ElementsAre("Home"));
  EXPECT_EQ(favourites->DL->Value(), 0);
  EXPECT_EQ(dir.Read("favorites.ini"), "Home||39,8||-89,65\r\njunk\r\n");

  EXPECT_EQ(Word("delfav", favourites).result, StageResult::Done);
  EXPECT_THAT(Rows(favourites), IsEmpty());
  EXPECT_EQ(dir.Read("favorites.ini"), "junk\r\n");
  // Nothing left to delete: the word is left.
  EXPECT_EQ(Word("delfav", favourites).result, StageResult::None);
}

TEST_F(MapWordsTest, WithoutAMapEachMapWordFailsOnceAndIsNotExecuted) {
  const ScreenHandle routeMenu = AddScreen("mappoint_menu_route.skin");
  const ScreenHandle viewMenu = AddScreen("mappoint_menu_view.skin");
  const ScreenHandle routeList = ListScreen("mappoint_route_list.skin");
  const ScreenHandle search = ListScreen("mappoint_gps_location.skin");
  const ScreenHandle browser = ListScreen("mappoint_map_browser.skin");
  const ScreenHandle favourites = ListScreen("favorites.skin");
  // Each case has the rows and selection the word needs to get as far as its map call. "moveup"
  // selects row 1, because from row 0 there is nothing to move and the map would not be asked.
  const struct {
    ScreenHandle screen;
    const char* word;
    std::vector<std::string> rows;
    int32_t selected;
  } cases[] = {
      {overlay, "zoom+", {}, 0},          {overlay, "zoom-", {}, 0},
      {overlay, "font", {}, 0},           {routeMenu, "calculate", {}, 0},
      {routeMenu, "clear", {}, 0},        {viewMenu, "routeinfo", {}, 0},
      {viewMenu, "routelist", {}, 0},     {routeList, "optimize", {"A", "B"}, 0},
      {routeList, "movedown", {"A", "B"}, 0}, {routeList, "moveup", {"A", "B"}, 1},
      {routeList, "remove", {"A", "B"}, 0}, {search, "search", {"A"}, 0},
      {search, "addtoroute", {"A"}, 0},   {search, "select", {"G.P.S. Position"}, 0},
      {browser, "select", {"trip.ptm"}, 0}, {favourites, "select", {"Home"}, 0},
      {menu, "nightmode", {}, 0},
  };
  // Two ways of having no map: the form has no control at all, or the control is there but its map
  // is closed. The words must answer both alike.
  for (bool control : {false, true}) {
    Form().Map = control ? map : nullptr;
    if (control) map->CloseMap();
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.word) + " on " + c.screen->Tag + (control ? " with no open map" : " with no control"));
      SetRows(c.screen, c.rows, c.selected);
      ClearLog();
      Run("\"" + std::string(c.word) + "\"", c.screen);
      // One error line per word, also for "select" on the search screen, which restarts as another
      // command and could otherwise report twice.
      EXPECT_THAT(LogStarting("ERROR: Exec: "), SizeIs(1));
      // "select" on the map browser and the favourites ends at once: its
      // later handlers would play the row as a file.
      const bool ends = c.word == std::string("select") && c.screen != search;
      EXPECT_THAT(LogStarting("Command not executed: "), SizeIs(ends ? 0 : 1));
    }
  }
  EXPECT_THAT(exits, IsEmpty());
  // What a word changed before its map call stays changed.
  SetRows(routeList, {"A", "B"}, 0);
  // The list swaps its rows before it asks the map, so the rows stay swapped although the word
  // fails.
  Run("\"movedown\"", routeList);
  EXPECT_THAT(Rows(routeList), ElementsAre("B", "A"));
}

// A map word issued before the map screen was ever shown makes the map
// form and its control, as the screen's first showing does, without
// showing the map over the screen the word came from.
TEST_F(MapWordsTest, AWordBeforeTheMapScreenWasShownMakesTheMapFormHidden) {
  UnloadMapScreen();
  Form().Map = nullptr;
  // With the old control dropped, the load has to make one itself, and this setting names the kind
  // to make.
  app().shell.mapcontrol = "simulated";
  const ScreenHandle favourites = ListScreen("favorites.skin");
  ClearLog();
  // Issued from the favourites screen, the word loads the form and opens a map, yet the map may
  // not appear over that screen.
  Run("\"nightmode\"", favourites);
  EXPECT_TRUE(Form().Loaded);
  ASSERT_NE(Form().Map, nullptr);
  EXPECT_NE(Form().Map->Active(), nullptr);
  EXPECT_FALSE(Form().Shown);
  EXPECT_THAT(LogStarting("ERROR: Exec: "), IsEmpty());
  EXPECT_THAT(LogStarting("Command not executed: "), IsEmpty());
}

TEST_F(MapWordsTest, ListWordsOnOddListsNeitherCrashNorReachPastTheRoute) {
  AddWaypoints({{"A", -89.65}, {"B", -89.64}, {"C", -89.63}, {"D", -89.62}, {"E", -89.61}});
  const ScreenHandle routeList = ListScreen("mappoint_route_list.skin");
  const ScreenHandle favourites = ListScreen("favorites.skin");
  const ScreenHandle search = ListScreen("mappoint_gps_location.skin");
  std::vector<std::string> many;
  for (int i = 0; i < 10000; ++i) many.push_back("row " + std::to_string(i));
  // Selections before the first row and past the last, an empty list, and lists with far more rows
  // than the route has waypoints: a row number here says nothing about whether a waypoint exists
  // behind it.
  const struct {
    const char* name;
    std::vector<std::string> rows;
    int32_t selected;
  } lists[] = {{"empty", {}, 0}, {"nothing chosen", {"A", "B"}, -1}, {"chosen past the end", {"A", "B"}, 50},
               {"10,000 rows, the last", many, 9999}, {"10,000 rows, the middle", many, 5000}};
  for (const auto& l : lists) {
    for (const auto& [screen, word] : std::vector<std::pair<ScreenHandle, const char*>>{
             {routeList, "movedown"}, {routeList, "moveup"}, {routeList, "remove"}, {favourites, "delfav"},
             {favourites, "select"}, {search, "addtoroute"}, {search, "addfav"}}) {
      SCOPED_TRACE(std::string(l.name) + ": " + word);
      SetRows(screen, l.rows, l.selected);
      Run("\"" + std::string(word) + "\"", screen);
      // Whatever the word did, the selection has to end within the rows, since the next word uses
      // it as an index.
      EXPECT_LE(screen->DL->Value(), screen->DL->Max());
      EXPECT_GE(screen->DL->Value(), 0);
      // The route began with five stops, so none of these words may have added one from a row that
      // has no place or favourite behind it.
      EXPECT_LE(Route().WaypointCount(), 5);
    }
  }
  // Rows beyond the route may not remove stops, so the route is not emptied by the long lists.
  EXPECT_GE(Route().WaypointCount(), 1);
}

}  // namespace
}  // namespace dw::test
