#pragma once
// The values the start-up fills for the rest of the system, the small
// start-up files' values, and the outside objects it creates.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/FormHandle.h"
#include "startup/OutsideObjects.h"
#include "startup/StartupHooks.h"

namespace dw {

// The volume-dependent equaliser boost (DynEQ.ini), at its defaults.
struct DynEQValues {
  bool eqboost = false;
  double maxvol = 50;
  double minvol = 20;
  std::array<double, 10> EqBoostTable{30, 20, 10, 0, 0, 0, 0, 5, 10, 15};
};

// One row of the volume step table (voltable.ini): below threshold percent
// a volume step is step percent.
struct VolTableRow {
  float threshold = 0;
  float step = 0;
  bool operator==(const VolTableRow&) const = default;
};

struct StartupState {
  // The process's whole command line ("/2" and "/Q" are looked for in it).
  std::string CommandLine;
  // The desktop has no window of its own here: none.
  platform::FormHandle DesktopWnd;

  // The master volume of the speed rule "gain" at speed 0 (mixer scale).
  int32_t BaseVol = 0;
  int32_t WaveVolume = 0;
  // The wave-out reading main() took before the player's library began to
  // load, until the defaults step takes it (FirstWaveReading.h).
  std::optional<std::optional<uint32_t>> FirstWaveReading;
  bool ScanOn = false;
  bool RDSAF = false;
  bool RDSTA = false;
  std::string TimeZoneOffset;
  bool NTPlatform = false;
  bool VistaPlatform = false;
  struct {
    int32_t x = 0;
    int32_t y = 0;
  } MouseParkPos;
  // The MediaInfo library is linked in; tests switch it off.
  bool MediaInfoPresent = true;
  int16_t WasRadio = 0;
  // Gesture lines; slot 0 stays empty.
  std::vector<std::string> Gestures{""};

  DynEQValues DynEQ;
  std::vector<VolTableRow> VolTable{VolTableRow{}};

  std::shared_ptr<SpeechObject> SpeechVoice;
  std::shared_ptr<PhidgetInterfaceKit> PhidgetKit;
  std::shared_ptr<platform::Object> VoiceCommands;
  std::shared_ptr<platform::Object> CPUMeter;
  // The picture wrapper's global object while fastmode -1 drawing is on.
  std::shared_ptr<platform::Object> GdiPlus;
  // The main window, once loaded.
  platform::FormHandle MainWindow;

  // Start-up steps the main menu's first frame does not need, by name, in
  // the order they run (AfterFirstFrame.h).
  std::deque<std::pair<std::string, std::function<void()>>> AfterFirstFrame;
  bool RunningAfterFirstFrame = false;

  StartupHooks Hooks;
};

}  // namespace dw
