#pragma once
// Two small services of the screen management: the night-time dimmer over
// the whole display, and the placing of a screen shown as a menu.
#include <cstdint>

namespace dw {

class SkinForm;

// Darkens the display by level percent (0..85) with the dimmer window over
// the main menu's area, passing touches through; 0 hides it and keeps the
// remembered level. The same level twice is skipped unless forced; out of
// range levels and an error screen that is up change nothing.
void SetDimmerLevel(int level, bool force);

// Sizes a menu screen by its base picture and centres it in the shown area,
// shifted by its PosX/PosY, or puts it at a fixed place given by both
// "/POSX=" and "/POSY=". Only while resize is set.
void PlaceMenuForm(bool resize, SkinForm& screen);

}  // namespace dw
