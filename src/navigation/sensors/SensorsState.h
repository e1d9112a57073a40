#pragma once
// The sensors' share of the program-wide state: the readings of the
// temperature and voltage boards, what each board sent that no line feed
// has ended yet, and the hardware monitors' records.
#include <array>
#include <string>

#include "navigation/DeviceWarning.h"
#include "navigation/sensors/HwmonSensors.h"
#include "navigation/sensors/MonitorRecords.h"
#include "platform/loop/Clock.h"

namespace dw {

// What no board reading says: a temperature of -1000 is no data.
inline constexpr float kNoTemperature = -1000;

struct SensorsState {
  // Sensors 1 to 4 at index 0 to 3: degrees in each sensor's own unit
  // (dw.ini "temp1".."temp4"), kNoTemperature for no data. The start-up
  // sets them to no data.
  std::array<float, 4> Temps{kNoTemperature, kNoTemperature, kNoTemperature, kNoTemperature};
  // Volts 1 to 4 at index 0 to 3; 0 is shown as no reading.
  std::array<float, 4> Volts{};

  // Text from each board not yet ended by a line feed, carriage returns
  // left out; emptied past kMaxBoardBuffer.
  std::string TempBuffer;
  std::string VoltBuffer;
  // The last temperature poll that got data or restarted the port; unset
  // until the first poll, which starts the count.
  platform::SteadyTime TempTimer{};
  bool TempTimerSet = false;
  // The temperature board stays silent since its restart was logged.
  bool TempSilenceLogged = false;
  DeviceWarning BoardOverflow{"SENSORS"};

  // The hardware monitors' records, replaced on every temperature poll.
  MBMRecord MBMData;
  SpeedFanRecord SpeedFanData;
  HwmonSensors Hwmon;
  // The kernel's hwmon tree when dw.ini names no other: the program's entry
  // sets kHwmonDefaultRoot; a fresh state has none (no monitors, zeros).
  std::string KernelHwmonRoot;
};

}  // namespace dw
