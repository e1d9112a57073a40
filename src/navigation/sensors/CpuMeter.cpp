#include "navigation/sensors/CpuMeter.h"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <memory>

#include "shell/App.h"

namespace dw {
namespace {

// The fields of the aggregate line: user, nice, system, idle, iowait, irq,
// softirq, steal, guest, guest_nice. The first four are there on every
// kernel; guest and guest_nice are counted in user and nice already.
constexpr size_t kCpuFieldsRequired = 4;
constexpr size_t kCpuFieldsCounted = 8;
constexpr size_t kCpuIdleField = 3;
constexpr size_t kCpuIowaitField = 4;
// The aggregate line comes first; this much of the file always holds it.
constexpr size_t kProcStatHead = 4096;

bool IsCpuBlank(char c) { return c == ' ' || c == '\t'; }

// The first line of text beginning "cpu" and a blank (not "cpu0").
std::optional<std::string_view> AggregateCpuLine(std::string_view text) {
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view line = text.substr(at, end - at);
    if (line.size() > 3 && line.starts_with("cpu") && IsCpuBlank(line[3])) return line.substr(3);
    at = end + 1;
  }
  return std::nullopt;
}

// Halves to even: the idle share's rounding to four places, in whole
// ten-thousandths.
uint64_t IdleTenThousandths(uint64_t part, uint64_t whole) {
  const unsigned __int128 scaled = static_cast<unsigned __int128>(part) * 10000;
  uint64_t q = static_cast<uint64_t>(scaled / whole);
  const unsigned __int128 twice = (scaled % whole) * 2;
  if (twice > whole || (twice == whole && (q & 1) != 0)) ++q;
  return q;
}

}  // namespace

std::optional<CpuTimes> ParseCpuLine(std::string_view statText) {
  const auto line = AggregateCpuLine(statText);
  if (!line) return std::nullopt;
  uint64_t fields[kCpuFieldsCounted] = {};
  size_t count = 0;
  const char* p = line->data();
  const char* end = p + line->size();
  while (count < kCpuFieldsCounted) {
    while (p < end && IsCpuBlank(*p)) ++p;
    if (p == end) break;
    const auto [next, ec] = std::from_chars(p, end, fields[count]);
    if (ec != std::errc()) break;
    ++count;
    p = next;
  }
  if (count < kCpuFieldsRequired) return std::nullopt;
  CpuTimes times;
  for (size_t i = 0; i < count; ++i) {
    if (__builtin_add_overflow(times.total, fields[i], &times.total)) return std::nullopt;
  }
  times.idle = fields[kCpuIdleField] + fields[kCpuIowaitField];
  if (times.idle < fields[kCpuIdleField]) return std::nullopt;
  return times;
}

std::optional<int32_t> CpuLoadBetween(const CpuTimes& before, const CpuTimes& now) {
  // No time between the two, or counters that went back (another boot):
  // nothing to measure.
  if (now.total <= before.total || now.idle < before.idle) return std::nullopt;
  const uint64_t share = IdleTenThousandths(now.idle - before.idle, now.total - before.total);
  // 100 - 100 x share + 0.5, its whole part: (10000 - share + 50) / 100.
  if (share >= 10050) return 0;
  return static_cast<int32_t>(std::min<uint64_t>((10050 - share) / 100, 100));
}

std::optional<CpuTimes> ProcStatCpuMeter::ReadTimes() {
  ++reads_;
  const int fd = ::open(statPath_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  char head[kProcStatHead];
  const ssize_t n = ::read(fd, head, sizeof head);
  ::close(fd);
  if (n <= 0) return std::nullopt;
  return ParseCpuLine(std::string_view(head, static_cast<size_t>(n)));
}

void ProcStatCpuMeter::Initialize() {
  if (const auto times = ReadTimes()) previous_ = *times;
}

int32_t ProcStatCpuMeter::Query() {
  const platform::SteadyTime now = clock_.Now();
  // Several labels refreshed in the same second share one measurement.
  if (measured_ && now - measuredAt_ < std::chrono::seconds(1)) return result_;
  measured_ = true;
  measuredAt_ = now;
  const auto times = ReadTimes();
  if (!times) return -1;
  if (const auto load = CpuLoadBetween(previous_, *times)) result_ = *load;
  previous_ = *times;
  return result_;
}

void RegisterCpuMeters(platform::ObjectFactory& factory, const platform::Clock& clock) {
  for (const char* name : {kCpuMeterNTName, kCpuMeterName})
    factory.Register(name, [&clock] { return std::make_unique<ProcStatCpuMeter>(clock); });
}

std::optional<int32_t> QueryCpuMeter() {
  auto* meter = dynamic_cast<CpuMeter*>(app().startup.CPUMeter.get());
  if (!meter) return std::nullopt;
  const int32_t load = meter->Query();
  if (load < 0) return std::nullopt;
  return load;
}

}  // namespace dw
