/*
 * Builds, shows, hides and takes down the map screen, whose state is the single MapForm in
 * app().navigation. InstallMapScreenHooks hands these functions to the player, skin, command and
 * shutdown code, and ShowMapScreen loads the screen on demand. Control and OpenMap throw MapError
 * when there is no control or open map; work that depends on them runs inside a MapStep, so a
 * failure costs that step and the later ones still run. Loading opens the map before adding
 * symbols and pin, and unloading saves it before closing.
 */
#include "navigation/MapScreen.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <string_view>

#include "command/CommandState.h"
#include "navigation/MapControl.h"
#include "navigation/MapRoute.h"
#include "navigation/MapWindow.h"
#include "navigation/map/MapCountries.h"
#include "navigation/map/MapListRows.h"
#include "navigation/map/SimulatedMap.h"
#include "platform/forms/Form.h"
#include "playback/source/ScreenChangeHooks.h"
#include "shell/power/ShutdownState.h"
#include "skin/SkinSwitchHooks.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "shell/Numbers.h"
#include "shell/Paths.h"
#include "shell/ShippedFiles.h"
#include "shell/Text.h"
#include "skin/ScreenList.h"

namespace dw {
namespace {

constexpr std::string_view kMapOverlayTag = "mappoint_gps.skin";
constexpr int kMapStatusRowHeight = 40;

MapForm& MapScreenForm() { return app().navigation.frmMPT; }

// One step of loading, unloading or input: a failure is skipped and the
// next step runs. A map that refuses a call says why in the log when asked.
void MapStep(const char* what, const std::function<void()>& step, bool logFailure = false) {
  try {
    step();
  } catch (const std::exception& e) {
    if (logFailure) WriteDebugLog(std::string("WARNING! Map: ") + what + ": " + e.what());
  }
}

MapControl& Control() {
  if (!MapScreenForm().Map) throw MapError("no map control");
  return *MapScreenForm().Map;
}

ActiveMap& OpenMap() {
  ActiveMap* map = Control().Active();
  if (!map) throw MapError("no map is open");
  return *map;
}

// Metric when "isunits" is not set; a value that cannot be read as a switch counts as miles.
bool MapUnitsMetric() {
  const auto units = app().shell.Variables.Get("isunits");
  return !units || num::ParseSwitch(*units, false).value_or(false);
}

// Null when no screen carries the overlay's tag, so callers test the result.
SkinForm* MapOverlay() {
  const int slot = FindScreen(kMapOverlayTag);
  if (slot < 0) return nullptr;
  return app().screen.Screens[static_cast<size_t>(slot)].Get();
}

bool OverlayIsCurrent() { return app().screen.CurScreen == kMapOverlayTag; }

std::string MapFilePath() { return DataPath("mappoint.ptm"); }

void OpenOrStartMap() {
  const std::string file = MapFilePath();
  if (paths::FileExists(file)) {
    // Caught here and not left to the caller's step, which would end before NewMap and leave no
    // map open.
    try {
      Control().OpenMap(file);
      return;
    } catch (const MapError& e) {
      WriteDebugLog(std::string("WARNING! Map: ") + e.what() + "; a new map is made");
    }
  }
  Control().NewMap(app().shell.mappointmap);
  MapStep("map style", [] { OpenMap().SetMapStyle(0); });
}

void AddPointerSymbols() {
  MapForm& form = MapScreenForm();
  // Emptied first, so a picture that fails now leaves none instead of an id from an earlier load.
  form.PointerSymbols.fill(std::nullopt);
  // Slot 10 takes pointer90.bmp and the last slot, 36, pointer350.bmp. Each has its own step, so
  // one missing picture does not stop the others.
  for (size_t k = 0; k < form.PointerSymbols.size(); ++k) {
    // Beside the program, or in the installed share folder.
    const std::string name = k == 0 ? "MAPPOINTERS/pointer.bmp"
                                    : "MAPPOINTERS/pointer" + std::to_string(10 * (k - 1)) + ".bmp";
    MapStep("pointer symbol", [&] { form.PointerSymbols[k] = OpenMap().AddSymbol(ShippedFilePath(name)); });
  }
}

void AddPositionPin() {
  MapForm& form = MapScreenForm();
  const GpsState& gps = app().navigation.gps;
  if (!gps.GPSValid) return;
  ActiveMap& map = OpenMap();
  const MapLocationPtr here = map.LocationAt(gps.GPSLat, gps.GPSLon, 0);
  if (!here) throw MapError("the position lies off the map");
  form.PosPin = map.AddPushpin(*here, "");
  // Needs AddPointerSymbols to have run before; without the standing symbol the pin is left as
  // AddPushpin made it.
  if (form.PointerSymbols[0]) form.PosPin->SetSymbol(*form.PointerSymbols[0]);
}

// The address search of the form's fields: "City, Region" names both
// (split at the first comma, each part without its blanks).
MapPlaces SearchFormAddress(const MapForm& form) {
  MapAddressQuery q;
  q.Street = form.Street;
  q.PostalCode = form.Zip;
  q.Country = form.CountryCode;
  // "Reno, NV" gives City "Reno" and Region "NV". Without a comma substr takes the whole text and
  // Region stays blank, which does not narrow the search.
  const auto comma = form.City.find(',');
  q.City = std::string(text::TrimSpaces(std::string_view(form.City).substr(0, comma)));
  if (comma != std::string::npos) q.Region = std::string(text::TrimSpaces(std::string_view(form.City).substr(comma + 1)));
  MapPlaces found;
  MapStep("address search", [&] { found = OpenMap().FindAddress(q); });
  return found;
}

// The region of the countries the place search offers: the open map's,
// or, before a map was opened, the one a new map is made for.
int32_t CountryRegion() {
  const MapForm& form = MapScreenForm();
  if (!form.Map || !form.Map->Active()) return app().shell.mappointmap;
  // Stays 0 when the control refuses to name its region.
  int32_t region = 0;
  MapStep("region", [&] { region = Control().Region(); });
  return region;
}

void ShowOverlay() {
  SkinForm* overlay = MapOverlay();
  if (!overlay) return;
  overlay->ShowForm(nullptr, true);
  overlay->Window().SetTopMost(true);
}

}  // namespace

std::shared_ptr<MapControl> MakeMapControl() {
  const std::string kind = text::ToLower(app().shell.mapcontrol);
  // With any other setting there is no control, and the steps that need one are skipped.
  if (kind != "simulated") return nullptr;
  std::string table = paths::ToSlashes(app().shell.mapsimdata);
  // A relative table path counts from the config folder.
  if (!table.empty() && table[0] != '/') table = ConfigPath(table);
  return std::make_shared<SimulatedMap>(LoadMapPlaceTable(table));
}

void LoadMapScreen() {
  MapForm& form = MapScreenForm();
  if (form.Loaded) return;
  // Set before the steps, so the form counts as loaded even when some of them fail, and
  // UnloadMapScreen still cleans up.
  form.Loaded = true;
  // A control installed beforehand, or kept from an earlier load, is used again.
  if (!form.Map) form.Map = MakeMapControl();
  MapStep("fields", [&] {
    form.Country = app().shell.mapcountry;
    form.City = app().shell.mapcity;
    form.ShowPos = app().navigation.gps.GPSValid ? 1 : 0;
    form.AutoCenter = true;
  });
  const bool metric = MapUnitsMetric();
  MapStep("units", [&] { Control().SetUnits(metric ? 1 : 0); });
  MapStep("mappoint.ini", [&] { form.Tables = LoadMapTables(ConfigPath("mappoint.ini"), metric); });
  MapStep("window", LoadMapWindow);
  MapStep("setup", [] { SetupMapScreen(); });
  form.Shown = true;
  MapStep("show", ShowMapWindowForm);
  // The one step here that asks for its failure to be logged, so a load without a control leaves a
  // warning.
  MapStep("map file", OpenOrStartMap, true);
  MapStep("visible", [&] {
    form.Routing = false;
    Control().SetVisible(true);
  });
  MapStep("pointer symbols", AddPointerSymbols);
  MapStep("position pin", AddPositionPin);
  form.AddressSearch = SearchFormAddress;
  MapStep("paint", RepaintMapWindow);
  // Started last, after the map, symbols and pin have been set up.
  MapStep("timer", [] { SetMapTimer(true); });
}

void UnloadMapScreen() {
  MapForm& form = MapScreenForm();
  if (!form.Loaded) return;
  // Stopped first, so no tick is started while the pins and the map are being removed.
  MapStep("timer", [] { SetMapTimer(false); });
  MapStep("position pin", [&] {
    if (form.PosPin) form.PosPin->Delete();
  });
  MapStep("shown pin", [&] {
    if (form.ShowPin) form.ShowPin->Delete();
  });
  // Outside the steps, so the pins are dropped even when Delete throws.
  form.PosPin.reset();
  form.ShowPin.reset();
  // Comes after the pins are deleted, to keep them out of the saved file, and before CloseMap,
  // which ends the open map.
  MapStep("save", [] {
    if (!Control().Active()) return;
    const std::string file = MapFilePath();
    if (!Control().SaveMap(file)) WriteDebugLog("ERROR: the map could not be saved as " + file + "; the old file is kept");
  });
  MapStep("close", [] { Control().CloseMap(); });
  MapStep("window", UnloadMapWindow);
  form.Loaded = false;
  form.Shown = false;
}

void SetupMapScreen() {
  MapForm& form = MapScreenForm();
  const auto& screens = app().screen.Screens;
  // The first screen gives the map its place and size; without one the form keeps its last
  // rectangle.
  if (!screens.empty() && screens.front()) {
    const SkinForm& main = *screens.front().Get();
    form.Left = main.PosX, form.Top = main.PosY, form.Width = main.W, form.Height = main.H;
  }
  MapStep("place", [&] {
    // The status row stays free above the map: a form 480 high leaves 440, and one lower than the
    // row leaves 0, not a negative height.
    Control().Place(0, kMapStatusRowHeight, form.Width, std::max(0, form.Height - kMapStatusRowHeight));
  });
  MapStep("window", PlaceMapWindow);
  MapStep("paint", RepaintMapWindow);
}

void ShowMapScreen() {
  // Returns at once when already loaded, so Shown is set again below for a screen that was only
  // hidden.
  LoadMapScreen();
  MapForm& form = MapScreenForm();
  form.Shown = true;
  form.SC = 0;
  MapStep("show", ShowMapWindowForm);
  // Comes after the map window is shown, so that the overlay is raised last.
  ShowOverlay();
}

void HideMapScreen() {
  // The form stays loaded with its map open, and the timer is not stopped here.
  MapScreenForm().Shown = false;
  MapStep("hide", HideMapWindowForm);
}

void MapKeyPress(char32_t code) {
  MapForm& form = MapScreenForm();
  if (!OverlayIsCurrent()) return;
  const SkinForm* overlay = MapOverlay();
  // Typed commands are read only while the overlay is the current screen but its window is hidden.
  if (!overlay || overlay->Window().Visible()) return;
  if (auto command = form.KeyBuffer.Press(code)) app().command.CommandQueue.Add(*command);
}

void MapKeyDown(int keyCode, int shift) {
  MapScreenForm().SC = 0;
  if (SkinForm* overlay = MapOverlay()) MapStep("key", [&] { overlay->Form_KeyDown(keyCode, shift); });
}

void MapTouched() {
  MapScreenForm().SC = 0;
  // The idle count restarts on every touch, but the overlay returns only when it is the current
  // screen.
  if (OverlayIsCurrent()) ShowOverlay();
}

}  // namespace dw

namespace dw {

void InstallMapScreenHooks() {
  app().command.Hooks.ResetMapIdleCounter = [] { MapScreenForm().SC = 0; };
  // "hidecontrols" sets the count past the hiding time, so the map's timer
  // neither hides the overlay again nor counts on.
  app().command.Controls.MapIdleCount = [](int count) {
    // Clamped to what SC can hold: 40000 becomes 32767 and does not wrap to a negative count.
    MapScreenForm().SC = static_cast<int16_t>(std::clamp(count, 0, 32767));
  };
  app().player.ScreenChange.ShowMapWindow = ShowMapScreen;
  InstallMapListRows();
  // The region is asked for at each call, so the names follow the map open at that moment.
  MapScreenForm().CountryName = [](int32_t n, bool nameCode) { return MapCountryName(CountryRegion(), n, nameCode); };
  app().player.ScreenChange.HideMapWindow = HideMapScreen;
  app().shutdown.Hooks.UnloadMapScreen = UnloadMapScreen;
  app().skin.Switch.SetupMapScreen = SetupMapScreen;
  app().skin.Switch.MarkMapSaved = [] {
    MapStep("saved", [] { OpenMap().SetSaved(); });
  };
}

}  // namespace dw
