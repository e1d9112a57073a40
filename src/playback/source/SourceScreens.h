#pragma once
// What the sources do for the screens that show them: the outside program
// embedded in a screen and the favourites list (TV mode: tv/TvMode.h).
#include <cstdint>

namespace dw {

class SkinForm;
class TouchList;

// Places the outside program named by the screen's AppName over its
// AppWindow rectangle, scaled to the shown size and moved by PosX, PosY.
void PlaceAppWindow(SkinForm& screen);
// Fills the current screen's browser list with the names of the
// favourites in favorites.ini (the lines holding "||").
void LoadFavorites();
// Removes favourite row n (counted from 0 as LoadFavorites lists them) from
// favorites.ini; a row that is not there writes nothing.
void DeleteFavorite(int32_t row);
// The list screen that the place search's "country" opens (as a menu, or
// loaded) shows the countries of the map's region: a skin cannot know the
// region of the map that is open.
void FillMapCountryList(TouchList& list);
// Installs DeleteFavorite as the command hook "delfav" calls.
void InstallFavoritesList();

}  // namespace dw
