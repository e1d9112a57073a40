/*
 * Turns a Windows-style COM port name into the device path to open, preferring the configured
 * device over the numbered default.
 */
#include "navigation/serial/ComDeviceNames.h"

#include <charconv>

#include "navigation/serial/SerialState.h"
#include "shell/App.h"
#include "shell/Text.h"

namespace dw {

std::string ComDevicePath(std::string_view name) {
  constexpr std::string_view kPortPrefix = "\\\\.\\COM";
  if (name.size() <= kPortPrefix.size() || !text::IStartsWith(name, kPortPrefix))
    return std::string(name);
  const std::string_view digits = name.substr(kPortPrefix.size());
  int32_t port = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
  // A leading zero is refused, so "COM04" stands as given. The length test above makes front()
  // valid.
  if (ec != std::errc() || end != digits.data() + digits.size() || digits.front() == '0' || port < 1 ||
      port > kCommPortCount)
    return std::string(name);
  if (const std::string* configured = app().shell.Variables.Find("comdevice" + std::to_string(port))) {
    const std::string_view device = text::TrimSpaces(*configured);
    if (!device.empty()) return std::string(device);
  }
  // COM ports count from 1 and ttyS from 0: COM4 becomes /dev/ttyS3.
  return "/dev/ttyS" + std::to_string(port - 1);
}

}  // namespace dw
