#pragma once
// Sensor board tests: a fresh App in a scratch program folder with the debug
// log on, the temperature board on a pseudo-terminal behind port 5
// ("tcomport") and the voltage board on another behind port 6
// ("vcomport"), both opened as the start-up opens them. The test plays the
// boards; Poll() runs both polls until the ports have handed over
// everything sent. Temperatures are Celsius throughout. No hwmon tree is named, so the polls never read the
// machine's own monitors.
#include <chrono>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "navigation/sensors/PollSensors.h"
#include "navigation/serial/DevicePorts.h"
#include "shell/FileManager.h"
#include "support/DebugLogFiles.h"
#include "support/DebugLogTexts.h"
#include "support/PseudoTerminal.h"
#include "support/SerialFixture.h"
#include "support/TempDir.h"

namespace dw::test {

class SensorBoardsTest : public SerialTest {
 protected:
  static constexpr int kTempPort = 5;
  static constexpr int kVoltPort = 6;

  void SetUp() override {
    SerialTest::SetUp();
    dir.Write("dw.ini", "");
    InitFileManager(dir.Path(), dir.Path());
    app().shell.debugmode = true;
    ASSERT_TRUE(tempBoard.Ok());
    ASSERT_TRUE(voltBoard.Ok());
    NameDevice(kTempPort, tempBoard.SlavePath());
    NameDevice(kVoltPort, voltBoard.SlavePath());
    // The board reports Celsius and every sensor is shown in Celsius.
    app().shell.tempscale = true;
    app().shell.TempSensorCelsius = {false, true, true, true, true};
    app().shell.tcomport = kTempPort;
    app().shell.vcomport = kVoltPort;
    OpenComPorts();
    ASSERT_TRUE(CommPort(kTempPort).PortIsOpen);
    ASSERT_TRUE(CommPort(kVoltPort).PortIsOpen);
  }
  void TearDown() override {
    CloseComPorts();
    CloseDebugLog();
    SerialTest::TearDown();
  }

  static SensorsState& Sensors() { return app().navigation.sensors; }
  static float Temp(int n) { return Sensors().Temps[static_cast<size_t>(n - 1)]; }
  static float Volt(int n) { return Sensors().Volts[static_cast<size_t>(n - 1)]; }

  // Runs both polls until neither board has bytes waiting (each poll takes
  // at most 1024 bytes); at most limit rounds.
  void Poll(int limit = 4000) {
    auto queued = [&] { return tempBoard.Queued() + voltBoard.Queued(); };
    // Bytes written on the master side reach the slave's queue a moment
    // later: the queue counts as drained once it stays empty for 5 ms.
    for (int i = 0; i < 200 && queued() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    int rounds = 0;
    do {
      for (; rounds < limit && queued() > 0; ++rounds) {
        PollSensors();
        PollVoltageSensors();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (rounds < limit && queued() > 0);
  }
  void SendTemp(std::string_view bytes) {
    ASSERT_TRUE(tempBoard.Send(bytes));
    Poll();
  }
  void SendVolt(std::string_view bytes) {
    ASSERT_TRUE(voltBoard.Send(bytes));
    Poll();
  }

  std::vector<std::string> LogStarting(std::string_view prefix) const {
    return TextsStarting(DebugLogTexts(dir.Read("debug.txt")), prefix);
  }

  TempDir dir;
  PseudoTerminal tempBoard;
  PseudoTerminal voltBoard;
};

}  // namespace dw::test
