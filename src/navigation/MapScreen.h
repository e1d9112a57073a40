#pragma once
// The map screen's form: loading it (tables, map file, pointer symbols,
// position pin), placing it over the main screen, unloading it (saving the
// map for the next start) and its input while the overlay screen
// "mappoint_gps.skin" is hidden.
#include <memory>
#include <string>

namespace dw {

class MapControl;

// The map control the setting "mapcontrol" names: "simulated" the simulated
// map over the place table of "mapsimdata"; anything else none.
std::shared_ptr<MapControl> MakeMapControl();

// Loads the form once; a failing step is skipped.
void LoadMapScreen();
// Saves the map as mappoint.ptm in the data folder and closes it.
void UnloadMapScreen();
// Lays the form over Screens(0) and the map under the 40-pixel status row.
void SetupMapScreen();
// Shown while "mappoint_gps.skin" is current (loading it the first time).
void ShowMapScreen();
void HideMapScreen();

// Input on the form.
void MapKeyPress(char32_t code);
void MapKeyDown(int keyCode, int shift);
// A press, double click or a status label's click: the overlay comes back.
void MapTouched();

// Installs the map screen's hooks into the subsystems that call it.
void InstallMapScreenHooks();

}  // namespace dw
