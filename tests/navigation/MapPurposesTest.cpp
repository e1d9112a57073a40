// "enter" for the map screens' purposes, driven as the keyboard sends it:
// the purpose in OSKTarget, the keyboard over the place search in the
// screen history, a simulated map installed in the map form.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "command/CommandFixture.h"
#include "command/HandlerStages.h"
#include "platform/forms/TextBox.h"
#include "support/SimulatedMap.h"
#include "touchlist/TouchList.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Sends "enter" with each map purpose and checks the map form, the result list, the calls the
// simulated map recorded and the files written. SetUp builds the state a user would reach: the
// place search with its list, the keyboard opened over it, an open map and a valid GPS fix. Enter
// sets the purpose and the typed text and runs the command's own stage directly; only the last
// test goes through the dispatcher. Places found by one purpose stay in the form's Results and
// TMPLOC, where a later one such as addfav picks them up, so the order of calls within a test
// matters.
class MapPurposesTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    search = AddScreen("mappoint_gps_location.skin");
    keyboard = AddScreen("osk.skin");
    // The search screen lies under the keyboard in the history. The command comes from the
    // keyboard, yet nearby and addfav work on the list of the screen below it.
    cs().History.Push("mappoint_gps_location.skin", "load;mappoint_gps_location.skin");
    cs().History.Push("osk.skin", "menu;osk.skin");
    dl = &search->Window().Add<TouchList>("DL");
    search->DL = dl;
    map = std::make_shared<SimulatedMap>();
    Form().Map = map;
    Fix(true);
  }

  MapForm& Form() { return app().navigation.frmMPT; }
  // The coordinates are set even for an invalid fix, so tests without a fix show that GPSValid
  // decides and not an empty position.
  void Fix(bool valid) {
    GpsState& gps = app().navigation.gps;
    gps.GPSValid = valid;
    gps.GPSLat = 47.6;
    gps.GPSLon = -122.3;
  }

  // Runs the purpose from the keyboard unless another screen is given. A keyboard whose boxes were
  // removed is allowed: the typed text is then dropped. If the stage does not take the word, the
  // expectation fails and None is returned, so the test goes on instead of reading an empty
  // optional.
  StageResult Enter(const std::string& target, const std::string& typed, ScreenHandle from = {}) {
    ScreenHandle screen = from ? from : keyboard;
    cs().OSKTarget = target;
    if (!screen->txt.empty()) screen->txt[0]->SetText(typed);
    std::string cmd = "enter";
    bool repeat = false;
    const std::optional<StageResult> r = ExecOwnWord(cmd, screen, repeat);
    EXPECT_TRUE(r.has_value());
    return r.value_or(StageResult::None);
  }

  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    // Max() is the index of the last row, not the number of rows, so the loop includes it.
    for (int32_t r = 0; r <= dl->Max(); ++r) rows.push_back(dl->GetItem(r));
    return rows;
  }
  // Rows as the address search lists its results: item 1 in row 0.
  void ListResults(std::initializer_list<std::shared_ptr<SimulatedPlace>> places) {
    // Results and rows are filled in step without a G.P.S. row. After nearby that row comes first,
    // so there item 1 stands in row 1.
    Form().Results.assign(places.begin(), places.end());
    dl->Clear();
    for (const auto& p : places) dl->AddItem(p->name);
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(dir / name); }

  ScreenHandle search;
  ScreenHandle keyboard;
  TouchList* dl = nullptr;
  // The fixture's own share keeps the simulated map alive while a test takes it out of the form.
  std::shared_ptr<SimulatedMap> map;
};

TEST_F(MapPurposesTest, TheAddressFieldsGetTheTypedTextWithoutTheBlanksAround) {
  struct Case {
    const char* target;
    std::string MapForm::*field;
  };
  for (const Case& c : {Case{"mapzip", &MapForm::Zip}, Case{"mapstreet", &MapForm::Street},
                        Case{"mapcity", &MapForm::City}}) {
    SCOPED_TRACE(c.target);
    EXPECT_EQ(Enter(c.target, "  Paris "), StageResult::ExitPath);
    EXPECT_EQ(Form().*c.field, "Paris");
    // Only blanks at the ends go; the two between the words stay.
    Enter(c.target, "Saint  Malo");
    EXPECT_EQ(Form().*c.field, "Saint  Malo");
  }
  EXPECT_EQ(cs().OSKTarget, "mapcity") << "enter keeps the purpose";
  EXPECT_THAT(map->calls, IsEmpty());
}

TEST_F(MapPurposesTest, TheCountryIsTheRowChosenOnTheListScreen) {
  ScreenHandle list = AddScreen("list.skin");
  // The list screen takes the keyboard's place on top of the history, as the country is chosen
  // from a list and not typed.
  cs().History.Pop();
  cs().History.Push("list.skin", "menu;list.skin");
  TouchList& rows = list->Window().Add<TouchList>("DL");
  list->DL = &rows;
  for (const char* row : {"Austria", "Belgium", "France"}) rows.AddItem(row);
  // Rows count from 0 and countries from 1, so row 2 asks for country 3, first its name and then
  // its code.
  rows.SetValue(2);
  std::vector<std::string> asked;
  Form().CountryName = [&](int32_t n, bool nameCode) {
    asked.push_back(std::to_string(n) + (nameCode ? " code" : " name"));
    return nameCode ? std::string("33") : std::string("France");
  };
  EXPECT_EQ(Enter("mapcountry", "", list), StageResult::ExitPath);
  EXPECT_THAT(asked, ElementsAre("3 name", "3 code"));
  EXPECT_EQ(Form().Country, "France");
  EXPECT_EQ(Form().CountryCode, 33);

  // Until the map screen installs its country table every country reads "".
  Form().CountryName = nullptr;
  Enter("mapcountry", "", list);
  EXPECT_EQ(Form().Country, "");
  EXPECT_EQ(Form().CountryCode, 0);

  // A code past 32 bits keeps the code there was.
  Form().CountryCode = 7;
  // "1e12" does not fit in 32 bits. The name is still taken over; only the code is left alone.
  Form().CountryName = [](int32_t, bool nameCode) { return nameCode ? std::string("1e12") : std::string("X"); };
  Enter("mapcountry", "", list);
  EXPECT_EQ(Form().Country, "X");
  EXPECT_EQ(Form().CountryCode, 7);
}

TEST_F(MapPurposesTest, NearbyListsThePlacesAroundTheGpsPositionAndRestoresTheView) {
  map->AddPlace(47.61, -122.31, "Cafe", "1 Main St, Springfield");
  map->AddPlace(47.63, -122.27, "Lake");
  map->AddPlace(60.0, -100.0, "Far away");
  keyboard->Window().Show();
  std::optional<std::string> shownDuringSearch;
  int framesBefore = 0;
  int framesDuringSearch = 0;
  map->duringSearch = [&] {
    // Only the first search is recorded, since nearby searches twice. The view is moved each time,
    // so the checks at the end hold only if it is put back after the last search.
    if (!shownDuringSearch) {
      shownDuringSearch = keyboard->txt[0]->Text();
      framesDuringSearch = platform.Display().FramesPresented();
    }
    map->MoveView(3);  // a search may move the view
  };
  dl->AddItem("older row");
  // Taken after the setup, so that only frames presented during the command count.
  framesBefore = platform.Display().FramesPresented();

  EXPECT_EQ(Enter("nearby", "5"), StageResult::ExitPath);

  EXPECT_THAT(Rows(), ElementsAre("G.P.S. Position", "Cafe", "Lake"));
  EXPECT_EQ(shownDuringSearch, "Searching ...");
  EXPECT_GT(framesDuringSearch, framesBefore) << "the box is repainted before the search holds the program";
  // The list has three rows but Results only two places: the G.P.S. row is not a found place.
  ASSERT_EQ(Form().Results.size(), 2u);
  EXPECT_EQ(Form().TMPLOC->Name(), "Lake");
  // The order matters: a search around the fix with the typed distance, one around 0 0 that finds
  // nothing here, and only then the view is put back over the fix at altitude 800.
  EXPECT_THAT(map->calls, ElementsAre("location 47.6 -122.3 at 0", "nearby 47.6 -122.3 within 5", "location 0 0 at 0",
                                      "nearby 0 0 within 1", "location 47.6 -122.3 at 800", "go to 47.6 -122.3"));
  EXPECT_EQ(map->Altitude(), 800);
  EXPECT_EQ(map->Centre().lat, 47.6);
  EXPECT_EQ(map->Centre().lon, -122.3);
}

TEST_F(MapPurposesTest, NearbyThatCannotSearchOrFindsNothingShowsTheGpsRowAlone) {
  map->AddPlace(47.61, -122.31, "Cafe");
  struct Case {
    const char* name;
    const char* typed;
    bool fix;
    bool mapOpen;
    bool control;
  };
  // The cafe is 0.01 degrees of latitude from the fix, more than a kilometre, so 0.001 does not
  // reach it. The next two texts give no usable distance; the last three cases lack something the
  // search needs.
  for (const Case& c : {Case{"nothing that near", "0.001", true, true, true}, Case{"no number", "abc", true, true, true},
                        Case{"past any distance", "1e999", true, true, true},
                        Case{"no fix", "5", false, true, true}, Case{"no open map", "5", true, false, true},
                        Case{"no map control", "5", true, true, false}}) {
    SCOPED_TRACE(c.name);
    Fix(c.fix);
    map->SetOpen(c.mapOpen);
    Form().Map = c.control ? map : nullptr;
    map->calls.clear();
    // Leaves a row and a result behind, so each case also shows that old results are cleared even
    // if no search can run.
    ListResults({map->AddPlace(1, 1, "From an older search")});
    EXPECT_EQ(Enter("nearby", c.typed), StageResult::ExitPath);
    EXPECT_THAT(Rows(), ElementsAre("G.P.S. Position"));
    EXPECT_THAT(Form().Results, IsEmpty());
    // True for the first three cases: a search that finds nothing, or a bad distance, still ends
    // with the map back at the fix.
    const bool movesBack = c.fix && c.mapOpen && c.control;
    EXPECT_EQ(std::count(map->calls.begin(), map->calls.end(), "go to 47.6 -122.3"), movesBack ? 1 : 0)
        << "the map only moves back to a known fix";
    // Takes the older place out again, so that the next case starts with the cafe alone.
    map->places.pop_back();
  }
}

TEST_F(MapPurposesTest, SaveRouteWritesTheMapAndItsPictureIntoTheMapsFolder) {
  ASSERT_FALSE(Exists("Maps"));
  EXPECT_EQ(Enter("saveroute", "trip"), StageResult::ExitPath);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "Maps"));
  EXPECT_THAT(dir.Read("Maps/trip.ptm.bmp"), StartsWith("BM"));
  EXPECT_THAT(dir.Read("Maps/trip.ptm"), StartsWith("dashwright-map 1\n"));
  // The picture is saved before the map. Both names come from the typed one: "trip" gives trip.ptm
  // and trip.ptm.bmp.
  EXPECT_THAT(map->calls, ElementsAre("save picture " + (dir / "Maps/trip.ptm.bmp"), "save map " + (dir / "Maps/trip.ptm")));

  // A folder named in another case is the same folder.
  std::filesystem::rename(dir / "Maps", dir / "maps");
  Enter("saveroute", "home run");
  EXPECT_TRUE(Exists("maps/home run.ptm"));
  EXPECT_TRUE(Exists("maps/home run.ptm.bmp"));
  // Saving went into the existing lower-case folder and did not create a second one beside it.
  EXPECT_FALSE(Exists("Maps"));
  EXPECT_THAT(LogStarting(""), IsEmpty());
}

TEST_F(MapPurposesTest, SaveRouteRefusesNamesThatWouldLeaveTheMapsFolder) {
  // Both kinds of slash are refused, and so is ".." anywhere in the name, even inside "a..b", as
  // well as an empty name.
  for (const char* name : {"../x", "d/x", "d\\x", "..", "a..b", ""}) {
    SCOPED_TRACE(name);
    ClearLog();
    EXPECT_EQ(Enter("saveroute", name), StageResult::ExitPath);
    const std::vector<std::string> log = Log();
    // The log is cleared for each name, so this means exactly one warning per refused name.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_THAT(log[0], StartsWith("WARNING! saveroute: "));
  }
  // The name is judged before the map is asked to save anything.
  EXPECT_THAT(map->calls, IsEmpty());
  EXPECT_FALSE(Exists("x"));
  EXPECT_FALSE(Exists("Maps/d"));
}

TEST_F(MapPurposesTest, SaveRouteThatCannotWriteSaysSo) {
  // A file where the folder should be, then a folder where the map should be.
  dir.Write("Maps", "not a folder");
  Enter("saveroute", "trip");
  // Without a usable folder the map is not asked to save at all.
  EXPECT_THAT(map->calls, IsEmpty());
  EXPECT_EQ(dir.Read("Maps"), "not a folder");
  std::filesystem::remove(dir / "Maps");
  // A folder already has the map's name, so this time the Maps folder is fine and writing the map
  // itself fails, with the same message.
  std::filesystem::create_directories(dir / "Maps/trip.ptm");
  Enter("saveroute", "trip");
  EXPECT_THAT(LogStarting(""), ElementsAre(StartsWith("ERROR: saveroute: the map was not saved in "),
                                           StartsWith("ERROR: saveroute: the map was not saved in ")));
}

TEST_F(MapPurposesTest, ShowPlacePinsAndShowsTheFirstPlaceFoundForTheStreet) {
  const auto main = map->AddPlace(39.8, -89.6, "1 Main St", "1 Main St, Springfield");
  map->AddPlace(39.9, -89.7, "1 Main St, Riverton", "1 Main St, Riverton");
  std::vector<std::string> searched;
  // Stands in for the map screen's address search: it returns the places whose address contains
  // the street, in the order they were added. "1 Main St" matches both, so the first one has to
  // win.
  Form().AddressSearch = [&](const MapForm& form) {
    searched.push_back(form.Street);
    MapPlaces found;
    for (const auto& p : map->places)
      if (p->address && p->address->find(text::TrimSpaces(form.Street)) != std::string::npos) found.push_back(p);
    return found;
  };
  EXPECT_EQ(Enter("showplace", " 1 Main St "), StageResult::ExitPath);
  // The street reaches the search with its blanks, unlike mapstreet, which trims it; the search
  // does the trimming.
  EXPECT_THAT(searched, ElementsAre(" 1 Main St "));
  EXPECT_EQ(Form().ShowPos, 0);
  EXPECT_EQ(Form().TMPLOC, main);
  ASSERT_NE(Form().ShowPin, nullptr);
  EXPECT_EQ(Form().ShowPin->Name(), "");
  EXPECT_THAT(map->calls, ElementsAre("pin \"\" at 1 Main St", "go to 1 Main St", "altitude 1"));
  EXPECT_EQ(map->Centre().lat, 39.8);

  // Nothing found: no pin, and the map stays on the place it shows.
  map->calls.clear();
  // Set to another value first, to show that the position goes back to 0 even if nothing is found.
  Form().ShowPos = 1;
  Enter("showplace", "Nowhere Lane");
  EXPECT_EQ(Form().ShowPos, 0);
  EXPECT_EQ(Form().Street, "Nowhere Lane");
  EXPECT_THAT(Form().Results, IsEmpty());
  EXPECT_EQ(Form().TMPLOC, main);
  EXPECT_THAT(map->calls, IsEmpty());

  // Until the map screen installs its address search, nothing is found.
  Form().AddressSearch = nullptr;
  Enter("showplace", "1 Main St");
  EXPECT_THAT(map->calls, IsEmpty());
  // The one pin is still that of the first search.
  EXPECT_EQ(map->pins.size(), 1u);
}

TEST_F(MapPurposesTest, AddFavoriteStoresTheChosenPlaceUnderTheTypedName) {
  // The file exists under a capitalised name. New lines must be appended to it, after the line
  // already there, and no second favorites.ini may appear.
  dir.Write("Favorites.ini", "Work||2 High St, Shelbyville\r\n");
  map->AddPlace(47.61, -122.31, "Cafe", "1 Main St, Springfield");
  map->AddPlace(47.62, -122.32, "Lookout");
  Enter("nearby", "5");
  ASSERT_THAT(Rows(), ElementsAre("G.P.S. Position", "Cafe", "Lookout"));

  // Row 0 after nearby is the G.P.S. row: the current position is stored as two fields,
  // "47.6||-122.3", instead of an address.
  dl->SetValue(0);
  EXPECT_EQ(Enter("addfav", "Home"), StageResult::ExitPath);
  // Row 1 is item 1, the cafe, which has an address, so that is stored and not its coordinates.
  dl->SetValue(1);
  Enter("addfav", "Coffee");
  // A found place without an address is stored by its position name.
  map->places[1]->name = "47.62 -122.32";
  // The name "47.62 -122.32" is split at its blank, giving the same two fields as the G.P.S. row.
  dl->SetValue(2);
  Enter("addfav", "View");
  // On the address search's list row 0 is item 1.
  const auto library = map->AddPlace(39.8, -89.6, "Library", "5 Elm St, Springfield");
  ListResults({library, map->AddPlace(40, -90, "Other", "7 Oak St, Springfield")});
  // The same row 0 that meant the G.P.S. position above now means the first result.
  dl->SetValue(0);
  Enter("addfav", "Books");

  EXPECT_EQ(dir.Read("Favorites.ini"),
            "Work||2 High St, Shelbyville\r\n"
            "Home||47.6||-122.3\r\n"
            "Coffee||1 Main St, Springfield\r\n"
            "View||47.62||-122.32\r\n"
            "Books||5 Elm St, Springfield\r\n");
  EXPECT_FALSE(Exists("favorites.ini"));
  // Storing a favourite also makes its place the form's current one.
  EXPECT_EQ(Form().TMPLOC, library);
}

TEST_F(MapPurposesTest, AddFavoriteWithoutAPlaceWritesNothing) {
  map->AddPlace(47.61, -122.31, "Cafe", "1 Main St, Springfield");
  // Fills the list with the G.P.S. row and the cafe; the steps below then take away, in turn, the
  // fix, the results and the list itself.
  Enter("nearby", "5");
  // The GPS row without a fix; a found place's row once the results are gone.
  Fix(false);
  dl->SetValue(0);
  Enter("addfav", "Home");
  Fix(true);
  dl->SetValue(1);
  Form().Results.clear();
  Enter("addfav", "Home");
  search->DL = nullptr;
  Enter("addfav", "Home");
  EXPECT_FALSE(Exists("favorites.ini"));
}

// A line break would start another favourite and a "||" would shift the
// fields at the next read: both become blanks in the name; the position's
// own "||" stays.
TEST_F(MapPurposesTest, AFavouriteNameNeitherBreaksItsLineNorShiftsItsFields) {
  // Each CR and each LF becomes one blank, so "Ho\r\nme" gets two. Each "||" pair becomes one, so
  // "A||B" gets one and "||||" two.
  const struct {
    const char* typed;
    const char* line;
  } cases[] = {
      {"Ho\r\nme", "Ho  me||47.6||-122.3\r\n"},
      {"A||B", "A B||47.6||-122.3\r\n"},
      {"||||", "  ||47.6||-122.3\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Favourites are appended, so the file is removed to leave just this case's line.
    std::filesystem::remove(dir / "favorites.ini");
    dl->Clear();
    dl->AddItem("G.P.S. Position");
    dl->SetValue(0);
    Enter("addfav", c.typed);
    EXPECT_EQ(dir.Read("favorites.ini"), c.line);
  }
}

TEST_F(MapPurposesTest, WithoutAMapEveryPurposeOnlyLeavesAndLogsNothing) {
  // As a distance this is far out of range, and as a file name far too long.
  const std::string huge(10000, '7');
  const std::vector<const char*> purposes = {"mapzip", "mapstreet", "mapcity",  "mapcountry",
                                             "nearby", "saveroute", "showplace", "addfav"};
  // First no map control at all, then a control with no map open: both must behave alike.
  for (bool control : {false, true}) {
    Form().Map = control ? map : nullptr;
    map->SetOpen(false);
    // With the G.P.S. row chosen and a valid fix, addfav has a position it could store. It still
    // writes nothing, because no map is open.
    dl->AddItem("G.P.S. Position");
    dl->SetValue(0);
    for (const char* target : purposes)
      for (const std::string& typed : {std::string(), std::string("1e9"), std::string("abc"), std::string("../x"), huge}) {
        SCOPED_TRACE(std::string(target) + " " + typed.substr(0, 8));
        EXPECT_EQ(Enter(target, typed), StageResult::ExitPath);
      }
  }
  // Screens without lists and a keyboard without its box.
  search->DL = nullptr;
  keyboard->txt.clear();
  for (const char* target : purposes) EXPECT_EQ(Enter(target, "x"), StageResult::ExitPath);
  // Not even saveroute with "../x" warns: without an open map it leaves before it judges the name.
  EXPECT_THAT(Log(), IsEmpty());
  EXPECT_THAT(map->calls, IsEmpty());
  EXPECT_FALSE(Exists("favorites.ini"));
  EXPECT_FALSE(Exists("Maps"));
}

TEST_F(MapPurposesTest, ThroughTheDispatcherTheFavouriteIsStoredAndTheKeyboardLeft) {
  std::vector<std::string> exits;
  // Replaces the real exit step with one that records the command, so the test sees that the
  // dispatcher got there once, after the favourite was handled.
  cs().Handlers.ExitPath = [&](std::string& Cmd, ScreenHandle, bool&) {
    exits.push_back(Cmd);
    return ExitPathNext::Drain;
  };
  dl->AddItem("G.P.S. Position");
  dl->SetValue(0);
  cs().OSKTarget = "addfav";
  keyboard->txt[0]->SetText("Home");
  // The command goes in quoted, as text to be parsed, and not straight to the stage as in Enter.
  Run("\"enter\"", keyboard);
  EXPECT_THAT(exits, ElementsAre("enter"));
  EXPECT_EQ(dir.Read("favorites.ini"), "Home||47.6||-122.3\r\n");
  EXPECT_THAT(LogStarting("Command not executed"), IsEmpty());
}

}  // namespace
}  // namespace dw::test
