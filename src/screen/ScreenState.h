#pragma once
// The screens' share of the program-wide state: the loaded screens and the
// hooks through which a screen reaches subsystems built later.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/pixels/Rect.h"
#include "screen/HeartbeatServices.h"
#include "screen/HeartbeatState.h"
#include "screen/lists/ListEventServices.h"
#include "screen/ScreenSaverValues.h"
#include "shell/ScreenHandle.h"
#include "screen/ScreenRegistry.h"
#include "screen/input/TouchServices.h"
#include "playback/video/VideoForm.h"

namespace dw {

struct ScreenHooks {
  // Refreshes a screen's labels, sliders and indicators; nothing happens
  // while no refresh is installed.
  std::function<void(SkinForm& screen)> UpdateScreen;
  // Moves and sizes another program's window, given in the screen's own
  // pixels, without changing its stacking or activating it; nothing happens
  // while no window registry is installed.
  std::function<void(SkinForm& screen, uint64_t window, const platform::Rect& place)> MoveAppWindow;
  // An indicator's state on a screen: "True", "False" or a picture name.
  // The indicators install it; until then every state reads "".
  std::function<std::string(const std::string& code, ScreenHandle screen)> GetIndicatorState;
};

struct ScreenState {
  ScreenRegistry Loaded;
  ScreenHooks Hooks;
  // The screen list: slot 0 the main menu, slots kept without gaps.
  std::vector<ScreenHandle> Screens;
  // The skin file name of the screen shown now; "" until the main menu is shown.
  std::string CurScreen;
  // True while one screen is being replaced by another.
  bool ScreenChanging = false;
  // Forces the transition effect for the next screen change.
  bool ForceEffectOn = false;
  // The screen is faded for idling; every show clears it.
  bool IdleFaded = false;
  // The heartbeat's own state, the idle fading's settings, and what the
  // heartbeat reaches of subsystems built later.
  HeartbeatState Heartbeat;
  ScreenSaverValues ScreenSaver;
  HeartbeatServices Services;

  // Touch input: the services it calls, the shared redraw rectangle and the
  // cursor position the double tap read last.
  TouchServices Touch;
  WorkRectangle WorkRect;
  CursorPoint CursorPos;
  // What the list handlers call of subsystems built later.
  ListEventServices Lists;
  // The video form: its idle count, the movie it plays, what it reports.
  VideoForm frmMP;
};

}  // namespace dw
