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
  // Until the tuning of every back end is built: the tuner devices only.
  std::function<void(int32_t frequency, bool force)> RadioTune;
  // Mutes or unmutes the configured back end, inverting RadioMuted. Until
  // the muting of every back end is built: the tuner devices only.
  std::function<void()> RadioToggleMute;

  // Posts a message number with its word parameter to RadioWindow (the
  // Radiator program's tuning message). Until posted messages reach other
  // programs: nothing is sent.
  std::function<void(int32_t message, int32_t wParam)> PostRadioMessage;

  // The preset list: reads rcache.ini (its line 1 the frequency), writes it
  // (path "" the cache's rcache.ini), refills the screen's list. Until the
  // presets are built: only line 1's frequency is read.
  std::function<void()> LoadPresets;
  std::function<void(const std::string& path)> SavePresets;
  std::function<void(bool toEnd, bool keepSelection)> FillPresetList;

  // Fills the programme-type names, RDS or RBDS by "userbds" (the
  // programme types are not built yet: nothing to fill).
  std::function<void()> FillPTYNames;

  // The radioSHARK program (not driven yet: nothing starts or closes).
  std::function<void()> SharkStart;
  std::function<void()> SharkClose;

  // The HD Radio receiver (no receiver control yet: none is open or
  // powered, none has tuned, muting does nothing).
  std::function<bool()> HDOpenAndPowered;
  std::function<bool()> HDPowered;
  std::function<bool()> HDRadioTuned;
  std::function<void()> HDMuteOff;
  std::function<void()> HDMuteOn;

  // Every hook at its default.
  RadioHooks();
};

}  // namespace dw
