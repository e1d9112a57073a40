// The TV card restart on entering TV mode: when it runs at all, the
// argument vector the restart program gets (no shell between), the player
// shut down around it, and the wait that ends after 30 s on the steady clock
// while a stuck program runs on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "platform/display/FakeDisplayModes.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/loop/SystemClock.h"
#include "platform/Runtime.h"
#include "playback/tv/TvCardRestart.h"
#include "playback/tv/TvModeFixture.h"
#include "shell/ProgramStarts.h"
#include "shell/Text.h"

namespace dw::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

class TvCardRestartTest : public TvModeTest {
 protected:
  // An executable script in the program folder.
  void WriteProgram(const std::string& name, const std::string& body, mode_t mode = 0755) {
    const std::string path = Folder().Write(name, "#!/bin/sh\n" + body);
    ::chmod(path.c_str(), mode);
  }
  std::vector<std::string> PlayerCalls() const {
    std::vector<std::string> out;
    for (const std::string& call : tv->calls)
      if (call == "Shutdown" || call.starts_with("start")) out.push_back(call);
    return out;
  }
};

TEST_F(TvCardRestartTest, RunsOnlyWithACardNamedAndAnExecutableRestartProgram) {
  struct Case {
    const char* name;
    const char* resettv;
    const char* program;  // "" none
    mode_t mode;
    bool runs;
  };
  for (const Case& c : {Case{"no card named", "", "devcon.exe", 0755, false},
                        Case{"no program", "PCI\\VEN_109E", "", 0755, false},
                        Case{"not executable", "PCI\\VEN_109E", "devcon.exe", 0644, false},
                        Case{"any letter case", "PCI\\VEN_109E", "DevCon.EXE", 0755, true}}) {
    for (const char* old : {"devcon.exe", "DevCon.EXE"}) std::filesystem::remove(Folder() / old);
    if (*c.program) WriteProgram(c.program, "exit 0\n", c.mode);
    app().shell.resettv = c.resettv;
    tv->calls.clear();
    TVEnter(*screen);
    if (c.runs)
      EXPECT_THAT(PlayerCalls(), ElementsAre("Shutdown", "start shown")) << c.name;
    else
      EXPECT_THAT(PlayerCalls(), ElementsAre()) << c.name;
    TVExit(*screen);
  }
}

// A runtime on the real clock: the restart program takes real time, which
// a fake clock would pass over at once.
TEST_F(TvCardRestartTest, TheProgramGetsRestartAndTheCardNameAsTwoArguments) {
  platform::Runtime realTime(std::make_unique<platform::SystemClock>(),
                             std::make_unique<platform::HeadlessDisplay>(800, 480),
                             std::make_unique<platform::FakeDisplayModes>(platform::DisplayMode{800, 480, 32, 60}));
  app().runtime = &realTime;
  const std::string out = Folder() / "argv.txt";
  WriteProgram("devcon.exe", "for a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + out + "'; done\n");
  app().shell.resettv = "USB\\VID_1234&PID_5678 \"two  blanks\" $HOME;x";
  RestartTvCard();
  app().runtime = &platform.Runtime();
  EXPECT_EQ(Folder().Read("argv.txt"), "restart\nUSB\\VID_1234&PID_5678 \"two  blanks\" $HOME;x\n");
  EXPECT_THAT(PlayerCalls(), ElementsAre("Shutdown", "start shown"));
  EXPECT_THAT(LogStarting("WARNING! TV: "), ElementsAre());
}

TEST_F(TvCardRestartTest, APlayerThatDoesNotCloseIsLogged) {
  WriteProgram("devcon.exe", "exit 0\n");
  app().shell.resettv = "card";
  tv->staysUp = true;
  TVEnter(*screen);
  EXPECT_THAT(Log(), Contains("Player DID NOT close for TV Card Reset!"));
  EXPECT_THAT(PlayerCalls(), ElementsAre("Shutdown", "start shown"));
}

TEST_F(TvCardRestartTest, AStuckProgramIsLeftRunningAfterThirtySeconds) {
  const std::string pidFile = Folder() / "pid.txt";
  WriteProgram("devcon.exe", "echo $$ > '" + pidFile + ".new'; mv '" + pidFile + ".new' '" + pidFile +
                                 "'; exec sleep 60\n");
  app().shell.resettv = "card";
  Folder().Write("tv/channels.ini", "1");
  const auto before = platform.Loop().Now();
  TVEnter(*screen);
  const auto waited = platform.Loop().Now() - before;
  EXPECT_GE(waited, kTvCardRestartWait);
  EXPECT_LT(waited, kTvCardRestartWait + std::chrono::seconds(1));
  const auto warnings = LogStarting("WARNING! TV: ");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("still runs after 30 s"));
  // TV went on: the player started again and plays the channel.
  EXPECT_THAT(PlayerCalls(), ElementsAre("Shutdown", "start shown"));
  EXPECT_EQ(tv->GetPlaylistPos(), 1);
  EXPECT_EQ(tv->Status(), "PLAYING");

  // The program was not ended: the test ends it.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!std::filesystem::exists(pidFile) && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const std::string pidText = Folder().Read("pid.txt");
  ASSERT_FALSE(pidText.empty());
  const pid_t pid = static_cast<pid_t>(std::stol(pidText));
  EXPECT_EQ(::kill(pid, 0), 0);
  ::kill(pid, SIGKILL);
  const auto reaped = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (ProgramChildren().Running(pid) && std::chrono::steady_clock::now() < reaped)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_FALSE(ProgramChildren().Running(pid));
}

}  // namespace
}  // namespace dw::test
