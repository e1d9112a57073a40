/*
 * Walks the hwmon tree, reads its value files and lays the numbers out in the two monitor records.
 * A refresh keeps a fixed order: RefreshNow resolves the root, Scan lists the input files when a
 * new walk is due, ReadValues updates their numbers, and BuildRecords rebuilds both records. The
 * three lists carry each file's last good number from one refresh to the next, so a failed read
 * leaves it standing.
 */
#include "navigation/sensors/HwmonSensors.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <tuple>

#include "shell/App.h"
#include "shell/FileManager.h"

namespace dw {
namespace {

namespace fs = std::filesystem;

// A name's number after its prefix and before its suffix ("temp12_input":
// 12); none when the name is not of that form.
std::optional<uint32_t> HwmonNumberBetween(std::string_view name, std::string_view prefix, std::string_view suffix) {
  // The size test demands at least one character between prefix and suffix, so "temp_input" is
  // refused and the length taken below cannot wrap.
  if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix))
    return std::nullopt;
  const std::string_view digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  // Nine digits reach at most 999999999, which fits uint32_t.
  if (digits.size() > 9) return std::nullopt;
  uint32_t n = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // The number must fill the whole middle: "temp1_max_input" leaves "1_max" and is refused.
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return n;
}

enum class HwmonKind { Temperature, Voltage, Fan };

struct HwmonFile {
  HwmonKind kind;
  uint32_t device;
  uint32_t number;
  std::string path;
};

// number is written only when a kind is returned.
std::optional<HwmonKind> HwmonKindOf(std::string_view name, uint32_t& number) {
  static constexpr std::pair<std::string_view, HwmonKind> kPrefixes[] = {
      {"temp", HwmonKind::Temperature}, {"in", HwmonKind::Voltage}, {"fan", HwmonKind::Fan}};
  for (const auto& [prefix, kind] : kPrefixes)
    if (auto n = HwmonNumberBetween(name, prefix, "_input")) {
      number = *n;
      return kind;
    }
  return std::nullopt;
}

// NaN passes through clamp and has no defined conversion to int16_t, so it is caught first. A fan
// at 40000 rpm gives 32767.
int16_t HwmonClamp16(double value) {
  if (std::isnan(value)) return 0;
  return static_cast<int16_t>(std::clamp(std::round(value), -32768.0, 32767.0));
}

// Reads one small sysfs file whole; none when it cannot be opened or read.
std::optional<int64_t> ReadHwmonValueFile(const std::string& path) {
  // O_NONBLOCK keeps the open from hanging should the path be a FIFO without a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  // An int64_t takes at most 20 characters with its sign, which leaves room for blanks and a line
  // end; a read that fills all 32 bytes counts as too long.
  char text[32];
  const ssize_t n = ::read(fd, text, sizeof text);
  ::close(fd);
  // A file longer than any number is no value file.
  if (n <= 0 || static_cast<size_t>(n) == sizeof text) return std::nullopt;
  return ParseHwmonValue(std::string_view(text, static_cast<size_t>(n)));
}

bool IsHwmonBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

std::optional<int64_t> ParseHwmonValue(std::string_view text) {
  while (!text.empty() && IsHwmonBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsHwmonBlank(text.back())) text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Trailing text such as "42000 mC" and a number beyond int64_t both give none, so the caller
  // keeps its last value.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Looked up anew at each refresh, so a changed setting takes effect without a restart. An empty
// setting counts as none, which also makes front() below valid.
std::string HwmonRoot() {
  const std::string* setting = app().shell.Variables.Find(kHwmonRootKey);
  if (!setting || setting->empty()) return app().navigation.sensors.KernelHwmonRoot;
  std::string root = *setting;
  std::replace(root.begin(), root.end(), '\\', '/');
  return root.front() == '/' ? root : ConfigPath(root);
}

void HwmonSensors::RefreshNow(platform::SteadyTime now) {
  const std::string root = HwmonRoot();
  struct stat info {};
  // An empty root fails the stat too and so counts as no monitors.
  const bool present = ::stat(root.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
  if (!present) {
    // No monitors, as when the monitor programs are not running: zeros,
    // and the tree is looked for again at the next reading.
    temps_.clear();
    volts_.clear();
    fans_.clear();
    scanned_ = false;
  } else if (!scanned_ || root != root_ || now - scannedAt_ >= std::chrono::minutes(1)) {
    Scan(root, now);
  }
  // Stored only after the comparison above, which needs the root of the previous refresh.
  root_ = root;
  ReadValues();
  BuildRecords();
  // Set even when no tree was found, so a missing root is tried once a second and not on every
  // tick.
  read_ = true;
  readAt_ = now;
}

// Rebuilds the three lists from the tree. Folders and files count against one common entry limit,
// and whatever was found before the limit is still used.
void HwmonSensors::Scan(const std::string& root, platform::SteadyTime now) {
  std::vector<HwmonFile> found;
  size_t entries = 0;
  std::error_code ec;
  for (fs::directory_iterator device(root, ec), end; !ec && device != end && entries < kMaxHwmonEntries;
       device.increment(ec)) {
    ++entries;
    const std::string deviceName = device->path().filename().string();
    const auto index = HwmonNumberBetween(deviceName, "hwmon", "");
    if (!index) continue;
    // A separate error code: a device folder that cannot be listed ends only its own walk, not
    // that of the remaining devices.
    std::error_code inner;
    for (fs::directory_iterator file(device->path(), inner); !inner && file != end && entries < kMaxHwmonEntries;
         file.increment(inner)) {
      ++entries;
      uint32_t number = 0;
      if (auto kind = HwmonKindOf(file->path().filename().string(), number))
        found.push_back({*kind, *index, number, file->path().string()});
    }
  }
  if (entries >= kMaxHwmonEntries)
    tooLarge_.Raise(now, "the hwmon tree " + root + " holds more than " + std::to_string(kMaxHwmonEntries) +
                             " entries; the rest are not read");
  // Directory order is unspecified. Comparing numbers puts hwmon2 before hwmon10 and keeps each
  // sensor at the same index from scan to scan while the set of files is unchanged.
  std::sort(found.begin(), found.end(), [](const HwmonFile& a, const HwmonFile& b) {
    return std::tie(a.device, a.number) < std::tie(b.device, b.number);
  });

  // A value already read keeps standing for its file until the file gives
  // another.
  auto keep = [](std::vector<Input>& list, HwmonKind kind, const std::vector<HwmonFile>& files) {
    std::vector<Input> next;
    for (const HwmonFile& f : files) {
      if (f.kind != kind) continue;
      if (next.size() == static_cast<size_t>(kMbmSensorCount)) break;
      const auto before = std::find_if(list.begin(), list.end(), [&](const Input& in) { return in.path == f.path; });
      // A file not seen before starts at 0 until its first successful read.
      next.push_back({f.path, before == list.end() ? 0 : before->value});
    }
    // Replaced only after the loop, since the search above still reads the old list.
    list = std::move(next);
  };
  keep(temps_, HwmonKind::Temperature, found);
  keep(volts_, HwmonKind::Voltage, found);
  keep(fans_, HwmonKind::Fan, found);
  scanned_ = true;
  scannedAt_ = now;
}

void HwmonSensors::ReadValues() {
  // The motherboard list holds at most 100 readings over the three kinds,
  // the fan monitor's tables 31 of each: nothing past that is ever shown.
  size_t mbmLeft = kMbmSensorCount;
  for (std::vector<Input>* list : {&temps_, &volts_, &fans_}) {
    // With 40 temperatures, 70 voltages and 20 fans, all 40 temperatures are read and leave 60,
    // then 60 voltages leave 0, and the 20 fans are still read because the fan monitor's 31 places
    // apply to each kind.
    const size_t wanted = std::min(list->size(), std::max<size_t>(kSpeedFanValueCount, mbmLeft));
    for (size_t i = 0; i < wanted; ++i) {
      Input& input = (*list)[i];
      ++filesRead_;
      if (auto value = ReadHwmonValueFile(input.path)) input.value = *value;
    }
    mbmLeft -= std::min(mbmLeft, list->size());
  }
}

void HwmonSensors::BuildRecords() {
  speedFan_ = {};
  for (size_t i = 0; i < static_cast<size_t>(kSpeedFanValueCount); ++i) {
    // Thousandths become hundredths: 45678 millidegrees give 4567.8, stored as 4568.
    if (i < temps_.size()) speedFan_.Temperatures[i] = HwmonClamp16(static_cast<double>(temps_[i].value) / 10);
    if (i < fans_.size()) speedFan_.Fans[i] = HwmonClamp16(static_cast<double>(fans_[i].value));
    // The last voltage lies past the monitor's block.
    if (i < volts_.size() && i + 1 < static_cast<size_t>(kSpeedFanValueCount))
      speedFan_.Voltages[i] = HwmonClamp16(static_cast<double>(volts_[i].value) / 10);
  }
  mbm_ = {};
  // Shared by the three add calls, so the kinds follow one another without gaps: after 3
  // temperatures the first voltage is Sensors[3].
  size_t at = 0;
  auto add = [&](const std::vector<Input>& list, double scale) {
    for (const Input& in : list) {
      if (at == static_cast<size_t>(kMbmSensorCount)) return;
      mbm_.Sensors[at++] = static_cast<double>(in.value) / scale;
    }
  };
  add(temps_, 1000);
  add(volts_, 1000);
  add(fans_, 1);
}

}  // namespace dw
