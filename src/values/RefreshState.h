#pragma once
// The screen refresh's share of the program-wide state: the song-change
// counters, the position waiting for the next song change, and the services
// of other subsystems the refresh calls. Each service starts as its owner's
// function where that exists, else empty (the comment names the owner); an
// empty service is not called, and a value it would give is not used. A
// test may replace one to watch or steer the calls.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/forms/FormHandle.h"
#include "platform/windows/WindowHandle.h"
#include "shell/GammaTriple.h"

namespace dw {

class SkinForm;

struct RefreshServices {
  // The GPS fix's sources (the navigation's poll), the hardware monitors
  // with the temperature board, and the voltage board (the sensors' polls).
  std::function<void()> PollGPS;
  std::function<void()> PollSensors;
  std::function<void()> PollVoltageSensors;

  // Another program's window placed over a rectangle of ours, in screen
  // pixels, inside the screen's window (the window registry installs it).
  std::function<void(const std::string& name, int32_t left, int32_t top, int32_t width, int32_t height,
                     platform::FormHandle screen)>
      EmbedAppWindow;
  // The caption of another program's window (the window registry installs
  // it; until then no caption is known).
  std::function<std::string(platform::WindowHandle window)> GetWindowCaption;
  // Brings another program's window to the front (the window registry).
  std::function<void(platform::WindowHandle window)> SetForeground;
  // Types keys ("{ENTER}") into another program's window and waits until
  // they are processed (the window registry installs it).
  std::function<void(platform::WindowHandle window, const std::string& keys)> SendKeysToApp;
  // Writes a mixer line's stored volume to the device again.
  std::function<void(int32_t position)> ApplySourceVolume;

  // Tells the voice control whether the player plays (voice control
  // installs it).
  std::function<void(bool playing)> VoiceIfPlaying;
  // One step of the speed-dependent master volume.
  std::function<void()> UpdateSpeedVolume;

  // Sets the day/night state from the position (0, 0: the fixed day and
  // night times) and answers the minutes into a sunrise or sunset (the
  // navigation's day/night computation).
  std::function<int32_t(double longitude, double latitude, int16_t offset)> UpdateDayNight;
  // The gamma between the day and the night triple for those minutes of a
  // transition (the navigation's day/night computation).
  std::function<GammaTriple(const GammaTriple& day, const GammaTriple& night, int32_t minutes)> BlendGamma;
  std::function<void(int16_t red, int16_t green, int16_t blue)> SetGamma;
  std::function<void(int level, bool force)> SetDimmerLevel;
  // Switches the skin folder ("dayskin" or "nightskin"), unloading every
  // screen; true when it switched (skin switching installs it).
  std::function<bool(const std::string& which, SkinForm& screen)> ChangeSkin;

  // The picture of a radio station by its frequency.
  std::function<std::string(int32_t frequency)> GetRadioArtPath;

  // Every service at its default.
  RefreshServices();
};

struct RefreshState {
  // The player's list position + 1 at the last song change, and the value
  // before that ("recall" goes back to it).
  int32_t CurTrack = 0;
  int32_t LastTrack = 0;
  // The file at that position then: another list loaded while its first
  // song plays stands at the same position, yet it is another song.
  std::string CurTrackFile;
  // A list position to play at the next song change ("setnext"); -1 none.
  int32_t PlaylistPos = -1;
  // "day", "night", "sunrise" or "sunset"; written by the day/night
  // computation, "" until it has run.
  std::string DayNight;
  RefreshServices Services;
};

}  // namespace dw
