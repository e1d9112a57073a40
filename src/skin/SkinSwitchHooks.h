#pragma once
// What a skin folder switch calls of subsystems built later. Each starts as
// the least its owner promises (the comment names what is missing); a test
// may replace one to watch the switch's calls.
#include <functional>
#include <string>

namespace dw {

struct SkinSwitchHooks {
  // Releases the plug-ins: with false only those of the skin folder, the
  // global ones stay. The plug-in manager installs it at start-up.
  std::function<void(bool all)> UnloadPlugins = [](bool) {};
  // Unloads the video form (its resume file and list are written).
  std::function<void()> UnloadVideoForm;
  // Sets the map screen up again after its screen was rebuilt. Does nothing
  // until the map screen exists.
  std::function<void()> SetupMapScreen = [] {};
  // After "reloadskin": the open map counts as saved, so closing it asks nothing.
  std::function<void()> MarkMapSaved = [] {};
  // The gesture window's tracking timer off, and the gesture window loaded
  // afresh with its timer on. Do nothing until gestures exist.
  std::function<void()> StopGestureTracking = [] {};
  std::function<void()> RestartGestureTracking = [] {};
  // Whether another program's window named by a window spec is there.
  std::function<bool(const std::string& spec)> FindAppWindow;

  // Every hook at its default.
  SkinSwitchHooks();
};

}  // namespace dw
