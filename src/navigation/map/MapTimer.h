#pragma once
// The map screen's once-a-second work, from the end of loading to the
// unloading, whether the map is the current screen or not: it brings the
// overlay back when the pointer comes onto the screen, polls the GPS, fills
// the status row, moves and turns the position pin, zooms by speed, keeps
// the position on the map, follows the route with its announcements,
// names the street at the position and hides the overlay after
// "videohidetime" seconds without input.
namespace dw {

// One tick of TimerUpdate. Ticks closer than a second to the last full one
// only poll the GPS.
void MapTimerUpdate();

}  // namespace dw
