// The three device ports the navigation opens at start-up and on resume
// and closes before sleep and at shutdown, and the hooks that reach them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <termios.h>

#include <memory>
#include <string>
#include <vector>

#include "command/CommandState.h"
#include "navigation/serial/CommPorts.h"
#include "navigation/serial/DevicePorts.h"
#include "shell/App.h"
#include "shell/power/ShutdownState.h"
#include "startup/StartupState.h"
#include "shell/FileManager.h"
#include "shell/Text.h"
#include "support/TempDir.h"
#include "support/PseudoTerminal.h"
#include "support/SerialFixture.h"

namespace dw::test {
namespace device_ports {

using ::testing::ElementsAre;

using DevicePortsTest = SerialTest;

// Asks the pseudo-terminal and not the port's stored settings, so it shows the speed that reached
// the line.
speed_t SpeedOf(const PseudoTerminal& device) {
  const termios t = device.Attributes();
  return cfgetispeed(&t);
}

TEST_F(DevicePortsTest, OpenTheBoardsAt2400AndTheReceiverAt4800WithDtrRaised) {
  PseudoTerminal temperature, voltage, gps;
  ASSERT_TRUE(temperature.Ok() && voltage.Ok() && gps.Ok());
  // Three different port numbers, out of numerical order, so a mix-up between the devices would
  // show as a wrong speed.
  app().shell.tcomport = 5;
  app().shell.vcomport = 6;
  app().shell.gpsport = 4;
  NameDevice(5, temperature.SlavePath());
  NameDevice(6, voltage.SlavePath());
  NameDevice(4, gps.SlavePath());

  OpenComPorts();
  EXPECT_EQ(SpeedOf(temperature), static_cast<speed_t>(B2400));
  EXPECT_EQ(SpeedOf(voltage), static_cast<speed_t>(B2400));
  EXPECT_EQ(SpeedOf(gps), static_cast<speed_t>(B4800));
  for (int port : {5, 6, 4}) {
    EXPECT_TRUE(CommPort(port).PortIsOpen) << port;
    // CommOpen leaves DTR low, so a raised line proves that OpenComPorts asks for it as a step of
    // its own.
    EXPECT_TRUE(lines->Of(CommPort(port).Handle).dtr) << port;
  }
  EXPECT_EQ(CommPort(5).Settings, "baud=2400 parity=N data=8 stop=1");
  EXPECT_EQ(CommPort(4).Settings, "baud=4800 parity=N data=8 stop=1");

  CloseComPorts();
  for (int port : {5, 6, 4}) {
    EXPECT_FALSE(CommPort(port).PortIsOpen) << port;
    EXPECT_EQ(CommPort(port).Settings, "") << port;
  }
}

// Each in its turn, whatever the one before answered; a port set to 0
// stays closed.
TEST_F(DevicePortsTest, GoInTheirOrderAndAFailureStopsNone) {
  std::vector<std::string> calls;
  // A device without hardware that writes down what is done to it. It keeps a reference to the
  // test's list, which therefore has to outlive it.
  struct Recorded final : SerialDevice {
    explicit Recorded(std::vector<std::string>& calls) : calls(calls) {}
    int Open(const std::string& name) override {
      calls.push_back("open " + name);
      // Kept because the later calls carry no name, and their entries need one to show which port
      // they came from.
      name_ = name;
      // This one name fails to open; every other name succeeds.
      return name == "rec:missing" ? ENOENT : 0;
    }
    int Purge() override { return 0; }
    int GetState(LineSettings&) override { return 0; }
    int SetState(const LineSettings& line) override {
      calls.push_back(name_ + " at " + std::to_string(line.BaudRate));
      return 0;
    }
    // The assignment clears the count and also gives the return value, 0 for success.
    int Queued(int32_t& bytes) override { return bytes = 0; }
    bool HungUp() override { return false; }
    int Read(uint8_t*, int32_t, int32_t& got) override { return got = 0; }
    int Close() override {
      calls.push_back("close " + name_);
      return 0;
    }
    int SetLine(SerialLine line, bool on) override {
      calls.push_back(name_ + (line == SerialLine::Dtr && on ? " DTR on" : " other line"));
      return 0;
    }
    uint32_t TakeErrorFlags() override { return 0; }
    // A made-up number, not a descriptor. It differs from the -1 that a closed port holds.
    int Handle() const override { return 99; }
    std::vector<std::string>& calls;
    std::string name_;
  };
  // Names that begin with "rec:" now create a recording device. The line control handed in is not
  // used, as the device records line requests itself.
  AddSerialDeviceKind("rec:", [&calls](std::shared_ptr<SerialLineControl>) {
    return std::make_unique<Recorded>(calls);
  });
  app().shell.tcomport = 3;
  app().shell.vcomport = 0;
  app().shell.gpsport = 2;
  NameDevice(3, "rec:missing");
  NameDevice(2, "rec:gps");
  TempDir dir;
  dir.Write("dw.ini", "");
  // Puts the log into the scratch folder, where debug.txt is read below.
  InitFileManager(dir.Path(), dir.Path());
  app().shell.debugmode = true;

  OpenComPorts();
  CloseComPorts();
  // The board's failed open is followed by no speed, no DTR and no close on that device, and the
  // receiver is still opened after it. The port set to 0 leaves no entry at all.
  EXPECT_THAT(calls, ElementsAre("open rec:missing", "open rec:gps", "rec:gps at 4800", "rec:gps DTR on",
                                 "close rec:gps"));
  // DTR was asked of the board's port too, which had nothing open.
  EXPECT_FALSE(CommPort(3).PortIsOpen);
  // The port was not open when CloseComPorts reached it, so the settings of the failed open were
  // not cleared.
  EXPECT_EQ(CommPort(3).Settings, "baud=2400 parity=N data=8 stop=1");
  const auto logged = text::SplitLines(dir.Read("debug.txt"));
  // Only the failed open is logged. The DTR request on the same unopened port fails as well but
  // adds no line.
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_THAT(logged[0], ::testing::EndsWith(
                             ": ERROR: OpenComPorts: port 3 (rec:missing): CommOpen (CreateFile): No such file or directory"));
}

TEST_F(DevicePortsTest, AreWhatTheStartUpSleepShutdownAndCommandHooksCall) {
  PseudoTerminal gps;
  ASSERT_TRUE(gps.Ok());
  app().shell.gpsport = 4;
  NameDevice(4, gps.SlavePath());

  // The start-up hook and the shutdown hook act on the same port, so the one must undo what the
  // other did.
  app().startup.Hooks.OpenComPorts();
  EXPECT_TRUE(CommPort(4).PortIsOpen);
  app().shutdown.Hooks.CloseComPorts();
  EXPECT_FALSE(CommPort(4).PortIsOpen);

  InstallSerialPorts();
  CommandHooks& hooks = app().command.Hooks;
  // 9600 differs from the 4800 the receiver had before, so the speed proves that the hook passes
  // its settings on and that the port could be opened again after the close.
  hooks.CommOpen(4, "\\\\.\\COM4", "baud=9600 parity=N data=8 stop=1");
  EXPECT_EQ(SpeedOf(gps), static_cast<speed_t>(B9600));
  hooks.CommSetLine(4, kCommLineDtr, true);
  EXPECT_TRUE(lines->Of(CommPort(4).Handle).dtr);
  hooks.CommClose(4);
  EXPECT_FALSE(CommPort(4).PortIsOpen);
}

}  // namespace device_ports
}  // namespace dw::test
