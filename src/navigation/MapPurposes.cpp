#include "navigation/MapPurposes.h"

#include <cmath>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "navigation/FavoritesFile.h"
#include "platform/display/Presenter.h"
#include "platform/Runtime.h"
#include "platform/forms/TextBox.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "shell/Numbers.h"
#include "shell/Paths.h"
#include "shell/Step.h"
#include "shell/Text.h"
#include "touchlist/TouchList.h"

namespace dw {
namespace {

// The first row of a nearby list: the GPS position itself.
constexpr std::string_view kGpsRow = "G.P.S. Position";

MapForm& Form() { return app().navigation.frmMPT; }

ActiveMap* Active() {
  MapForm& form = Form();
  return form.Map ? form.Map->Active() : nullptr;
}

// The GPS position on the map; none without a fix.
MapLocationPtr GpsLocation(ActiveMap& map, double altitude) {
  const GpsState& gps = app().navigation.gps;
  if (!gps.GPSValid) return nullptr;
  return map.LocationAt(gps.GPSLat, gps.GPSLon, altitude);
}

void SetAddressField(std::string& field, const std::optional<std::string>& typed) {
  if (typed) field = std::string(text::TrimSpaces(*typed));
}

// The row chosen on the list screen, counted from 1, is the country.
void ChooseCountry(SkinForm* screen) {
  if (!screen || !screen->DL) return;
  MapForm& form = Form();
  const int32_t n = screen->DL->Value() + 1;
  form.Country = form.GetCountryName(n, false);
  if (const auto code = num::ToInt32(num::LeadingNumber(form.GetCountryName(n, true)))) form.CountryCode = *code;
}

// The keyboard says what it is doing while the map searches.
void ShowSearching(SkinForm* screen) {
  if (!screen || screen->txt.empty() || !screen->txt[0]) return;
  screen->txt[0]->SetText("Searching ...");
  if (app().runtime) app().runtime->GetPresenter().PresentChanges();
}

// The GPS row, then one row per place found.
void FillNearbyList(SkinForm* calling) {
  if (!calling || !calling->DL) return;
  TouchList& list = *calling->DL;
  MapForm& form = Form();
  list.SetValue(0);
  list.Clear();
  list.AddItem(kGpsRow);
  for (const MapLocationPtr& place : form.Results) {
    form.TMPLOC = place;
    list.AddItem(place->Name());
  }
  list.CenterList();
}

// A search that cannot run (no map, no fix) finds nothing: the list then
// holds the GPS row alone rather than the places of an older search.
void ListNearby(const std::optional<std::string>& typed, SkinForm* screen, SkinForm* calling) {
  ActiveMap* map = Active();
  const double altitude = map ? map->Altitude() : 0;
  const double distance = num::LeadingNumber(typed.value_or(""));
  ShowSearching(screen);
  MapForm& form = Form();
  form.Results.clear();
  if (map && std::isfinite(distance)) {
    if (const MapLocationPtr here = GpsLocation(*map, 0)) form.Results = map->FindNearby(*here, distance);
    std::erase(form.Results, nullptr);
  }
  FillNearbyList(calling);
  if (!map) return;
  // The control's last search is moved off these places (a search around
  // 0, 0 whose places are not kept).
  if (const MapLocationPtr origin = map->LocationAt(0, 0, 0)) map->FindNearby(*origin, 1);
  if (const MapLocationPtr here = GpsLocation(*map, altitude)) map->GoTo(*here);
}

// A typed name stays a file name inside the Maps folder.
bool LeavesFolder(std::string_view name) {
  return name.find_first_of("/\\") != std::string_view::npos || name.find("..") != std::string_view::npos;
}

// The data folder's "Maps", found without regard to case, made when missing.
std::optional<std::string> MapsFolder() {
  const std::string wanted = DataPath("Maps");
  if (std::optional<std::string> existing = paths::Resolve(wanted)) {
    if (paths::FolderExists(*existing)) return existing;
    return std::nullopt;
  }
  std::error_code ec;
  std::filesystem::create_directories(wanted, ec);
  if (ec) return std::nullopt;
  return wanted;
}

// Without a map there is nothing to save, and nothing is said.
void SaveRoute(const std::optional<std::string>& typed) {
  MapForm& form = Form();
  ActiveMap* map = Active();
  if (!map || !typed) return;
  if (typed->empty() || LeavesFolder(*typed)) {
    WriteDebugLog("WARNING! saveroute: a map name must be given and may not hold \"/\", \"\\\" or \"..\"");
    return;
  }
  const std::optional<std::string> folder = MapsFolder();
  bool saved = false;
  if (folder) {
    const std::string file = paths::Join(*folder, *typed + ".ptm");
    const bool picture = map->SavePicture(file + ".bmp");
    saved = form.Map->SaveMap(file) && picture;
  }
  if (!saved) WriteDebugLog("ERROR: saveroute: the map was not saved in " + folder.value_or(DataPath("Maps")));
}

// A search that finds nothing pins nothing and leaves the map where it is,
// rather than going to the place handled before.
void ShowPlace(const std::optional<std::string>& typed) {
  MapForm& form = Form();
  form.ShowPos = 0;
  if (typed) form.Street = *typed;
  form.GetResults();
  const MapLocationPtr first = form.Result(1);
  if (!first) return;
  form.TMPLOC = first;
  ActiveMap* map = Active();
  if (!map) return;
  form.ShowPin = map->AddPushpin(*first, "");
  map->GoTo(*first);
  map->SetAltitude(1);
}

MapLocationPtr ChosenPlace(SkinForm* calling) {
  if (!calling || !calling->DL) return nullptr;
  return ChosenMapPlace(*calling->DL);
}

// "name||address", or for a place without an address "name||lat||lon"
// (its own name is the position, a blank between the two). A "||" typed
// into the name would shift the fields at the next read: it becomes a blank.
std::string FavoriteLine(std::string name, const MapLocation& place) {
  for (size_t at; (at = name.find("||")) != std::string::npos;) name.replace(at, 2, " ");
  if (std::optional<std::string> address = place.StreetAddress()) return name + "||" + *address;
  std::string fields;
  for (char c : place.Name()) fields += c == ' ' ? std::string("||") : std::string(1, c);
  return name + "||" + fields;
}

void AddFavorite(const std::optional<std::string>& typed, SkinForm* calling) {
  if (!typed) return;
  const MapLocationPtr place = ChosenPlace(calling);
  if (!place) return;
  Form().TMPLOC = place;
  AppendFavorite(FavoriteLine(*typed, *place));
}

}  // namespace

// A nearby list has the GPS row first, so its row r is item r; an address
// search's list starts with item 1.
MapLocationPtr ChosenMapPlace(const TouchList& list) {
  if (list.Text() == kGpsRow) {
    ActiveMap* map = Active();
    return map ? GpsLocation(*map, 0) : nullptr;
  }
  const bool nearbyList = list.GetItem(0) == kGpsRow;
  return Form().Result(static_cast<int64_t>(list.Value()) + (nearbyList ? 0 : 1));
}

bool HandleMapPurpose(const std::string& target, const std::optional<std::string>& typed, SkinForm* screen,
                      SkinForm* calling) {
  MapForm& form = Form();
  if (target == "mapzip") {
    SetAddressField(form.Zip, typed);
  } else if (target == "mapstreet") {
    SetAddressField(form.Street, typed);
  } else if (target == "mapcity") {
    SetAddressField(form.City, typed);
  } else if (target == "mapcountry") {
    Step("Exec", [&] { ChooseCountry(screen); });
  } else if (target == "nearby") {
    Step("Exec", [&] { ListNearby(typed, screen, calling); });
  } else if (target == "saveroute") {
    Step("Exec", [&] { SaveRoute(typed); });
  } else if (target == "showplace") {
    Step("Exec", [&] { ShowPlace(typed); });
  } else if (target == "addfav") {
    Step("Exec", [&] { AddFavorite(typed, calling); });
  } else {
    return false;
  }
  return true;
}

}  // namespace dw
