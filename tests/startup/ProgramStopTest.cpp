// The real program on signals and on a runtime folder it may not use: a
// stop while a long skin keeps the one thread busy, and a start refused
// rather than run without its instance lock.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/ProgramProcess.h"
#include "support/TempDir.h"

namespace dw {
namespace {

using namespace std::chrono_literals;

class ProgramStopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy(std::string(DW_SOURCE_DIR) + "/skins/default", home / "skin",
                          std::filesystem::copy_options::recursive);
    home.Write("Documents/Dashwright/Config/dw.ini", "skinpath=" + home / "skin/" + "\r\ndebugmode=true\r\n");
    std::filesystem::create_directories(home / "Documents/Dashwright/Cache");
    std::filesystem::create_directories(home / "run");
    std::filesystem::create_directories(home / "tmp");
    std::filesystem::permissions(home / "run", std::filesystem::perms::owner_all);
  }

  std::vector<std::string> Env() const {
    return {"HOME=" + home.Path(), "XDG_RUNTIME_DIR=" + home / "run", "TMPDIR=" + home / "tmp",
            "DW_DISPLAY=headless", "PATH=/usr/bin:/bin"};
  }
  std::string Program() const { return std::string(DW_BINARY_DIR) + "/dashwright"; }
  std::string Log() const { return home.Read("Documents/Dashwright/debug.txt"); }

  // A start-up that takes far longer than any wait here: a main menu of
  // 400,000 buttons, each read and placed, and eight preloaded screens as
  // large as it.
  void MakeSlowStartup() {
    {
      std::ofstream menu(home / "skin/menu.skin", std::ios::app | std::ios::binary);
      for (int i = 0; i < 400000; ++i)
        menu << "B_X" << i << ',' << i % 700 << ',' << i % 400 << ",20,20,\"x\"\r\n";
    }
    std::ofstream ini(home / "Documents/Dashwright/Config/dw.ini", std::ios::app | std::ios::binary);
    for (int i = 1; i <= 8; ++i) {
      const std::string name = "p" + std::to_string(i) + ".skin";
      std::filesystem::copy_file(home / "skin/menu.skin", home / ("skin/" + name));
      ini << "preload=" << name << "\r\n";
    }
  }

  // Starts the program, lets it read the whole main menu and go on loading a
  // while, then sends `sig`: the program must end within 2 s.
  void ExpectStopWithinTwoSeconds(int sig) {
    std::filesystem::remove(home / "Documents/Dashwright/debug.txt");
    test::ProgramProcess program;
    ASSERT_TRUE(program.Start({Program()}, Env()));
    const auto size = static_cast<long long>(std::filesystem::file_size(home / "skin/menu.skin"));
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (program.BytesRead() < size && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(20ms);
    ASSERT_GE(program.BytesRead(), size);
    std::this_thread::sleep_for(2500ms);
    ASSERT_EQ(Log().find("Leave Exec"), std::string::npos) << "the start-up ended before the signal";
    ASSERT_TRUE(program.Signal(sig));
    const auto status = program.WaitFor(2s);
    ASSERT_TRUE(status.has_value()) << "still running 2 s after the signal";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
  }

  test::TempDir home;
};

TEST_F(ProgramStopTest, AStopSignalEndsALongSkinLoadWithinTwoSeconds) {
  MakeSlowStartup();
  for (int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(sig));
    ExpectStopWithinTwoSeconds(sig);
  }
}

TEST_F(ProgramStopTest, NoPrivateRuntimeFolderRefusesTheStart) {
  // Both folders exist and are open to others.
  const std::string second = home / ("tmp/dashwright-" + std::to_string(getuid()));
  for (const std::string& folder : {home / "run/dashwright", second}) {
    std::filesystem::create_directories(folder);
    ::chmod(folder.c_str(), 0777);
  }
  test::ProgramProcess program;
  ASSERT_TRUE(program.Start({Program()}, Env(), home / "stderr.txt"));
  const auto status = program.WaitFor(20s);
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFEXITED(*status)) << *status;
  const std::string err = home.Read("stderr.txt");
  EXPECT_NE(err.find("Not starting: no instance lock could be taken"), std::string::npos) << err;
  EXPECT_NE(Log().find("ERROR: Not starting: no instance lock could be taken"), std::string::npos) << Log();
  EXPECT_EQ(Log().find("LoadSkin: "), std::string::npos) << Log();
  EXPECT_FALSE(std::filesystem::exists(home / "run/dashwright/dashwright.lock"));
  EXPECT_FALSE(std::filesystem::exists(second + "/dashwright.lock"));
}

TEST_F(ProgramStopTest, ARuntimeFolderOpenToOthersIsPassedOverForTheSecond) {
  std::filesystem::create_directories(home / "run/dashwright");
  ::chmod((home / "run/dashwright").c_str(), 0777);
  test::ProgramProcess program;
  std::vector<std::string> env = Env();
  env.push_back("DW_DUMP_FRAME=" + home / "frame.png");
  ASSERT_TRUE(program.Start({Program()}, env));
  const auto status = program.WaitFor(60s);
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(std::filesystem::exists(home / "frame.png"));
  EXPECT_FALSE(std::filesystem::exists(home / "run/dashwright/dashwright.lock"));
  EXPECT_TRUE(std::filesystem::exists(home / ("tmp/dashwright-" + std::to_string(getuid()) + "/dashwright.lock")));
}

}  // namespace
}  // namespace dw
