#pragma once
// LoadSkin: turns one skin file of a skin folder into a screen. Loading the
// main menu "menu.skin" also (re)reads the skin folder's settings: its
// general.ini, the command substitution table, its skin.ini and its
// plug-ins; every other screen copies its geometry from the main menu
// screen in slot 0 of the screen list.
#include <optional>
#include <string>
#include <vector>

namespace dw {

class SkinForm;

// The skin file name compared exactly, case included: "Menu.skin" is an
// ordinary screen.
inline constexpr const char* kMainMenuSkin = "menu.skin";

// Fills the new, empty screen from skinFile in skinFolder: geometry, the
// screen's defaults, pictures, item and option lines, and finally its Tag.
// True when the screen is complete; false when it must not be shown (a
// missing file, a header that is not a skin's, pictures that failed). With
// silent, a missing skin file or picture shows no error screen. Nothing is
// undone on false; the caller disposes of the screen. A main menu that
// loads makes its folder the LoadedSkinPath.
bool LoadSkin(const std::string& skinFolder, const std::string& skinFile, SkinForm& screen, bool silent);

// The names of a skin file's picture line, read as LoadSkin reads them and
// changing nothing; none when the file is missing or holds no skin.
std::optional<std::vector<std::string>> SkinPictureNames(const std::string& skinFolder,
                                                        const std::string& skinFile);

}  // namespace dw
