#pragma once
// The skin loader's share of the program-wide state.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "shell/ScreenHandle.h"
#include "skin/SkinHooks.h"
#include "skin/SkinSwitchHooks.h"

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

  // ---- Skin folder switches ----
  // The folder whose main menu loaded last: a switch that cannot use the
  // folder asked for stays with, or goes back to, this one.
  std::string LoadedSkinPath;
  // Screens that outlived a switch because another program lives on in
  // their window; only the window is left of each.
  std::vector<ScreenHandle> KeptScreens;
  // Folders the automatic day/night switch was refused, each reported once:
  // false for a folder that failed the check (asked again at every switch),
  // true for one whose main menu did not load (not tried again
  // automatically, only by a command).
  std::map<std::string, bool> RefusedAutoFolders;
  SkinSwitchHooks Switch;
};

}  // namespace dw
