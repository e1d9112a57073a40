#pragma once
// The map screen's window: a black borderless form over the main screen,
// the status row of 40 pixels on top and the map below it, drawn from the
// map control (or an outside map program's window embedded there).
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

}  // namespace dw
