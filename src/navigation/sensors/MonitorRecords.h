#pragma once
// The two hardware-monitor records the label codes read: the motherboard
// monitor's list of 100 readings and the fan monitor's three tables of 31
// 16-bit values. Both are filled from the kernel's hwmon tree
// (HwmonSensors.h); a machine without one gives all zeros.
#include <array>
#include <cstdint>

namespace dw {

inline constexpr int kMbmSensorCount = 100;
inline constexpr int kSpeedFanValueCount = 31;

// Sensor i (0..99): the temperatures in degrees Celsius, then the voltages
// in volts, then the fan speeds in rpm, as the hwmon tree lists them.
struct MBMRecord {
  std::array<double, kMbmSensorCount> Sensors{};
  bool operator==(const MBMRecord&) const = default;
};

// Temperature i in hundredths of a degree Celsius, fan i in rpm, voltage i
// in hundredths of a volt; each clamped to -32768..32767. Voltage 30 lies
// past the end of the monitor's block and is always 0.
struct SpeedFanRecord {
  std::array<int16_t, kSpeedFanValueCount> Temperatures{};
  std::array<int16_t, kSpeedFanValueCount> Fans{};
  std::array<int16_t, kSpeedFanValueCount> Voltages{};
  bool operator==(const SpeedFanRecord&) const = default;
};

}  // namespace dw
