#pragma once
// The services a screen change calls around the switch itself: speaking a
// title, the sources' leave and enter steps, the snapshot window and window
// stacking. Each goes through its installed hook (CommandHooks) under the
// step guard; a hook not installed does nothing.
#include <cstdint>
#include <string>

#include "shell/ScreenHandle.h"

namespace dw {

class SkinForm;

// Speaks a title when speech is on (without lowering the player).
void SpeakText(const std::string& text, bool duck);
// Leaving oldScreen for the screen named target (as typed, lower-cased);
// oldScreen may come back replaced by the screen under a menu overlay.
void BeforeScreenChange(ScreenHandle& oldScreen, const std::string& target);
// After the new screen is shown: the current screen starts its idle and
// timer counts afresh and no idle phase is in force; then the sources'
// share of the work.
void AfterScreenChange(ScreenHandle& oldScreen, const std::string& target, bool resizeMenus);
// Builds a screen from a skin file through the installed loader hook, else
// with the skin loader.
bool LoadSkinFile(const std::string& folder, const std::string& file, SkinForm& screen, bool silent);
// Covers the display with a still of it, so the switch below is not seen.
void CopyCat();
// Takes the still away with an effect over seconds.
void HideEx(int16_t effect, double seconds);
void SetTopMost(uint64_t window);
void SetNotTopMost(uint64_t window);
void ShowAppWindow(const std::string& name, bool hide);
// Closes another program's window by name.
void CloseAppWindow(const std::string& name);
// The navigation embedded in screen keeps running when screen goes: its
// window is taken off the screen (only for a screen hosting it while it
// runs embedded).
void DetachIGuidance(const SkinForm& screen);
// A screen's window as the stacking services know it.
uint64_t WindowId(const SkinForm& screen);

}  // namespace dw
