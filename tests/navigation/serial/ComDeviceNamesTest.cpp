/*
 * Checks how a Windows-style device name such as \\.\COM4 becomes the path that gets opened. SetUp
 * stores three comdevice settings, then each case hands one name to ComDevicePath and compares the
 * answer. A name with a port number from 1 to 99 yields its setting or, without one, /dev/ttyS
 * with the number less one. Other text comes back unchanged.
 */
#include <gtest/gtest.h>

#include <string>

#include "navigation/serial/ComDeviceNames.h"
#include "shell/App.h"
#include "support/AppFixture.h"

namespace dw::test {
namespace com_device_names {

struct DeviceName {
  const char* name;
  const char* given;
  const char* path;
  friend void PrintTo(const DeviceName& c, std::ostream* os) { *os << c.name; }
};

class ComDevicePaths : public AppTest, public ::testing::WithParamInterface<DeviceName> {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // The keys are stored in different letter case, and the value for port 12 has blanks around it
    // that must not reach the path.
    app().shell.Variables.Set("comdevice4", "/dev/ttyUSB0");
    app().shell.Variables.Set("ComDevice12", " /dev/serial/by-id/usb-gps ");
    // Blanks alone count as no setting, so COM9 falls back to /dev/ttyS8.
    app().shell.Variables.Set("comdevice9", "   ");
  }
};

TEST_P(ComDevicePaths, FollowTheSettingsElseTheSerialPortOfThatNumber) {
  EXPECT_EQ(ComDevicePath(GetParam().given), GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComDevicePaths,
    ::testing::Values(DeviceName{"Configured", "\\\\.\\COM4", "/dev/ttyUSB0"},
                      DeviceName{"ConfiguredTrimmed", "\\\\.\\COM12", "/dev/serial/by-id/usb-gps"},
                      DeviceName{"AnyCase", "\\\\.\\com4", "/dev/ttyUSB0"},
                      DeviceName{"NotConfigured", "\\\\.\\COM1", "/dev/ttyS0"},
                      DeviceName{"ConfiguredBlank", "\\\\.\\COM9", "/dev/ttyS8"},
                      DeviceName{"LastPort", "\\\\.\\COM99", "/dev/ttyS98"},
                      DeviceName{"Port0StaysAName", "\\\\.\\COM0", "\\\\.\\COM0"},
                      DeviceName{"Port100StaysAName", "\\\\.\\COM100", "\\\\.\\COM100"},
                      DeviceName{"LeadingZeroStaysAName", "\\\\.\\COM04", "\\\\.\\COM04"},
                      DeviceName{"NoNumberStaysAName", "\\\\.\\COM", "\\\\.\\COM"},
                      DeviceName{"SignStaysAName", "\\\\.\\COM+4", "\\\\.\\COM+4"},
                      DeviceName{"TrailingTextStaysAName", "\\\\.\\COM4x", "\\\\.\\COM4x"},
                      DeviceName{"APath", "/dev/ttyACM0", "/dev/ttyACM0"},
                      DeviceName{"AnotherKind", "sim:track.nmea", "sim:track.nmea"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace com_device_names
}  // namespace dw::test
