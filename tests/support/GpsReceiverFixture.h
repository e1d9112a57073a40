#pragma once
// GPS tests: a fresh App in a scratch program folder with the debug log on,
// and a receiver on a pseudo-terminal behind port 4 ("gpsport"), opened as
// the start-up opens it. The test plays the receiver; Poll() runs PollGPS
// until the port has handed over everything sent.
//
//   Send(Nmea("GPGGA,...,1,08,0.9,545.4,M,46.9,M,,"));
//   Poll();
//   EXPECT_TRUE(Gps().GPSValid);
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "navigation/gps/PollGPS.h"
#include "navigation/serial/DevicePorts.h"
#include "shell/FileManager.h"
#include "support/DebugLogFiles.h"
#include "support/DebugLogTexts.h"
#include "support/NmeaSentence.h"
#include "support/PseudoTerminal.h"
#include "support/SerialFixture.h"
#include "support/TempDir.h"

namespace dw::test {

// The receiver's sentences from the textbook: a fix at 48.1173 N,
// 11.516667 E, 22.4 knots on course 84.4, 545.4 m up with 8 satellites.
inline constexpr std::string_view kPartRmc =
    "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n";
inline constexpr std::string_view kPartGga =
    "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";

class GpsReceiverTest : public SerialTest {
 protected:
  static constexpr int kPort = 4;

  void SetUp() override {
    SerialTest::SetUp();
    dir.Write("dw.ini", "");
    InitFileManager(dir.Path(), dir.Path());
    app().shell.debugmode = true;
    ASSERT_TRUE(receiver.Ok());
    NameDevice(kPort, receiver.SlavePath());
    app().shell.gpsport = kPort;
    OpenComPorts();
    ASSERT_TRUE(CommPort(kPort).PortIsOpen);
  }
  void TearDown() override {
    CloseComPorts();
    CloseDebugLog();
    SerialTest::TearDown();
  }

  static GpsState& Gps() { return app().navigation.gps; }
  static const std::string& Buffer() { return Gps().Poll.GPSBuffer; }

  void Send(std::string_view bytes) { ASSERT_TRUE(receiver.Send(bytes)); }
  // Polls until the port has nothing left waiting (each poll takes at most
  // 1024 bytes); at most limit polls.
  void Poll(int limit = 2000) {
    // Bytes written on the master side reach the slave's queue a moment
    // later: the queue counts as drained once it stays empty for 5 ms.
    for (int i = 0; i < 200 && receiver.Queued() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    int polls = 0;
    do {
      for (; polls < limit && receiver.Queued() > 0; ++polls) PollGPS();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (polls < limit && receiver.Queued() > 0);
  }
  void SendAndPoll(std::string_view bytes) {
    Send(bytes);
    Poll();
  }

  // The debug log's texts that begin with prefix.
  std::vector<std::string> LogStarting(std::string_view prefix) const {
    return TextsStarting(DebugLogTexts(dir.Read("debug.txt")), prefix);
  }

  TempDir dir;
  PseudoTerminal receiver;
};

}  // namespace dw::test
