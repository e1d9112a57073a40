// The real program, headless, driven by dwsend over the local bus: texts
// run as commands, the frame follows, the terminator rule holds, input needs
// its switch, a close request ends the program, and idle connections cannot
// keep other programs out for long.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "platform/bus/BusClient.h"
#include "support/ChildState.h"

#include "support/ProgramLauncher.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::MatchesRegex;

constexpr uint32_t kMenuRgb = 0x336699;
constexpr uint32_t kSecondRgb = 0xCC3311;

uint32_t Rgb(const platform::Surface& frame, int x, int y) { return frame.Pixel(x, y) & 0xFFFFFFu; }

TEST(BusSystem, ATextLoadsTheSecondScreen) {
  ProgramLauncher p;
  ASSERT_TRUE(p.Start());
  auto before = p.Frame();
  ASSERT_TRUE(before);
  EXPECT_EQ(Rgb(*before, 60, 30), kMenuRgb);

  EXPECT_EQ(p.Send({"load;second.skin"}), 0);
  ASSERT_TRUE(p.WaitForLog("Executing: load;second.skin"));
  EXPECT_THAT(p.LogStarting("COMReceive: "), ElementsAre("COMReceive: load;second.skin"));
  EXPECT_THAT(p.LogStarting("SDK command: "), ElementsAre("SDK command: load;second.skin"));
  // The log names the load before it runs: the frame is asked for until
  // it shows the second screen.
  auto after = p.FrameWhen([](const platform::Surface& f) { return Rgb(f, 60, 30) == kSecondRgb; });
  ASSERT_TRUE(after);
  EXPECT_EQ(Rgb(*after, 60, 30), kSecondRgb);

  // A touch on the second screen's button goes back.
  EXPECT_EQ(p.Send({"--input", "down 10 10", "--input", "up 10 10", "--pace", "50"}), 0);
  ASSERT_TRUE(p.WaitForLog("Executing: exit"));
  EXPECT_EQ(p.Stop(), 0);
  EXPECT_FALSE(std::filesystem::exists(p.BusPath()));
}

TEST(BusSystem, TheLastCharacterOfEveryTextIsDropped) {
  ProgramLauncher p;
  ASSERT_TRUE(p.Start());
  EXPECT_EQ(p.Send({"play"}), 0);
  EXPECT_EQ(p.Send({"--raw", "play"}), 0);
  EXPECT_EQ(p.Send({"--data", "2", "play"}), 0);
  EXPECT_EQ(p.Send({"--raw", ""}), 0);
  EXPECT_EQ(p.Send({"\xC3\xA9"}), 0);
  EXPECT_EQ(p.Send({"--to", "dashwright", "setvar;done;1"}), 0);
  ASSERT_TRUE(p.WaitForLog("COMReceive: setvar;done;1"));
  EXPECT_THAT(p.LogStarting("COMReceive: "),
              ElementsAre("COMReceive: play", "COMReceive: pla", "COMReceive: \xC3\xA9", "COMReceive: setvar;done;1"));
  EXPECT_EQ(p.Stop(), 0);
}

TEST(BusSystem, ATextForAnotherWindowRunsNothing) {
  ProgramLauncher p;
  ASSERT_TRUE(p.Start());
  EXPECT_EQ(p.Send({"--to", "Other", "play"}), 0);
  // Without Trailhound.exe the relay answers for the earlier name.
  EXPECT_EQ(p.Send({"--to", "Trailhound", "next"}), 0);
  ASSERT_TRUE(p.WaitForLog("COMReceive: next"));
  EXPECT_THAT(p.LogStarting("Bus: "), ElementsAre("Bus: a text for the window \"Other\" reached no window of ours; dropped"));
  EXPECT_THAT(p.LogStarting("COMReceive: "), ElementsAre("COMReceive: next"));
  EXPECT_EQ(p.Stop(), 0);
}

TEST(BusSystem, InputNeedsItsSwitch) {
  ProgramLauncher p;
  ProgramLauncher::Options options;
  options.busInput = false;
  ASSERT_TRUE(p.Start(options));
  EXPECT_EQ(p.Send({"--input", "down 10 10"}), 3);
  EXPECT_EQ(p.Send({"play"}), 0);
  ASSERT_TRUE(p.WaitForLog("COMReceive: play"));
  EXPECT_THAT(p.LogStarting("ERROR: Bus: "),
              ElementsAre(::testing::HasSubstr("input refused: the program was not started with DW_BUS_INPUT=1")));
  EXPECT_EQ(p.Stop(), 0);
}

TEST(BusSystem, AMovieCommandForAMovieTheScreenLacksIsLoggedAndRunsNothing) {
  ProgramLauncher p;
  ASSERT_TRUE(p.Start());
  EXPECT_EQ(p.Send({"--input", "fscommand 1 load;second.skin"}), 0);
  EXPECT_EQ(p.Send({"--input", "fscommand -5 play asrepeat"}), 0);
  EXPECT_EQ(p.Send({"setvar;done;1"}), 0);
  ASSERT_TRUE(p.WaitForLog("COMReceive: setvar;done;1"));
  EXPECT_THAT(p.LogStarting("Bus: "),
              ElementsAre("Bus: the current screen has no movie 1 that takes commands from the bus",
                          "Bus: the current screen has no movie -5 that takes commands from the bus"));
  EXPECT_THAT(p.LogStarting("Executing: "), ElementsAre("Executing: setvar;done;1"));
  EXPECT_EQ(p.Stop(), 0);
}

TEST(BusSystem, TrailhoundExeIsStartedOnceAndTheRelayIsNotMade) {
  ProgramLauncher p;
  p.dir.Write("TRAILHOUND.EXE", "#!/bin/sh\necho started >> \"$0.marker\"\n");
  ::chmod(p.File("TRAILHOUND.EXE").c_str(), 0755);
  ASSERT_TRUE(p.Start());
  EXPECT_EQ(p.Send({"--to", "Trailhound", "next"}), 0);
  EXPECT_EQ(p.Send({"play"}), 0);
  ASSERT_TRUE(p.WaitForLog("COMReceive: play"));
  EXPECT_THAT(p.LogStarting("COMReceive: "), ElementsAre("COMReceive: play"));
  EXPECT_EQ(p.Stop(), 0);
  EXPECT_EQ(p.dir.Read("TRAILHOUND.EXE.marker"), "started\n");
}

TEST(BusSystem, DwsendExitStatuses) {
  ProgramLauncher p;  // not started: no running copy
  std::filesystem::create_directories(p.File("run"));
  ::chmod(p.File("run").c_str(), 0700);
  EXPECT_EQ(p.Send({"play"}), 1);
  EXPECT_EQ(p.Send({}), 2);
  EXPECT_EQ(p.Send({"--bogus", "play"}), 2);
  EXPECT_EQ(p.Send({"--as", "Probe", "play"}), 2);
  EXPECT_EQ(p.Send({"--input", "sideways 1 2"}), 2);
  EXPECT_EQ(p.Send({"--input", "fscommand one play"}), 2);
  EXPECT_EQ(p.Send({"--input", "fscommand 1"}), 2);
  EXPECT_EQ(p.Send({"--input", "fscommand 1 " + std::string(70000, 'x')}), 2);
  EXPECT_EQ(p.Send({std::string(70000, 'x')}), 2);
  EXPECT_NE(p.dir.Read("dwsend.err").find("one packet holds at most 65536 bytes"), std::string::npos);
}

// 64 programs that connect and never send take every place: dwsend is told
// "busy" (status 4) until they have been silent 10 s, then one of them
// makes room.
TEST(BusSystem, SixtyFourSilentConnectionsGiveWayAfterTenSeconds) {
  ProgramLauncher p;
  ASSERT_TRUE(p.Start());
  // Taken before the first connection: the program cannot have heard of
  // any of them earlier, so none has been silent longer than the time since.
  const auto connecting = std::chrono::steady_clock::now();
  std::vector<std::unique_ptr<platform::BusClient>> silent;
  for (int i = 0; i < 64; ++i) {
    silent.push_back(std::make_unique<platform::BusClient>());
    ASSERT_TRUE(silent.back()->Connect(p.BusPath()));
  }
  EXPECT_EQ(p.Send({"setvar;first;1"}), 4);
  EXPECT_NE(p.dir.Read("dwsend.err").find("dwsend: busy"), std::string::npos) << p.dir.Read("dwsend.err");
  std::this_thread::sleep_until(connecting + std::chrono::seconds(9));
  EXPECT_EQ(p.Send({"setvar;second;1"}), 4) << "silent for less than 10 s, they keep their places";

  EXPECT_TRUE(WaitFor(
      [&] {
        if (p.Send({"setvar;done;1"}) == 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return false;
      },
      std::chrono::seconds(20)));
  ASSERT_TRUE(p.WaitForLog("COMReceive: setvar;done;1"));
  EXPECT_THAT(p.LogStarting("COMReceive: "), ElementsAre("COMReceive: setvar;done;1"));
  EXPECT_THAT(p.LogStarting("Bus: closed a connection that sent nothing for "),
              ElementsAre(MatchesRegex("Bus: closed a connection that sent nothing for 1[0-9] s .*")))
      << p.LogText();
  EXPECT_EQ(p.Stop(), 0);
}

TEST(BusSystem, ACloseRequestEndsTheProgram) {
  ProgramLauncher p;
  ASSERT_TRUE(p.Start());
  EXPECT_EQ(p.Send({"--close"}), 0);
  EXPECT_EQ(p.WaitForExit(std::chrono::seconds(20)), 0);
  EXPECT_FALSE(std::filesystem::exists(p.BusPath()));
}

}  // namespace
}  // namespace dw::test
