// The real program, headless, driven through its automation object by
// dwsend --sdk as another program would: commands queued or waited for,
// indicator states with the screen name handed back, the timed error screen
// in the composed frame while other programs are served, and the log.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "support/ProgramLauncher.h"

namespace dw::test {
namespace {

using namespace std::chrono_literals;
using ::testing::Contains;

class SdkSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ProgramLauncher::Options options;
    program.Prepare(options);
    // The fixture's screens shown on 800 x 480, where the error screen's
    // texts are large enough to find in the frame.
    std::ofstream(program.File("skin/general.ini"), std::ios::trunc)
        << "originalwidth=80\r\noriginalheight=48\r\nshowwidth=800\r\nshowheight=480\r\n";
    ASSERT_TRUE(program.Start(options));
  }
  void TearDown() override { EXPECT_EQ(program.Stop(), 0); }

  // dwsend --sdk with args: its exit status; its output and errors in out and err.
  int Sdk(std::vector<std::string> args, std::string* out = nullptr, std::string* err = nullptr) {
    args.insert(args.begin(), "--sdk");
    const int status = program.Send(args, out);
    if (err) *err = program.dir.Read("dwsend.err");
    return status;
  }
  // dwsend --sdk started and left running: its process id.
  pid_t StartSdk(std::vector<std::string> args, const std::string& out) {
    args.insert(args.begin(), {std::string(DW_BINARY_DIR) + "/dwsend", "--sdk"});
    return Spawn(args, program.Environment(), program.File(out), program.File(out + ".err"));
  }
  bool Logged(const std::string& line) const {
    for (const std::string& l : program.Log())
      if (l == line) return true;
    return false;
  }

  ProgramLauncher program;
};

// A yellow pixel of the error screen's title anywhere in the frame.
bool ShowsTheErrorTitle(const platform::Surface& frame) {
  for (int y = 0; y < frame.Height(); ++y)
    for (int x = 0; x < frame.Width(); ++x) {
      const uint32_t p = frame.Pixel(x, y);
      if (((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && (p & 0xFF) < 60) return true;
    }
  return false;
}

// A red pixel of "Click Screen to Continue" in the top rows.
bool ShowsTheClickNotice(const platform::Surface& frame) {
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < frame.Width(); ++x) {
      const uint32_t p = frame.Pixel(x, y);
      if (((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) < 60 && (p & 0xFF) < 60) return true;
    }
  return false;
}

TEST_F(SdkSystemTest, ExecuteQueuesForTheHeartbeatOrAnswersOnceTheCommandHasRun) {
  EXPECT_EQ(Sdk({"Execute", "load;second.skin"}), 0);
  EXPECT_TRUE(program.WaitForLog("Executing: load;second.skin"));
  std::string out;
  ASSERT_TRUE(program.WaitForLog("Leave Exec: False, second.skin, ONSCREENCHANGE, False"));

  // With Wait the answer comes only after the whole text ran, its one
  // second's wait included, on the screen it was sent to.
  const auto sent = std::chrono::steady_clock::now();
  EXPECT_EQ(Sdk({"execute", "exit||wait;1", "true"}), 0);
  EXPECT_GE(std::chrono::steady_clock::now() - sent, 1s);
  EXPECT_TRUE(Logged("Executing: exit"));
  EXPECT_TRUE(Logged("Executing: wait;1"));
  EXPECT_EQ(Sdk({"GetInd", "x"}, &out), 0);
  EXPECT_EQ(out, "False\nmenu.skin\n");
}

TEST_F(SdkSystemTest, TheDispatcherSeesTheCallersOwnQuotes) {
  EXPECT_EQ(Sdk({"Execute", "\"play\"", "true"}), 0);
  EXPECT_TRUE(Logged("Command not executed: \"play\"")) << program.LogText();
}

TEST_F(SdkSystemTest, IndicatorsOfTheCurrentOrANamedScreen) {
  std::string out, err;
  EXPECT_EQ(Sdk({"GetInd", "wicon"}, &out), 0);
  EXPECT_EQ(out, "False\nmenu.skin\n");
  EXPECT_EQ(Sdk({"GetInd", "x", "nosuch.skin"}, &out, &err), 4);
  EXPECT_EQ(err, "error 9: Subscript out of range\n");
  // Answered on as before.
  EXPECT_EQ(Sdk({"GetInfo", "time"}, &out), 0);
  EXPECT_FALSE(out.empty());
  EXPECT_EQ(Sdk({"Nope"}), 2) << "dwsend knows the eight methods";
  EXPECT_EQ(Sdk({"MixerName", "40000"}, &out, &err), 4);
  EXPECT_EQ(err, "error 6: Overflow\n");
}

TEST_F(SdkSystemTest, ATimedErrorScreenKeepsItsCallerWhileOthersAreAnswered) {
  const auto sent = std::chrono::steady_clock::now();
  const pid_t caller = StartSdk({"Errscrn", "Title", "Subject", "Message", "3"}, "errscrn.out");
  ASSERT_GT(caller, 0);
  auto frame = program.FrameWhen(ShowsTheErrorTitle);
  ASSERT_TRUE(frame);
  EXPECT_TRUE(ShowsTheErrorTitle(*frame));
  EXPECT_FALSE(ShowsTheClickNotice(*frame));
  // Another program is answered while the first still waits.
  std::string out;
  EXPECT_EQ(Sdk({"GetInfo", "time"}, &out), 0);
  bool ended = false;
  WaitExit(caller, 0ms, &ended);
  EXPECT_FALSE(ended) << "the caller of a 3 s error screen was answered early";

  EXPECT_EQ(WaitExit(caller, 20s), 0);
  EXPECT_GE(std::chrono::steady_clock::now() - sent, 2700ms);
  frame = program.Frame();
  ASSERT_TRUE(frame);
  EXPECT_FALSE(ShowsTheErrorTitle(*frame)) << "the message closes with the answer";

  // Below 0: the touch notices, and the answer at once.
  EXPECT_EQ(Sdk({"Errscrn", "Title", "Subject", "Message", "-1"}), 0);
  frame = program.FrameWhen(ShowsTheClickNotice);
  ASSERT_TRUE(frame);
  EXPECT_TRUE(ShowsTheClickNotice(*frame));
}

TEST_F(SdkSystemTest, DWlogWritesTheTextAsItIs) {
  EXPECT_EQ(Sdk({"DWlog", "hello"}), 0);
  EXPECT_THAT(program.Log(), Contains("hello"));
}

TEST_F(SdkSystemTest, ACallerThatHangsUpDuringAnErrorScreenLeavesTheProgramRunning) {
  const pid_t caller = StartSdk({"Errscrn", "T", "S", "M", "2"}, "gone.out");
  ASSERT_GT(caller, 0);
  ASSERT_TRUE(program.FrameWhen(ShowsTheErrorTitle));
  ::kill(caller, SIGKILL);
  WaitExit(caller, 10s);
  std::this_thread::sleep_for(2500ms);
  std::string out;
  EXPECT_EQ(Sdk({"GetInd", "x"}, &out), 0);
  EXPECT_EQ(out, "False\nmenu.skin\n");
}

}  // namespace
}  // namespace dw::test
