#pragma once
// Serial port tests: a fresh App whose ports set their modem lines on a
// recording line control, with helpers to name a port's device and to
// count this process's open descriptors.
#include <filesystem>
#include <memory>
#include <string>

#include "navigation/serial/CommPorts.h"
#include "shell/App.h"
#include "support/AppFixture.h"
#include "support/RecordingLineControl.h"

namespace dw::test {

class SerialTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    app().navigation.serial.LineControl = lines;
  }
  // The device behind "\\.\COM" & port, as dw.ini's "comdevice" & port.
  static void NameDevice(int port, const std::string& device) {
    app().shell.Variables.Set("comdevice" + std::to_string(port), device);
  }

  static size_t OpenDescriptors() {
    size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
    return n;
  }

  std::shared_ptr<RecordingLineControl> lines = std::make_shared<RecordingLineControl>();
};

}  // namespace dw::test
