#pragma once
// Values and services of subsystems built later that the screen heartbeat
// reads, writes or calls. Each starts neutral: a value reads as off, 0 or
// "", and a service that is not installed does nothing (a call whose answer
// is needed then counts as a failed step). The subsystem that owns it
// installs it.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/forms/FormHandle.h"

namespace dw {

// The application shell's windows and state.
struct ShellLink {
  // From the preparation for hibernation until the resume.
  bool Hibernated = false;
  // The embedded visualisation's window, 0 for none.
  uint64_t VisuWnd = 0;
  // The hidden main window's state: 0 normal, 1 minimised, 2 maximised.
  int16_t MainWindowState = 0;
  // Remembers the foreground window when it is not one of ours.
  std::function<void()> RememberForegroundApp;
  // Sends a text to the top-level window with that caption.
  std::function<void(const std::string& caption, const std::string& text)> SendCopyData;
  std::function<void(platform::FormHandle window)> SetForeground;
  // True when the window or a window below it has that class and text.
  std::function<bool(uint64_t window, const std::string& className, const std::string& text)> FindChildWindow;
  // Percent 100 or more makes the window opaque and clickable again.
  std::function<void(uint64_t window, int32_t percent, bool clickThrough)> SetWindowOpacity;
  // The wave-out volume: low 16 bits the left channel.
  std::function<uint32_t()> WaveOutVolume;
};

// Sources, playback and speech.
struct PlaybackLink {
  // One step of the pending fade-in (whose target the player's state keeps).
  std::function<void()> FadeInVolumeStep;
  // The speech voice, none until speech is installed: with "sapi5" on it
  // answers whether nothing is spoken within the wait, else whether it speaks.
  std::function<bool(int ms)> SpeechWaitUntilDone;
  std::function<bool()> SpeechSpeaking;
};

// The FM/AM radio's services. Its values (whether it is powered and active,
// its frequency, RDS texts, signal, scan counter) are the radio's state
// (app().radio); its preset search is the dispatcher's PresetSearch.
struct RadioLink {
  std::function<void()> PollRDS;
  std::function<void()> CheckTrafficAnnouncement;
  std::function<int16_t()> GetRadiatorFrequency;
  std::function<int16_t()> GetRadioWindowFrequency;
  std::function<void()> HideRadioWindow;
  std::function<void()> PollShark;
  std::function<std::string()> GetRdsStationName;
  std::function<std::string()> GetRdsText;
  std::function<int32_t()> GetSignal;
  std::function<bool()> IsStereo;
  std::function<void()> RefreshRadioDisplay;
  std::function<void()> RadioScanStep;
  std::function<void()> SelectCurrentPreset;
  std::function<void(bool flag)> RadioFineUp;
  std::function<void(bool flag)> RadioFineDown;
};

// The iGuidance navigation program and the place the GPS fix lies in (the
// fix itself is the navigation's, app().navigation.gps).
struct NavigationLink {
  std::function<void(double lat, double lon)> FindNearestZip;
  // The nearest entry of the ZIP table as the last search that found one
  // left it: its ZIP code, town, state and county; "" until then.
  std::string currentzip;
  std::string currentcity;
  std::string currentstate;
  std::string currentcounty;
  // The embedded iGuidance program's window, 0 for none.
  uint64_t IGuidanceWnd = 0;
  // The navigation window is attached to its screen.
  bool IGuidanceShown = false;
  bool IGuidanceFound = false;
  // The automatic switch to the navigation screen is in force.
  bool IGAutoGPSOn = false;
  bool IGPaused = false;
  double IGAutoTimer = 0;
  int32_t lastscreenswitchtime = 0;
};

// The screen refresh and the live values (the label text itself is the
// dispatcher's LabelText hook, the refresh the screens' UpdateScreen hook).
struct RefreshLink {
  // Sets the caption of the current screen's label with that code.
  std::function<void(const std::string& name, const std::string& text)> SetLabelByTag;
};

struct HeartbeatServices {
  ShellLink shell;
  PlaybackLink playback;
  RadioLink radio;
  NavigationLink navigation;
  RefreshLink refresh;
};

}  // namespace dw
