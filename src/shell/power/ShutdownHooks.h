#pragma once
// The other subsystems' operations the shutdown calls, in the order it
// calls them. Each starts as its owner's function where that exists, else
// as the least form its owner promises (the comment names what is missing).
// A test may replace one to watch the shutdown's calls.
#include <cstdint>
#include <functional>
#include <string>

#include "shell/ScreenHandle.h"

namespace dw {

struct ShutdownHooks {
  // Runs a wrapped command text for a screen (the dispatcher).
  std::function<void(const std::string& command, ScreenHandle screen)> Exec;
  // Sets the active source's volume at once (the sources).
  std::function<void(int32_t volume)> SetActiveSourceVolume;
  // Unloads the gesture window (gestures are not built: nothing to unload).
  std::function<void()> UnloadGestureWindow;
  // Leaving a screen for no screen (the sources).
  std::function<void(ScreenHandle screen, const std::string& target)> BeforeScreenChange;
  // The tuners and receivers (the radio is not built: nothing to stop).
  std::function<void(bool off)> StopRadio;
  std::function<void()> SRInActive;
  std::function<void()> SRPowerOFF;
  std::function<void()> XMInActive;
  std::function<void()> XMPowerOFF;
  std::function<void()> HDRadioPowerOff;
  // Writes resume.ini: keep the track lines; ask the player for its data.
  std::function<void(bool keepTrack, bool askPlayer)> SaveResume;
  std::function<void()> SaveTagCache;
  // Releases every plug-in (the table the dispatcher holds).
  std::function<void(bool all)> UnloadPlugins;
  // Unloads the dimmer and error screen (hides it until it can be unloaded).
  std::function<void()> UnloadDimmer;
  // The map screen and the Map Monkey link (navigation is not built).
  std::function<void()> UnloadMapScreen;
  std::function<void()> UnloadMapMonkey;
  // Closes another program's window by name (the window registry).
  std::function<void(const std::string& name)> CloseAppWindow;
  std::function<void(ScreenHandle screen)> UnloadScreen;
  // The video form, the browser remote (not built) and the serial ports.
  std::function<void()> UnloadVideoForm;
  std::function<void()> CloseBrowser;
  std::function<void()> CloseComPorts;
  std::function<void(int32_t volume)> ApplyLoudness;
  std::function<void()> CloseMixer;
  std::function<void()> RestoreGamma;
  // True when a mode of that size, depth and rate (0: any) was set.
  std::function<bool(int32_t width, int32_t height, int32_t bits, int32_t rate)> SetDisplayMode;
  // Shows (show true) or hides another program's window by window spec.
  std::function<void(const std::string& spec, bool show)> ShowAppWindow;
  // Closes the phone link (not built: nothing to close).
  std::function<void()> ClosePhoneLink;
  // Copies the cache files, the playlist and the log to the save drive.
  std::function<void(const std::string& drive)> CopyFiles;
  // Runs the whole start-up again in this process.
  std::function<void()> LoadLoader;
  // Ends the process at once with this status, running no destructors.
  std::function<void(int status)> EndProcess;

  // Every hook at its default.
  ShutdownHooks();
};

}  // namespace dw
