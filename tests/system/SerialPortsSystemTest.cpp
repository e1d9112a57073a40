// The real program, headless in a program folder, with a GPS receiver and a
// temperature board on pseudo-terminals named in its dw.ini: the start-up
// opens both at their speeds, sleep closes them and waking opens them again,
// and "quit" lets both go.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <termios.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>

#include "support/ChildState.h"
#include "support/FakeLogind.h"
#include "support/LogindProgram.h"
#include "support/ProgramLauncher.h"
#include "support/PseudoTerminal.h"

namespace dw::test {
namespace serial_ports_system {

using namespace std::chrono_literals;

// The files the program holds open, by their paths.
std::set<std::string> HeldFiles(pid_t pid) {
  std::set<std::string> held;
  std::error_code ec;
  for (std::filesystem::directory_iterator it("/proc/" + std::to_string(pid) + "/fd", ec), end; !ec && it != end;
       it.increment(ec)) {
    std::error_code linkError;
    held.insert(std::filesystem::read_symlink(it->path(), linkError).string());
  }
  return held;
}

bool RawAt(const PseudoTerminal& device, speed_t speed) {
  const termios t = device.Attributes();
  return cfgetispeed(&t) == speed && (t.c_lflag & (ICANON | ECHO | ISIG)) == 0 && (t.c_oflag & OPOST) == 0 &&
         (t.c_iflag & (IXON | ICRNL)) == 0 && (t.c_cflag & (CSIZE | PARENB | CSTOPB | CRTSCTS)) == CS8;
}

TEST(SerialPortsSystem, TheStartUpOpensTheDevicePortsAndQuitLetsThemGo) {
  PseudoTerminal gps, board;
  ASSERT_TRUE(gps.Ok() && board.Ok());
  ProgramLauncher program;
  ProgramLauncher::Options options;
  options.ini = "comdevice4=" + gps.SlavePath() + "\r\ncomdevice5=" + board.SlavePath() +
                "\r\ngpsport=4\r\ntcomport=5\r\n";
  ASSERT_TRUE(program.Start(options)) << program.LogText();

  EXPECT_TRUE(WaitFor([&] { return RawAt(gps, B4800) && RawAt(board, B2400); }, 2s));
  const std::set<std::string> held = HeldFiles(program.Pid());
  EXPECT_TRUE(held.contains(gps.SlavePath()));
  EXPECT_TRUE(held.contains(board.SlavePath()));
  EXPECT_TRUE(gps.HeldExclusively());
  EXPECT_TRUE(board.HeldExclusively());
  EXPECT_THAT(program.LogStarting("ERROR: OpenComPorts"), ::testing::IsEmpty());

  EXPECT_EQ(program.Send({"quit"}), 0);
  EXPECT_EQ(program.WaitForExit(20s), 0);
  // Closed by the shutdown, not merely dropped with the process: a port
  // that closes gives up its hold on the line.
  EXPECT_FALSE(gps.HeldExclusively());
  EXPECT_FALSE(board.HeldExclusively());
}

TEST(SerialPortsSystem, SleepClosesTheReceiversPortAndWakingOpensItAgain) {
  PseudoTerminal gps;
  ASSERT_TRUE(gps.Ok());
  ProgramLauncher program;
  FakeLogind logind(program.File("logind"));
  ProgramLauncher::Options options;
  options.ini = "comdevice2=" + gps.SlavePath() + "\r\ngpsport=2\r\n";
  ASSERT_TRUE(StartWithLogind(program, logind, options));
  ASSERT_TRUE(WaitFor([&] { return RawAt(gps, B4800); }, 2s));
  EXPECT_TRUE(gps.HeldExclusively());

  logind.Send("sleep true");
  ASSERT_TRUE(program.WaitForLog("PrepareForHibernate: Event/File Flush (end sub)"));
  EXPECT_FALSE(HeldFiles(program.Pid()).contains(gps.SlavePath()));
  EXPECT_FALSE(gps.HeldExclusively());
  // Something else changes the line while the program sleeps.
  termios other = gps.Attributes();
  cfsetispeed(&other, B9600);
  cfsetospeed(&other, B9600);
  ASSERT_EQ(tcsetattr(gps.Master(), TCSANOW, &other), 0);

  logind.Send("sleep false");
  ASSERT_TRUE(program.WaitForLog("ResumeFromHibernate: (End Sub)"));
  EXPECT_TRUE(RawAt(gps, B4800));
  EXPECT_TRUE(HeldFiles(program.Pid()).contains(gps.SlavePath()));
  EXPECT_TRUE(gps.HeldExclusively());
  EXPECT_EQ(program.Send({"quit"}), 0);
  EXPECT_EQ(program.WaitForExit(20s), 0);
}

}  // namespace serial_ports_system
}  // namespace dw::test
