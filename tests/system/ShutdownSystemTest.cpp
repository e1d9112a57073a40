// The real program ending: "quit" through the bus and from a button, the
// restart in the same process, the stop signals, and reboot and the login
// manager's notices against the fake login manager on a private bus.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/FakeLogind.h"
#include "support/LogindProgram.h"
#include "support/ProgramLauncher.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace std::chrono_literals;

// Compared whole against what Stages() collects, so a stage that is missing, logged twice or out
// of order fails the test. The bare "Shutdown" is the last of the eight lines, which is why
// waiting for it means the seven numbered stages are over.
const std::vector<std::string> kStages = {"Shutdown: (1)", "Shutdown: (2)", "Shutdown: (3)", "Shutdown: (4)",
                                          "Shutdown: (5)", "Shutdown: (6)", "Shutdown: (7)", "Shutdown"};

class ShutdownSystemTest : public ::testing::Test {
 protected:
  // The stage lines in the order logged.
  std::vector<std::string> Stages() const {
    // Only the bare word or the numbered form is taken. A line such as "ERROR: Shutdown: Reboot
    // was refused: " begins differently and stays out, so a refusal does not disturb the
    // comparison with kStages.
    std::vector<std::string> out;
    for (const std::string& line : program.Log())
      if (line == "Shutdown" || line.starts_with("Shutdown: (")) out.push_back(line);
    return out;
  }
  size_t Count(const std::string& line) const { return CountLogLines(program, line); }
  // The test:: qualifier is needed: inside the class the plain name finds this method, which hides
  // the free function of the same name.
  void StartWithLogind() { ASSERT_TRUE(test::StartWithLogind(program, logind)); }

  // Must stay declared before logind, whose initializer calls program.File(). Members are built in
  // this order and destroyed in the reverse one, so the fake login manager goes first.
  ProgramLauncher program;
  FakeLogind logind{program.File("logind")};
};

TEST_F(ShutdownSystemTest, QuitThroughTheBusRunsOnExitThenEveryStageAndEnds) {
  ASSERT_TRUE(program.Start());
  EXPECT_EQ(program.Send({"quit"}), 0);
  EXPECT_EQ(program.WaitForExit(20s), 0);
  EXPECT_EQ(Stages(), kStages);
  const std::vector<std::string> log = program.Log();
  // Finds the first executed line naming ONEXIT. When there is none, the result is log.end(),
  // which is not less than any position, so the comparison below fails as well.
  const auto onExit = std::find_if(log.begin(), log.end(), [](const std::string& l) {
    return l.starts_with("Enter Exec: ") && l.find("ONEXIT") != std::string::npos;
  });
  EXPECT_LT(onExit, std::find(log.begin(), log.end(), "Shutdown: (1)"));
  const std::string text = program.LogText();
  // On failure only the last 300 characters are printed. The size check keeps the unsigned
  // subtraction from wrapping: a text of 120 characters is printed from 0.
  EXPECT_TRUE(text.ends_with(": Shutdown\n\n")) << text.substr(text.size() > 300 ? text.size() - 300 : 0);
}

TEST_F(ShutdownSystemTest, QuitFromAButtonRunsNoneOfTheRestOfItsChain) {
  ProgramLauncher::Options options;
  // The order matters: Prepare comes before the skin is read, and the edited skin is written
  // before Start, so that the program loads the changed button.
  program.Prepare(options);
  const std::string menu = program.File("skin/menu.skin");
  std::string skin = program.dir.Read("skin/menu.skin");
  const std::string button = "\"load;second.skin\"";
  ASSERT_NE(skin.find(button), std::string::npos);
  // The button's old command stays in the chain behind "quit", so the count of 0 at the end shows
  // that the chain stopped there.
  skin.replace(skin.find(button), button.size(), "\"quit||load;second.skin\"");
  std::ofstream(menu, std::ios::binary | std::ios::trunc) << skin;
  ASSERT_TRUE(program.Start(options));
  EXPECT_EQ(program.Send({"--input", "down 10 10", "--input", "up 10 10", "--pace", "50"}), 0);
  EXPECT_EQ(program.WaitForExit(20s), 0);
  EXPECT_EQ(Stages(), kStages);
  EXPECT_EQ(Count("Executing: load;second.skin"), 0u);
}

// Asks for the restart one way, then checks that the start-up ran again in
// this process, the main menu shows as before, and a later "quit" ends it.
void ExpectRestart(ProgramLauncher& program, const std::function<void()>& ask) {
  // Taken before the restart is asked for, as the reference for the pixel at 10,10 that the new
  // menu has to match.
  const auto before = program.Frame();
  ASSERT_TRUE(before.has_value());
  ask();
  ASSERT_TRUE(program.WaitForLog("Shutdown"));
  // The bus goes with the main window and comes back with the new one.
  const auto end = std::chrono::steady_clock::now() + 30s;
  while (std::chrono::steady_clock::now() < end && !program.Ended()) {
    // The log runs on across the restart, so the second start-up makes this count 2. The frame
    // request then succeeds only once the bus answers again; both are needed before going on.
    if (program.LogStarting("Start -- Version").size() == 2 && program.Send({"--input", "frame"}) == 0) break;
    std::this_thread::sleep_for(50ms);
  }
  EXPECT_FALSE(program.Ended());
  EXPECT_EQ(program.LogStarting("Start -- Version").size(), 2u);
  // Asked until the new main menu is drawn (at most 20 s).
  const auto after =
      program.FrameWhen([&](const platform::Surface& f) { return f.Pixel(10, 10) == before->Pixel(10, 10); });
  ASSERT_TRUE(after.has_value());
  EXPECT_EQ(after->Pixel(10, 10), before->Pixel(10, 10)) << "the main menu shows again";
  EXPECT_EQ(program.Send({"quit"}), 0);
  EXPECT_EQ(program.WaitForExit(20s), 0);
  // One from the restart and one from the "quit" above.
  EXPECT_EQ(program.LogStarting("Shutdown: (7)").size(), 2u);
}

TEST_F(ShutdownSystemTest, ReloaddwThroughTheBusRunsTheStartUpAgainInTheSameProcess) {
  ASSERT_TRUE(program.Start());
  ExpectRestart(program, [&] { EXPECT_EQ(program.Send({"reloaddw"}), 0); });
}

// The restart runs inside the bus's own input handler here.
TEST_F(ShutdownSystemTest, ReloaddwFromAButtonRunsTheStartUpAgainInTheSameProcess) {
  ProgramLauncher::Options options;
  program.Prepare(options);
  std::string skin = program.dir.Read("skin/menu.skin");
  const std::string button = "\"load;second.skin\"";
  ASSERT_NE(skin.find(button), std::string::npos);
  skin.replace(skin.find(button), button.size(), "\"reloaddw\"");
  std::ofstream(program.File("skin/menu.skin"), std::ios::binary | std::ios::trunc) << skin;
  ASSERT_TRUE(program.Start(options));
  ExpectRestart(program, [&] {
    EXPECT_EQ(program.Send({"--input", "down 10 10", "--input", "up 10 10", "--pace", "50"}), 0);
  });
}

TEST_F(ShutdownSystemTest, HangUpAndTerminateRunEveryStage) {
  for (int sig : {SIGHUP, SIGTERM}) {
    SCOPED_TRACE(strsignal(sig));
    // Each signal gets a fresh log. Without this the second round would collect the stages of both
    // runs, 16 lines against the 8 of kStages. In the first round there may be no file yet, which
    // remove() does not treat as an error.
    std::filesystem::remove(program.DebugLogFile());
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.Signal(sig));
    EXPECT_EQ(program.WaitForExit(20s), 0);
    EXPECT_EQ(Stages(), kStages);
  }
}

TEST_F(ShutdownSystemTest, RebootWithoutABusLogsOneLineAndEnds) {
  ASSERT_TRUE(program.Start());
  EXPECT_EQ(program.Send({"reboot"}), 0);
  EXPECT_EQ(program.WaitForExit(20s), 0);
  // The refusal is logged once, and the exit code above is still 0: a failed reboot does not keep
  // the program from ending normally.
  EXPECT_EQ(program.LogStarting("ERROR: Shutdown: Reboot was refused: ").size(), 1u) << program.LogText();
}

TEST_F(ShutdownSystemTest, RebootAsksTheLoginManagerOnceNotInteractively) {
  StartWithLogind();
  EXPECT_EQ(program.Send({"reboot"}), 0);
  EXPECT_EQ(program.WaitForExit(20s), 0);
  // ElementsAre matches the whole list, so a second request or an interactive one fails here.
  EXPECT_THAT(logind.LogStarting("Reboot"), ElementsAre("Reboot interactive=false"));
  EXPECT_THAT(program.LogStarting("ERROR: Shutdown"), IsEmpty());
  EXPECT_TRUE(logind.WaitForLog("Inhibitor closed what=shutdown who=Dashwright mode=delay")) << logind.Log();
}

TEST_F(ShutdownSystemTest, ARefusedPowerOffIsLoggedAndTheProgramEndsAllTheSame) {
  StartWithLogind();
  // Set before the command is sent, so that the program's first request already meets the refusal.
  ASSERT_TRUE(logind.Refuse("PowerOff"));
  EXPECT_EQ(program.Send({"poweroff"}), 0);
  EXPECT_EQ(program.WaitForExit(20s), 0);
  // The fake logs the request and then its refusal; exactly these two lines also mean that the
  // program did not ask again.
  EXPECT_THAT(logind.LogStarting("PowerOff"), ElementsAre("PowerOff interactive=false", "PowerOff refused"));
  EXPECT_EQ(program.LogStarting("ERROR: Shutdown: PowerOff was refused: ").size(), 1u) << program.LogText();
}

TEST_F(ShutdownSystemTest, TheLoginManagersShutdownNoticeRunsEveryStage) {
  StartWithLogind();
  logind.Send("shutdown");
  EXPECT_EQ(program.WaitForExit(20s), 0);
  EXPECT_EQ(Stages(), kStages);
  // The shutdown is already under way when the notice comes, so the program must end without
  // asking for a reboot of its own.
  EXPECT_THAT(logind.LogStarting("Reboot"), IsEmpty());
  EXPECT_TRUE(logind.WaitForLog("Inhibitor closed what=shutdown")) << logind.Log();
}

}  // namespace
}  // namespace dw::test
