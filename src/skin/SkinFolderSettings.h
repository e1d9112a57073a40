#pragma once
// The skin folder's two settings files. general.ini gives the skin's design
// size, shown size and position (read into the main menu screen, whose
// window follows each line at once) and its day and night gamma and dimmer
// values. skin.ini names screens to load ahead and screens never to give
// up, and every one of its lines becomes a variable.
#include <string>
#include <string_view>
#include <vector>

namespace dw {

class SkinForm;

// Reads general.ini at path into the main menu screen and the gamma and
// dimmer settings, line by line in file order. Afterwards a missing or zero
// design width or height gets one "WARNING! " line each, since every scaling
// by it is skipped. False when the file cannot be read.
bool ReadGeneralIni(const std::string& path, SkinForm& screen);

// Reads "skin.ini" of the skin folder `skinpath` (found without regard to
// case): preload and keeploaded names join their lists, every line becomes a
// variable. Then the keep-loaded rule of the screen limit applies, also when
// there is no such file.
void LoadSkinIni();

// The preload entries the skin folder's skin.ini adds, in its order, read
// and changing nothing (each as LoadSkinIni would add it to an empty list).
std::vector<std::string> SkinIniPreloads(const std::string& skinFolder);

// The name, blanks around it removed, equals an entry of the list (entry 0
// is unused) without regard to case.
bool ListHolds(const std::vector<std::string>& list, std::string_view name);

// Raises a set screen limit to the number of keep-loaded entries + 1 when it
// is not above that, so one slot beyond the kept screens remains; an unset
// limit (0, no bound) stays unset.
void ApplyKeepLoadedLimit();

}  // namespace dw
