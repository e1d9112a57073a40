#pragma once
// The screen list: finding loaded screens by their skin file name, and the
// screen cache that gives up the least recently shown screen when the list
// is full.
#include <functional>
#include <string>
#include <string_view>

#include "shell/ScreenHandle.h"

namespace dw {

class SkinForm;

// The slot of the loaded screen whose tag is name (exact, case included), or
// -1. Always -1 until a screen is current (the start-up has shown the main
// menu); of two slots with one tag, the higher wins; empty slots are passed.
int FindScreen(std::string_view name);

// The current screen's handle; the empty handle when no loaded screen is
// current.
ScreenHandle CurrentScreenHandle();
// The current screen's form; nullptr when no loaded screen is current.
SkinForm* CurrentScreen();

// True when name is on the keep-loaded list: whole entries, any case.
bool IsKeptLoaded(std::string_view name);

// The slot whose screen may be given up for a new one: never-shown screens
// first, then the least recently shown; never the main menu, a kept screen,
// "destinator_gps.skin" (unless nothing else is left), the current screen or
// the issuing one. An empty slot is taken at once. -1 when only the current
// or the issuing screen would do: the list then grows instead.
int FindScreenToUnload(const ScreenHandle& issuing = {});

// Finds or makes the slot for a screen of skinFile and fills it: a loaded
// screen of that name is used as it is; else, when the list is full under
// `screenlimit`, the screen chosen above is unloaded and its slot reused,
// otherwise the list grows. load fills the new screen; when it answers false
// the new screen is unloaded, the last screen moves into its slot and the
// list shrinks, so it never has gaps. Answers the slot, or -1 on failure.
int PlaceScreen(std::string_view skinFile, const ScreenHandle& issuing,
                const std::function<bool(SkinForm&)>& load);

}  // namespace dw
