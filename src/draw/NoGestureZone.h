#pragma once
// The no-gesture zones of a screen: rectangles (skin "NG" lines, some list
// and wheel items) where a stroke belongs to the screen, not to gestures.
#include "draw/GestureStroke.h"

namespace dw {

class SkinForm;

// The point (in shown pixels) lies strictly inside one of the screen's
// zones. A screen with no design size has none; a zone line with too few or
// non-numeric fields is passed over.
bool InNoGestureZone(const SkinForm& screen, StrokePoint point);

}  // namespace dw
