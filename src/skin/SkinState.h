#pragma once
// The skin loader's share of the program-wide state.
#include <cstdint>

#include "skin/SkinHooks.h"

namespace dw {

struct SkinState {
  // The screen dimmer's level in percent of opacity, 0 to 85; every skin
  // load takes it from the variable "dimmerlevel".
  int16_t dimmerlevel = 0;
  // The dimmer level applied last; -1 after the video screen hid the dimmer.
  int16_t LastDimmer = 0;
  // Set by the menu command while it places a menu screen.
  bool ResizeMenus = false;
  SkinLoaderHooks Hooks;
};

}  // namespace dw
