#pragma once
// The map screen's window: a black borderless form over the main screen,
// the status row of 40 pixels on top and the map below it, drawn from the
// map control (or an outside map program's window embedded there).
#include <cstdint>
#include <string>

namespace dw {

namespace platform {
class Form;
}

// The loaded window; none before loading or without a display.
platform::Form* MapWindowForm();
// Makes the window with its status row and map area, hidden.
void LoadMapWindow();
// Lays the window over the form's place and the map area under the row.
void PlaceMapWindow();
// Draws the map control's picture into the map area.
void RepaintMapWindow();
void ShowMapWindowForm();
void HideMapWindowForm();
void UnloadMapWindow();

// The once-a-second timer TimerUpdate of the window (none without it).
void SetMapTimer(bool on);
bool MapTimerOn();
// The status row: a label's text (written only when it changes), the fix
// lamp's fill colour (0x00BBGGRR) and lblAddress, whose text the form also
// keeps for a program without a window.
void SetMapStatusText(const char* label, const std::string& text);
std::string MapStatusText(const char* label);
void SetMapValidColour(uint32_t colour);
void SetMapAddress(const std::string& text);

}  // namespace dw
