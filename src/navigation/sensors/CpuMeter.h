#pragma once
// The processor load meter the start-up creates by name as `CPUMeter`:
// Initialize once, Query whenever a "cpu" label or slider is refreshed,
// Terminate before it is released. ProcStatCpuMeter measures from the
// kernel's /proc/stat, at most once a second; it answers to both class
// names the start-up may ask for.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/loop/Clock.h"
#include "platform/system/ObjectFactory.h"

namespace dw {

inline constexpr const char* kProcStatPath = "/proc/stat";
// The class names the start-up creates the meter by: the first on every
// system of today, the second where the older one was asked for.
inline constexpr const char* kCpuMeterNTName = "clsCPUUsageNT";
inline constexpr const char* kCpuMeterName = "clsCPUUsage";

// The counts of /proc/stat's aggregate "cpu" line, in clock ticks.
struct CpuTimes {
  uint64_t idle = 0;   // idle + iowait
  uint64_t total = 0;  // every field but guest and guest_nice (user holds them)
  bool operator==(const CpuTimes&) const = default;
};

class CpuMeter : public platform::Object {
 public:
  virtual void Initialize() = 0;
  // The load in percent, 0 to 100; -1 when the system cannot be read.
  virtual int32_t Query() = 0;
  virtual void Terminate() = 0;
};

// The busy share of all processors together since the previous
// measurement, from the aggregate "cpu" line of /proc/stat. Within a second
// of the last measurement the stored result is answered without reading.
class ProcStatCpuMeter final : public CpuMeter {
 public:
  // clock must outlive the meter.
  explicit ProcStatCpuMeter(const platform::Clock& clock, std::string statPath = kProcStatPath)
      : clock_(clock), statPath_(std::move(statPath)) {}

  void Initialize() override;
  int32_t Query() override;
  void Terminate() override {}

  // The readings of the file so far (a test sees a query answered from
  // the stored result).
  uint64_t Reads() const { return reads_; }

 private:
  std::optional<CpuTimes> ReadTimes();

  const platform::Clock& clock_;
  std::string statPath_;
  // The previous measurement; zeros before the first, so that a meter
  // whose Initialize could not read measures since the start of the system.
  CpuTimes previous_;
  int32_t result_ = 0;
  bool measured_ = false;
  platform::SteadyTime measuredAt_{};
  uint64_t reads_ = 0;
};

// The counts of the aggregate "cpu" line of a /proc/stat text: none when
// the text has no such line or it holds fewer than its first four numbers.
std::optional<CpuTimes> ParseCpuLine(std::string_view statText);

// The load in percent between two readings: the idle share rounded to four
// places (halves to even), 100 - 100 x share rounded half up, kept within
// 0..100; none when no time passed between them.
std::optional<int32_t> CpuLoadBetween(const CpuTimes& before, const CpuTimes& now);

// Registers ProcStatCpuMeter under both names the start-up asks for.
void RegisterCpuMeters(platform::ObjectFactory& factory, const platform::Clock& clock);

// The load of the start-up's `CPUMeter`; none without a meter or when its
// query fails.
std::optional<int32_t> QueryCpuMeter();

}  // namespace dw
