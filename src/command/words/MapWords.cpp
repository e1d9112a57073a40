#include "command/words/MapWords.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "command/words/ScreenChangeSteps.h"
#include "command/words/ScreenMembers.h"
#include "navigation/MapForm.h"
#include "navigation/MapPurposes.h"
#include "navigation/MapRoute.h"
#include "navigation/MapScreen.h"
#include "navigation/map/MapGuidance.h"
#include "platform/forms/Form.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "shell/Paths.h"
#include "touchlist/ItemText.h"
#include "touchlist/TouchList.h"

namespace dw {
namespace {

using screenmember::IsOn;

constexpr std::string_view kMapOverlay = "mappoint_gps.skin";
constexpr std::string_view kRouteMenu = "mappoint_menu_route.skin";
constexpr std::string_view kViewMenu = "mappoint_menu_view.skin";
constexpr std::string_view kPositionMenu = "mappoint_menu_pos.skin";
constexpr std::string_view kRouteList = "mappoint_route_list.skin";
constexpr std::string_view kPlaceSearch = "mappoint_gps_location.skin";
constexpr std::string_view kMapBrowser = "mappoint_map_browser.skin";
constexpr std::string_view kFavourites = "favorites.skin";
// The row the nearby search puts first: the car's own position.
constexpr std::string_view kCarRow = "G.P.S. Position";
// The keyboard opens after the menu has closed: quoted, first in the queue.
constexpr const char* kQueuedKeyboard = "\"menu;osk.skin\"";

MapForm& Mpt() { return app().navigation.frmMPT; }

// A word ends at a failing map call (the one-word stage does not go on
// after a failure) and says so in one line; the stage then leaves the word.
template <typename Fn>
StageResult FailureLogged(const Fn& word) {
  try {
    return word();
  } catch (const std::exception& e) {
    WriteDebugLog(std::string("ERROR: Exec: ") + e.what());
    throw;
  }
}

StageHandler Logged(StageResult (*handler)(std::string&, ScreenHandle, bool&)) {
  return [handler](std::string& Cmd, ScreenHandle Screen, bool& Repeat) {
    return FailureLogged([&] { return handler(Cmd, Screen, Repeat); });
  };
}

// The map form comes into being the first time a word needs it, loaded as
// when the map screen is first shown (tables, control, last map); its
// window stays hidden unless the map screen is the current one, so a map
// word issued from another screen never covers that screen with the map.
void LoadMapFormOnFirstUse() {
  if (Mpt().Loaded) return;
  LoadMapScreen();
  if (app().screen.CurScreen != "mappoint_gps.skin") HideMapScreen();
}

MapControl& MapWordsControl() {
  LoadMapFormOnFirstUse();
  if (!Mpt().Map) throw MapError("no map control");
  return *Mpt().Map;
}

ActiveMap& MapWordsMap() {
  ActiveMap* map = MapWordsControl().Active();
  if (!map) throw MapError("no map is open");
  return *map;
}

MapRoute& MapWordsRoute() { return MapWordsMap().ActiveRoute(); }

TouchList& WordList(const ScreenHandle& Screen) { return screenmember::BrowserList(Screen); }

// ---- the map screen ----

// One press steps the altitude through the four bands in order, each band
// testing what the one before left, so a press at a band's edge may take
// two steps. No bound: the map decides what it accepts.
double ZoomedIn(double t) {
  if (t > 1000) t -= 500;
  if (t > 300 && t <= 1000) t -= 100;
  if (t > 20 && t <= 300) t -= 10;
  if (t <= 20) t -= 1;
  return t;
}

double ZoomedOut(double t) {
  if (t > 1000) t += 500;
  if (t > 300 && t <= 1000) t += 100;
  if (t > 20 && t <= 300) t += 10;
  if (t <= 20) t += 1;
  return t;
}

// A zoom by hand is the driver's choice of scale: the zoom by speed, which
// would set its own scale again within a second, is switched off (the
// position menu's "autozoom" switches it on again).
template <double (*Step)(double)>
StageResult Zoom(std::string&, ScreenHandle Screen, bool&) {
  if (!IsOn(Screen, kMapOverlay)) return StageResult::None;
  ActiveMap& map = MapWordsMap();
  app().shell.mapautozoom = false;
  map.SetAltitude(Step(map.Altitude()));
  return StageResult::Done;
}

StageResult Font(std::string&, ScreenHandle Screen, bool&) {
  if (!IsOn(Screen, kMapOverlay)) return StageResult::None;
  ActiveMap& map = MapWordsMap();
  const int32_t size = map.FontSize();
  // 4, 3, 2, 1, 0, then 4 again; a size outside the ring is left alone.
  if (size >= 0 && size <= 4) map.SetFontSize(size == 0 ? 4 : size - 1);
  return StageResult::Done;
}

// The overlay hides and the word becomes the menu it opens.
StageResult OverlayMenu(std::string& Cmd, const ScreenHandle& Screen, std::string_view menu) {
  screenmember::Form(Screen).Window().Hide();
  Cmd = "menu;" + std::string(menu);
  return StageResult::None;
}

StageResult Route(std::string& Cmd, ScreenHandle Screen, bool&) {
  if (IsOn(Screen, kMapOverlay)) return OverlayMenu(Cmd, Screen, kRouteMenu);
  if (!IsOn(Screen, kRouteMenu)) return StageResult::None;
  Cmd = "load;" + std::string(kRouteList);
  return StageResult::None;
}

StageResult View(std::string& Cmd, ScreenHandle Screen, bool&) {
  return IsOn(Screen, kMapOverlay) ? OverlayMenu(Cmd, Screen, kViewMenu) : StageResult::None;
}

StageResult Mode(std::string& Cmd, ScreenHandle Screen, bool&) {
  return IsOn(Screen, kMapOverlay) ? OverlayMenu(Cmd, Screen, kPositionMenu) : StageResult::None;
}

// ---- the route menu ----

StageResult Calculate(std::string&, ScreenHandle Screen, bool&) {
  if (!IsOn(Screen, kRouteMenu)) return StageResult::None;
  MapWordsRoute();  // guidance needs a route to start on
  StartRouting();
  return StageResult::ExitPath;
}

StageResult ClearRoute(std::string&, ScreenHandle Screen, bool&) {
  if (!IsOn(Screen, kRouteMenu)) return StageResult::None;
  MapWordsRoute();
  StopRouting();
  return StageResult::ExitPath;
}

// The menu closes (exit path), then the keyboard opens for the purpose.
StageResult KeyboardAfterMenu(const std::string& purpose) {
  CommandState& cs = app().command;
  cs.OSKTarget = purpose;
  cs.CommandQueue.AddFirst(kQueuedKeyboard);
  return StageResult::ExitPath;
}

StageResult ShowPlace(std::string&, ScreenHandle Screen, bool&) {
  return IsOn(Screen, kRouteMenu) ? KeyboardAfterMenu("showplace") : StageResult::None;
}

StageResult Import(std::string& Cmd, ScreenHandle Screen, bool&) {
  if (!IsOn(Screen, kRouteMenu)) return StageResult::None;
  Cmd = "load;" + std::string(kMapBrowser);
  return StageResult::None;
}

// ---- the view and position menus ----

StageResult RouteInfo(std::string&, ScreenHandle Screen, bool&) {
  if (!IsOn(Screen, kViewMenu)) return StageResult::None;
  MapRoute& route = MapWordsRoute();
  route.SetDirectionsInfo(!route.DirectionsInfo());
  return StageResult::ExitPath;
}

StageResult RouteListPane(std::string&, ScreenHandle Screen, bool&) {
  if (!IsOn(Screen, kViewMenu)) return StageResult::None;
  ActiveMap& map = MapWordsMap();
  map.SetDirectionsVisible(!map.DirectionsVisible());
  return StageResult::ExitPath;
}

StageResult Center(std::string&, ScreenHandle Screen, bool&) {
  if (!IsOn(Screen, kViewMenu)) return StageResult::None;
  Mpt().AutoCenter = !Mpt().AutoCenter;
  return StageResult::ExitPath;
}

StageResult Routing(std::string&, ScreenHandle Screen, bool&) {
  if (!IsOn(Screen, kPositionMenu)) return StageResult::None;
  Mpt().Routing = !Mpt().Routing;
  return StageResult::ExitPath;
}

template <int16_t Shown>
StageResult ShowPosition(std::string&, ScreenHandle Screen, bool&) {
  if (!IsOn(Screen, kPositionMenu)) return StageResult::None;
  Mpt().ShowPos = Shown;
  return StageResult::ExitPath;
}

StageResult AutoZoom(std::string&, ScreenHandle Screen, bool&) {
  if (!IsOn(Screen, kPositionMenu)) return StageResult::None;
  app().shell.mapautozoom = !app().shell.mapautozoom;
  return StageResult::ExitPath;
}

// ---- the route list: row i is waypoint i + 1 ----

// The list's selection when it names a row; -1 (nothing selected) or a
// value past the end names none.
bool IsRow(const TouchList& list, int32_t v) { return v >= 0 && v <= list.Max() && !list.Items()[0].empty(); }

void SwapRows(TouchList& list, int32_t a, int32_t b) {
  // Whole items (type, value and display text) change places.
  const std::string first = list.Items()[static_cast<size_t>(a)];
  const std::string second = list.Items()[static_cast<size_t>(b)];
  const size_t typeA = SplitItem(first).type.size();
  const size_t typeB = SplitItem(second).type.size();
  list.SetItem(a, std::string_view(second).substr(typeB), std::string_view(second).substr(0, typeB));
  list.SetItem(b, std::string_view(first).substr(typeA), std::string_view(first).substr(0, typeA));
}

StageResult Optimize(std::string&, ScreenHandle Screen, bool&) {
  if (!IsOn(Screen, kRouteList)) return StageResult::None;
  MapWordsRoute().Calculate();
  MapWordsRoute().Optimize();
  // The list is filled again as when the screen opens.
  ScreenHandle issuing = Screen;
  AfterScreenChange(issuing, screenmember::Form(Screen).Tag, false);
  MapWordsRoute().Calculate();
  return StageResult::Done;
}

StageResult MoveDown(std::string&, ScreenHandle Screen, bool&) {
  if (!IsOn(Screen, kRouteList)) return StageResult::None;
  TouchList& list = WordList(Screen);
  const int32_t v = list.Value();
  if (!IsRow(list, v) || v >= list.Max()) return StageResult::Done;
  SwapRows(list, v, v + 1);
  list.SetValue(v + 1);
  MapWordsRoute().SetListPosition(v + 1, v + 2);
  return StageResult::Done;
}

StageResult MoveUp(std::string&, ScreenHandle Screen, bool&) {
  if (!IsOn(Screen, kRouteList)) return StageResult::None;
  TouchList& list = WordList(Screen);
  const int32_t v = list.Value();
  if (!IsRow(list, v) || v <= 0) return StageResult::Done;
  SwapRows(list, v, v - 1);
  list.SetValue(v - 1);
  MapWordsRoute().SetListPosition(v + 1, v);
  return StageResult::Done;
}

StageResult Remove(std::string&, ScreenHandle Screen, bool&) {
  if (!IsOn(Screen, kRouteList)) return StageResult::None;
  TouchList& list = WordList(Screen);
  const int32_t v = list.Value();
  // The route refuses a waypoint it lacks, so the list stays as it is.
  MapWordsRoute().DeleteWaypoint(v + 1);
  list.RemoveItem(v);
  // The same row again, or the new last one when the last was removed.
  list.SetValue(std::min(v, list.Max()));
  list.CenterList();
  return StageResult::Done;
}

// ---- the place search: row k is result k + 1 ----

StageResult Search(std::string&, ScreenHandle Screen, bool&) {
  if (!IsOn(Screen, kPlaceSearch)) return StageResult::None;
  MapWordsMap();  // the search asks the open map
  MapForm& form = Mpt();
  GetResults();
  TouchList& list = WordList(Screen);
  list.Clear();
  list.SetValue(0);
  for (size_t n = 1; n <= form.Results.size(); ++n) {
    form.TMPLOC = form.Results[n - 1];
    list.AddItem(form.TMPLOC->Name());
  }
  list.CenterList();
  return StageResult::Done;
}

// The word opens a keyboard (or the country list) for a purpose.
template <const char* Purpose, const char* Menu>
StageResult AskField(std::string& Cmd, ScreenHandle Screen, bool&) {
  if (!IsOn(Screen, kPlaceSearch)) return StageResult::None;
  app().command.OSKTarget = Purpose;
  Cmd = Menu;
  return StageResult::None;
}

constexpr char kCountryPurpose[] = "mapcountry";
constexpr char kStreetPurpose[] = "mapstreet";
constexpr char kCityPurpose[] = "mapcity";
constexpr char kZipPurpose[] = "mapzip";
constexpr char kCountryMenu[] = "menu;list.skin";
constexpr char kKeyboardMenu[] = "menu;osk.skin";

StageResult Nearby(std::string& Cmd, ScreenHandle Screen, bool&) {
  if (!IsOn(Screen, kPlaceSearch) || !app().navigation.gps.GPSValid) return StageResult::None;
  app().command.OSKTarget = "nearby";
  Cmd = "menu;numosk.skin";
  return StageResult::None;
}

StageResult AddFav(std::string& Cmd, ScreenHandle Screen, bool&) {
  if (!IsOn(Screen, kPlaceSearch)) return StageResult::None;
  if (WordList(Screen).Text().empty()) return StageResult::None;
  app().command.OSKTarget = "addfav";
  Cmd = kKeyboardMenu;
  return StageResult::None;
}

// The row's place joins the route: the car's position under the name of
// its row, a place found without a name (the route then names it).
StageResult AddToRoute(std::string&, ScreenHandle Screen, bool&) {
  const TouchList& list = WordList(Screen);
  MapForm& form = Mpt();
  MapRoute& route = MapWordsRoute();
  const bool carRow = list.Text() == kCarRow;
  const MapLocationPtr place = ChosenMapPlace(list);
  if (!place) throw MapError(carRow ? "the car's position lies off the map" : "no place found for that row");
  form.TMPLOC = place;
  route.AddWaypoint(*place, carRow ? std::string(kCarRow) : std::string());
  return StageResult::ExitPath;
}

// ---- the map browser and the favourites ----

StageResult OpenMapFile(const ScreenHandle& Screen) {
  const std::string name = WordList(Screen).Text();
  if (name.empty()) return StageResult::ExitPath;
  // The rows name files of the "Maps" folder, but "setlist;" can write any
  // row: a name that would leave the folder is refused.
  if (!paths::IsBareFileName(name)) {
    WriteDebugLog("WARNING! Map browser: \"" + name + "\" is no file of the Maps folder; not opened");
    return StageResult::ExitPath;
  }
  MapControl& control = MapWordsControl();
  ActiveMap& map = MapWordsMap();
  StopRouting();
  Mpt().ShowPos = 0;
  map.SetSaved();
  control.CloseMap();
  const std::string file = "Maps/" + name;
  control.OpenMap(paths::Resolve(file, DataPath(""), true).value_or(DataPath(file)));
  return StageResult::ExitPath;
}

StageResult AddFavouriteToRoute(const ScreenHandle& Screen) {
  const TouchList& list = WordList(Screen);
  MapWordsRoute();
  // The list shows the favourites' lines from 0, as AddFavorite counts them.
  AddFavorite(list.Value(), list.Text());
  return StageResult::ExitPath;
}

StageResult DelFav(std::string&, ScreenHandle Screen, bool&) {
  if (!IsOn(Screen, kFavourites)) return StageResult::None;
  TouchList& list = WordList(Screen);
  const int32_t v = list.Value();
  if (list.Text().empty()) return StageResult::None;
  if (const auto& remove = app().command.Hooks.DeleteFavorite) remove(v);
  list.RemoveItem(v);
  if (list.Value() > list.Max()) list.SetValue(list.Max());
  list.CenterList();
  return StageResult::Done;
}

StageResult NightMode(std::string&, ScreenHandle, bool&) {
  ActiveMap& map = MapWordsMap();
  map.SetMapStyle(map.MapStyle() == 5 ? 0 : 5);
  return StageResult::Done;
}

}  // namespace

std::optional<StageResult> MapSelect(std::string& Cmd, const ScreenHandle& Screen) {
  if (IsOn(Screen, kPlaceSearch)) {
    Cmd = "\"addtoroute\"";
    return StageResult::Restart;
  }
  // A failing map call ends "select" here: the word's later handlers would
  // take the row for a file to play.
  try {
    if (IsOn(Screen, kMapBrowser)) return FailureLogged([&] { return OpenMapFile(Screen); });
    if (IsOn(Screen, kFavourites)) return FailureLogged([&] { return AddFavouriteToRoute(Screen); });
  } catch (const std::exception&) {
    return StageResult::Done;
  }
  return std::nullopt;
}

std::optional<StageResult> MapSave(const ScreenHandle& Screen) {
  if (!IsOn(Screen, kRouteMenu)) return std::nullopt;
  return KeyboardAfterMenu("saveroute");
}

void RegisterMapWords(WordTable& simpleWords) {
  simpleWords.Add("zoom+", Logged(Zoom<ZoomedIn>));
  simpleWords.Add("zoom-", Logged(Zoom<ZoomedOut>));
  simpleWords.Add("font", Logged(Font));
  simpleWords.Add("route", Logged(Route));
  simpleWords.Add("view", Logged(View));
  simpleWords.Add("mode", Logged(Mode));
  simpleWords.Add("calculate", Logged(Calculate));
  simpleWords.Add("clear", Logged(ClearRoute));
  simpleWords.Add("options", Logged(ShowPlace));
  simpleWords.Add("showlocation", Logged(ShowPlace));
  simpleWords.Add("import", Logged(Import));
  simpleWords.Add("routeinfo", Logged(RouteInfo));
  simpleWords.Add("routelist", Logged(RouteListPane));
  simpleWords.Add("center", Logged(Center));
  simpleWords.Add("routing", Logged(Routing));
  simpleWords.Add("off", Logged(ShowPosition<0>));
  simpleWords.Add("pos", Logged(ShowPosition<1>));
  simpleWords.Add("posonroad", Logged(AutoZoom));
  simpleWords.Add("autozoom", Logged(AutoZoom));
  simpleWords.Add("optimize", Logged(Optimize));
  simpleWords.Add("movedown", Logged(MoveDown));
  simpleWords.Add("moveup", Logged(MoveUp));
  simpleWords.Add("remove", Logged(Remove));
  simpleWords.Add("search", Logged(Search));
  simpleWords.Add("country", Logged(AskField<kCountryPurpose, kCountryMenu>));
  simpleWords.Add("street", Logged(AskField<kStreetPurpose, kKeyboardMenu>));
  simpleWords.Add("city", Logged(AskField<kCityPurpose, kKeyboardMenu>));
  simpleWords.Add("postcode", Logged(AskField<kZipPurpose, kKeyboardMenu>));
  simpleWords.Add("nearby", Logged(Nearby));
  simpleWords.Add("addfav", Logged(AddFav));
  simpleWords.Add("addtoroute", Logged(AddToRoute));
  simpleWords.Add("delfav", Logged(DelFav));
  simpleWords.Add("nightmode", Logged(NightMode));
}

}  // namespace dw
