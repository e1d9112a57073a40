// The real program, headless, with dwphone as its phone program: the link
// starts it, connects and sends its first two messages; a second start of
// the program finds the phone program running; a phone program that drops
// every connection leaves the program answering and its descriptors flat.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "shell/Text.h"
#include "support/ChildState.h"
#include "support/ProgramLauncher.h"
#include "support/SocketPeer.h"

namespace dw::test {
namespace {

using std::chrono::milliseconds;

class PhoneLinkSystemTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The phone program outlives the program (closing the link ends it);
    // the one this test started is ended here, never left behind.
    for (pid_t pid : PhonePids())
      if (CommandLine(pid).find(p.Folder()) != std::string::npos) ::kill(pid, SIGTERM);
  }

  // dwphone as installed beside the program, under a name of this run's
  // own: the link finds a phone program by name among all our processes.
  ProgramLauncher::Options Options(const std::string& script = "") {
    phoneName = "dwphone-" + std::to_string(::getpid());
    port = std::to_string(ClosedLoopbackPort());
    ProgramLauncher::Options options;
    options.ini = "phocopath=" + p.File(phoneName) + "\r\n";
    options.env = {"DW_PHONE_PORT=" + port, "DWPHONE_LOG=" + p.File("phone.log")};
    if (!script.empty()) options.env.push_back("DWPHONE_SCRIPT=" + p.dir.Write("phone.script", script));
    p.Prepare(options);
    std::error_code ec;
    std::filesystem::create_hard_link(std::string(DW_BINARY_DIR) + "/dwphone", p.File(phoneName), ec);
    if (ec) std::filesystem::copy_file(std::string(DW_BINARY_DIR) + "/dwphone", p.File(phoneName));
    return options;
  }

  std::vector<pid_t> PhonePids() const {
    std::vector<pid_t> out;
    for (const std::string& line : p.LogStarting("Phone link: started ")) {
      const size_t at = line.rfind("(pid ");
      if (at != std::string::npos) out.push_back(std::atoi(line.c_str() + at + 5));
    }
    return out;
  }

  // The phone program's log lines once it holds n of them (at most 20 s).
  std::vector<std::string> PhoneLog(size_t n) const {
    std::vector<std::string> lines;
    for (int i = 0; i < 1000; ++i) {
      lines = text::SplitLines(p.dir.Read("phone.log"));
      if (lines.size() >= n) break;
      std::this_thread::sleep_for(milliseconds(20));
    }
    return lines;
  }

  bool WaitForLogCount(const std::string& prefix, size_t n) const {
    for (int i = 0; i < 1000; ++i) {
      if (p.LogStarting(prefix).size() >= n) return true;
      std::this_thread::sleep_for(milliseconds(20));
    }
    return false;
  }

  ProgramLauncher p;
  std::string phoneName;
  std::string port;
};

TEST_F(PhoneLinkSystemTest, ThePhoneProgramIsStartedOnceConnectedAndFoundAgainByTheNextStart) {
  const ProgramLauncher::Options options = Options();
  ASSERT_TRUE(p.Start(options));
  ASSERT_TRUE(p.WaitForLog("Phone link: connected to 127.0.0.1:" + port));
  const std::vector<pid_t> phones = PhonePids();
  ASSERT_EQ(phones.size(), 1u);
  // Each message is followed by one carriage return and nothing else.
  const std::vector<std::string> first = {"<PhoneControl.NET><Hide/></PhoneControl.NET>\\r",
                                          "<PhoneControl.NET><ReInit/></PhoneControl.NET>\\r"};
  EXPECT_EQ(PhoneLog(2), first);
  EXPECT_EQ(p.Stop(), 0);
  ASSERT_EQ(::kill(phones[0], 0), 0) << "the phone program runs on";

  ASSERT_TRUE(p.Start(options));
  ASSERT_TRUE(WaitForLogCount("Phone link: connected to 127.0.0.1:" + port, 2));
  EXPECT_EQ(PhonePids(), phones) << "found running, not started again";
  const std::vector<std::string> both = PhoneLog(4);
  ASSERT_EQ(both.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(both.begin() + 2, both.end()), first);
  EXPECT_EQ(p.Stop(), 0);
}

TEST_F(PhoneLinkSystemTest, APhoneProgramThatDropsEveryConnectionLeavesTheProgramAnsweringAndItsDescriptorsFlat) {
  ASSERT_TRUE(p.Start(Options("wait 700\nreset\n")));
  ASSERT_TRUE(p.WaitForLog("Phone link: connected to 127.0.0.1:" + port));
  ASSERT_TRUE(WaitForLogCount("Phone link: connection lost: ", 1));
  const size_t descriptors = OpenDescriptors(p.Pid()).size();
  const size_t messagesBefore = PhoneLog(0).size();
  // Three more connections, each logged by the phone program as its two
  // first messages.
  for (size_t connection = 1; connection <= 3; ++connection) {
    EXPECT_EQ(p.Send({"debugon"}), 0) << "answers while the link comes and goes";
    ASSERT_GE(PhoneLog(messagesBefore + 2 * connection).size(), messagesBefore + 2 * connection);
  }
  EXPECT_LE(OpenDescriptors(p.Pid()).size(), descriptors + 1);
  // One connected and one lost line in the first minute, however many came.
  EXPECT_EQ(p.LogStarting("Phone link: connected").size(), 1u);
  EXPECT_EQ(p.LogStarting("Phone link: connection lost: ").size(), 1u);
  EXPECT_EQ(p.Stop(), 0);
}

}  // namespace
}  // namespace dw::test
