// The real program starts its player through the object factory and logs
// its name and version once, whatever locale the environment names.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/TempDir.h"

extern char** environ;

namespace dw {
namespace {

// Runs the program headless until it has dumped its first frame; answers
// its exit status.
int RunProgram(const test::TempDir& home, const std::vector<std::string>& extraEnv) {
  std::vector<std::string> env = {"HOME=" + home.Path(), "XDG_RUNTIME_DIR=" + home / "run",
                                  "DW_DISPLAY=headless", "DW_DUMP_FRAME=" + home / "frame.png",
                                  "PATH=/usr/bin:/bin"};
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());
  std::vector<std::string> argv = {std::string(DW_BINARY_DIR) + "/dashwright"};
  std::vector<char*> a, e;
  for (auto& s : argv) a.push_back(s.data());
  for (auto& s : env) e.push_back(s.data());
  a.push_back(nullptr);
  e.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, a[0], nullptr, nullptr, a.data(), e.data()) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(PlayerStartup, OneNameAndVersionLineUnderEveryLocale) {
  const std::vector<std::vector<std::string>> environments = {
      {}, {"LANG=de_DE.UTF-8"}, {"LC_ALL=C.UTF-8"}, {"LANG=de_DE.UTF-8", "LC_NUMERIC=C.UTF-8"}};
  for (const auto& extra : environments) {
    test::TempDir home;
    home.Write("Documents/Dashwright/Config/dw.ini",
               std::string("skinpath=") + DW_SOURCE_DIR + "/skins/default/\r\ndebugmode=true\r\n");
    home.Write("Documents/Dashwright/Config/mpv.conf", "ao=null\n");
    std::filesystem::create_directories(home / "Documents/Dashwright/Cache");
    std::filesystem::create_directories(home / "run");
    ASSERT_EQ(RunProgram(home, extra), 0);
    const std::string log = home.Read("Documents/Dashwright/debug.txt");
    EXPECT_EQ(Count(log, "PLAYER: mpv Version: mpv "), 1u) << (extra.empty() ? "" : extra[0]) << "\n" << log;
  }
}

}  // namespace
}  // namespace dw
