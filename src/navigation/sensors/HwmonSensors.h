#pragma once
// The kernel's hardware monitors in place of the two monitor programs: the
// hwmon tree (/sys/class/hwmon, or the folder the dw.ini key "hwmonroot"
// names) read into the records of MonitorRecords.h. Every hwmonN folder's
// tempN_input (millidegrees Celsius), inN_input (millivolts) and fanN_input
// (rpm) files count, in the order of hwmonN and then of N, each number
// compared as a number.
//
// The tree is looked for again once a minute, at once when its root has
// gone or another root is named, and its files are read at most once a
// second: the screen refresh asks on every tick. A file that cannot be read
// or holds no number keeps its last value; no tree at all gives zeros.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "navigation/DeviceWarning.h"
#include "navigation/sensors/MonitorRecords.h"
#include "platform/loop/Clock.h"

namespace dw {

// The default root, and the setting that names another one (absolute, or
// relative to the config folder).
inline constexpr const char* kHwmonDefaultRoot = "/sys/class/hwmon";
inline constexpr const char* kHwmonRootKey = "hwmonroot";
// A tree is walked no further than this many entries: a real one holds a
// few dozen.
inline constexpr size_t kMaxHwmonEntries = 100000;

class HwmonSensors {
 public:
  // Brings the records up to date for now: reads the files when a second
  // has passed since the last reading, first finding the tree again when
  // it is due. True when it read them.
  bool Refresh(platform::SteadyTime now) {
    const bool due = !read_ || now - readAt_ >= std::chrono::seconds(1);
    if (due) RefreshNow(now);
    tooLarge_.Tick(now);
    return due;
  }

  const MBMRecord& Mbm() const { return mbm_; }
  const SpeedFanRecord& SpeedFan() const { return speedFan_; }
  // The number of value files read so far.
  uint64_t FilesRead() const { return filesRead_; }

 private:
  struct Input {
    std::string path;
    int64_t value = 0;
  };

  void RefreshNow(platform::SteadyTime now);
  void Scan(const std::string& root, platform::SteadyTime now);
  void ReadValues();
  void BuildRecords();

  std::string root_;
  bool scanned_ = false;
  platform::SteadyTime scannedAt_{};
  bool read_ = false;
  platform::SteadyTime readAt_{};
  std::vector<Input> temps_;
  std::vector<Input> volts_;
  std::vector<Input> fans_;
  MBMRecord mbm_;
  SpeedFanRecord speedFan_;
  uint64_t filesRead_ = 0;
  DeviceWarning tooLarge_{"SENSORS"};
};

// The root the settings name now: "hwmonroot" made absolute, else the
// kernel's tree as the running program installs it (SensorsState's
// KernelHwmonRoot; none in a fresh state, so that tests never read the
// machine's own monitors).
std::string HwmonRoot();

// The hwmon value text: an optionally signed whole number, blanks and a line
// end around it allowed; none for anything else.
std::optional<int64_t> ParseHwmonValue(std::string_view text);

}  // namespace dw
