#pragma once
// The operations the radio's start and stop call that belong to parts of
// the radio built apart (tuning and muting, presets, the radioSHARK
// program, the HD Radio receiver). Each starts as the least form its owner
// promises, the comment naming what is missing; the owner installs its own,
// and a test may replace one to watch the calls.
#include <cstdint>
#include <functional>
#include <string>

namespace dw {

struct RadioHooks {
  // Tunes the configured back end (force: even to the frequency tuned).
  std::function<void(int32_t frequency, bool force)> RadioTune;
  // Mutes or unmutes the configured back end, inverting RadioMuted.
  std::function<void()> RadioToggleMute;

  // Posts a message number with its word parameter to RadioWindow (the
  // Radiator program's messages).
  std::function<void(int32_t message, int32_t wParam)> PostRadioMessage;

  // The preset list: reads rcache.ini (its line 1 the frequency), writes it
  // (path "" the cache's rcache.ini), refills the screen's list.
  std::function<void()> LoadPresets;
  std::function<void(const std::string& path)> SavePresets;
  std::function<void(bool toEnd, bool keepSelection)> FillPresetList;

  // Fills the programme-type names, RDS or RBDS by "userbds", from the
  // tables and RDS.ini or RBDS.ini.
  std::function<void()> FillPTYNames;

  // The radioSHARK tuner (radio mode 6) started and closed; its tuning: a
  // frequency in the radio's units, the dial moved by step positions, the
  // seek up and the mute toggle.
  std::function<void()> SharkStart;
  std::function<void()> SharkClose;
  std::function<void(double frequency)> SharkTune;
  std::function<void(int32_t up, int16_t step)> SharkTuneStep;
  std::function<void()> SharkSeek;
  std::function<void()> SharkMute;

  // The HD Radio receiver MainWindow.oHD (none is open or powered, and calls
  // do nothing, before its first power-on).
  std::function<bool()> HDOpenAndPowered;
  std::function<bool()> HDPowered;
  std::function<bool()> HDRadioTuned;
  std::function<void()> HDMuteOff;
  std::function<void()> HDMuteOn;
  // Tunes to a text such as "101.1 FM" or "1010 AM"; seeks.
  std::function<void(const std::string& text)> HDTune;
  std::function<void(bool up)> HDSeek;

  // Every hook at its default.
  RadioHooks();
};

}  // namespace dw
