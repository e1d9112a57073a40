#pragma once
// Keyboard keys (also steering-wheel and remote adapters that send key
// presses) bound to commands: keytbl.ini in the config folder, one row per
// line: key code, "," the command in double quotes, and optionally "," the
// skin file of the one screen the row applies on.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shell/ScreenHandle.h"

namespace dw {

// (1 Shift + 2 Ctrl + 4 Alt) * 1000 + the virtual key: 2013 is Ctrl+Enter.
int32_t KeyCode(bool shift, bool ctrl, bool alt, int32_t virtualKey);

// Fills KeyTable from keytbl.ini (any letter case), keeping the lines whose
// leading number is above 0, or with the ten built-in rows when the file
// does not exist. A file that keeps no line binds nothing.
void LoadKeyTable();

// The command (quotes included) of the first row for this code that applies
// on a screen with this tag; nullopt when no row matches or that row has no
// command.
std::optional<std::string> FindKeyCommand(int32_t code, std::string_view screenTag);

// Hands the bound command to Exec for the pressing screen. False when the
// key is not bound, so the screen's own key handling takes it.
bool RunKeyCommand(int32_t code, const ScreenHandle& screen);

}  // namespace dw
