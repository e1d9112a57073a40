#pragma once
// What the sources do for the screens that show them: TV mode, the outside
// program embedded in a screen and the favourites list.
namespace dw {

class frmSkin;

// Enters TV mode for the screen (writes its TVhwnd and OldTVParent).
void TVEnter(frmSkin& screen);
// Places the outside program named by the screen's AppName over its
// AppWindow rectangle, scaled to the shown size and moved by PosX, PosY.
void PlaceAppWindow(frmSkin& screen);
// Fills the current screen's browser list from favorites.ini.
void LoadFavorites();

}  // namespace dw
