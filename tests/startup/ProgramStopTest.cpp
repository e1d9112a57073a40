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

#include "support/ProgramLauncher.h"

namespace dw {
namespace {

using namespace std::chrono_literals;
using test::ProgramLauncher;

// The time a stop may take. The sanitizer build checks every free and, at
// the exit, scans the whole heap for leaks: with the nine large screens here
// that alone takes more than two seconds on a busy machine.
#if defined(__SANITIZE_ADDRESS__)
constexpr auto kStopLimit = 10s;
#else
constexpr auto kStopLimit = 2s;
#endif

class ProgramStopTest : public ::testing::Test {
 protected:
  void SetUp() override { program.Prepare(Options()); }

  // The shipped skin, settings in the home's documents folder.
  static ProgramLauncher::Options Options() {
    ProgramLauncher::Options options;
    options.layout = ProgramLauncher::Layout::Home;
    options.skin = std::string(DW_SOURCE_DIR) + "/skins/default";
    options.busInput = false;
    return options;
  }
  std::string Log() const { return program.LogText(); }
  std::string SecondRuntimeFolder() const {
    return program.File("tmp/dashwright-" + std::to_string(getuid()));
  }

  // A start-up that takes far longer than any wait here: a main menu of
  // 400,000 buttons, each read and placed, and eight preloaded screens as
  // large as it.
  void MakeSlowStartup() {
    const std::string skin = program.File("skin/");
    {
      std::ofstream menu(skin + "menu.skin", std::ios::app | std::ios::binary);
      for (int i = 0; i < 400000; ++i)
        menu << "B_X" << i << ',' << i % 700 << ',' << i % 400 << ",20,20,\"x\"\r\n";
    }
    std::ofstream ini(program.IniFile(), std::ios::app | std::ios::binary);
    for (int i = 1; i <= 8; ++i) {
      const std::string name = "p" + std::to_string(i) + ".skin";
      std::filesystem::copy_file(skin + "menu.skin", skin + name);
      ini << "preload=" << name << "\r\n";
    }
  }

  // Starts the program, lets it read the whole main menu and go on loading a
  // while, then sends `sig`: the program must end within 2 s (see kStopLimit).
  void ExpectStopWithinTwoSeconds(int sig) {
    std::filesystem::remove(program.DebugLogFile());
    ASSERT_TRUE(program.Launch(Options()));
    const auto size = static_cast<long long>(std::filesystem::file_size(program.File("skin/menu.skin")));
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (program.BytesRead() < size && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(20ms);
    ASSERT_GE(program.BytesRead(), size);
    std::this_thread::sleep_for(2500ms);
    ASSERT_EQ(Log().find("Leave Exec"), std::string::npos) << "the start-up ended before the signal";
    ASSERT_TRUE(program.Signal(sig));
    const int status = program.WaitForExit(kStopLimit);
    ASSERT_TRUE(program.Ended()) << "still running " << kStopLimit.count() << " s after the signal";
    EXPECT_EQ(status, 0);
  }

  ProgramLauncher program;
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
  const std::string second = SecondRuntimeFolder();
  for (const std::string& folder : {program.File("run/dashwright"), second}) {
    std::filesystem::create_directories(folder);
    ::chmod(folder.c_str(), 0777);
  }
  ASSERT_TRUE(program.Launch(Options()));
  const int status = program.WaitForExit(20s);
  ASSERT_TRUE(program.Ended());
  EXPECT_EQ(status, 1) << "a refused start is a failure (below 0: ended by a signal)";
  const std::string err = program.dir.Read("stderr.txt");
  EXPECT_NE(err.find("Not starting: no instance lock could be taken"), std::string::npos) << err;
  EXPECT_NE(Log().find("ERROR: Not starting: no instance lock could be taken"), std::string::npos) << Log();
  EXPECT_EQ(Log().find("LoadSkin: "), std::string::npos) << Log();
  EXPECT_FALSE(std::filesystem::exists(program.File("run/dashwright/dashwright.lock")));
  EXPECT_FALSE(std::filesystem::exists(second + "/dashwright.lock"));
}

TEST_F(ProgramStopTest, ARuntimeFolderOpenToOthersIsPassedOverForTheSecond) {
  std::filesystem::create_directories(program.File("run/dashwright"));
  ::chmod(program.File("run/dashwright").c_str(), 0777);
  ProgramLauncher::Options options = Options();
  options.env = {"DW_DUMP_FRAME=" + program.File("frame.png")};
  program.Run(options, 60s);
  ASSERT_TRUE(program.Ended());
  EXPECT_TRUE(std::filesystem::exists(program.File("frame.png")));
  EXPECT_FALSE(std::filesystem::exists(program.File("run/dashwright/dashwright.lock")));
  EXPECT_TRUE(std::filesystem::exists(SecondRuntimeFolder() + "/dashwright.lock"));
}

}  // namespace
}  // namespace dw
