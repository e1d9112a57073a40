/*
 * Stands in for a sensor kit with fixed readings. The constructor turns two comma-separated
 * settings into per-channel values through one shared reader, and a bad entry costs a log line,
 * not the start. After that the sensors and inputs stay as they are, and only outputs change. Each
 * accessor checks its index first, so a wrong channel number reads 0 or false, or sets nothing.
 */
#include "startup/SimulatedInterfaceKit.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "shell/DebugLog.h"
#include "shell/Numbers.h"
#include "shell/Text.h"

namespace dw {
namespace {

bool KitChannel(int index) { return index >= 0 && index < SimulatedInterfaceKit::kChannels; }

// The whole entry as a whole number from low to high, or none.
std::optional<int> KitSettingValue(std::string_view entry, int low, int high) {
  const std::optional<double> number = num::StrictNumber(text::TrimSpaces(entry));
  // The range first: only a number inside it converts safely.
  if (!number || !(*number >= low && *number <= high)) return std::nullopt;
  // The cast cuts off the fraction, so a number that differs from its cast was not whole: 7.5
  // becomes 7 and is refused, 7.0 stays 7 and passes.
  if (*number != static_cast<double>(static_cast<int>(*number))) return std::nullopt;
  return static_cast<int>(*number);
}

// Reads a setting's comma-separated entries into values, one per channel;
// an empty setting leaves every default.
template <typename T>
void ReadKitSetting(std::string_view key, std::string_view setting, int low, int high,
                    std::array<T, SimulatedInterfaceKit::kChannels>& values) {
  if (text::TrimSpaces(setting).empty()) return;
  const std::vector<std::string_view> entries = text::SplitAt(setting, ',');
  for (size_t i = 0; i < entries.size(); ++i) {
    if (i >= values.size()) {
      WriteDebugLog("WARNING! Interface kit: " + std::string(key) + " has more than " +
                    std::to_string(values.size()) + " entries; the rest are ignored");
      // Leaving at the first surplus entry gives one warning, however many follow.
      return;
    }
    // A blank between commas skips a channel without a warning: "1,,1" sets inputs 0 and 2 and
    // leaves input 1 off.
    if (text::TrimSpaces(entries[i]).empty()) continue;
    if (const std::optional<int> value = KitSettingValue(entries[i], low, high)) {
      values[i] = static_cast<T>(*value);
      continue;
    }
    WriteDebugLog("WARNING! Interface kit: " + std::string(key) + " entry " + std::to_string(i + 1) + " \"" +
                  std::string(entries[i]) + "\" is not a whole number from " + std::to_string(low) + " to " +
                  std::to_string(high) + "; it keeps " + std::to_string(values[i]));
  }
}

}  // namespace

SimulatedInterfaceKit::SimulatedInterfaceKit(std::string_view sensors, std::string_view inputs) {
  // Filled before the setting is read, because the reader writes only valid entries and its
  // warning prints the value the channel keeps.
  sensors_.fill(kDefaultSensorValue);
  ReadKitSetting("interfacekitsensors", sensors, 0, kMaxSensorValue, sensors_);
  ReadKitSetting("interfacekitinputs", inputs, 0, 1, inputs_);
}

int SimulatedInterfaceKit::SensorValue(int index) {
  return KitChannel(index) ? sensors_[static_cast<size_t>(index)] : 0;
}

bool SimulatedInterfaceKit::OutputState(int index) {
  return KitChannel(index) && outputs_[static_cast<size_t>(index)];
}

void SimulatedInterfaceKit::SetOutputState(int index, bool on) {
  if (!KitChannel(index)) return;
  outputs_[static_cast<size_t>(index)] = on;
  WriteDebugLog("Interface kit: output " + std::to_string(index + 1) + (on ? " on" : " off"));
}

bool SimulatedInterfaceKit::InputState(int index) { return KitChannel(index) && inputs_[static_cast<size_t>(index)]; }

}  // namespace dw
