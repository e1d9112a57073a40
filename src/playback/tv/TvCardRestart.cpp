/*
 * Runs an outside program to restart the TV card while the player is shut down, then starts the
 * player again. RestartTvCard leaves the player alone unless both the setting and the program are
 * there. Once the player is down, a program that cannot start or runs too long is only logged, and
 * control still reaches the player's start.
 */
#include "playback/tv/TvCardRestart.h"

#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/loop/ChildTable.h"
#include "platform/loop/EventLoop.h"
#include "platform/Runtime.h"
#include "platform/system/AsciiCase.h"
#include "playback/player/PlayerCalls.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "shell/ProgramLine.h"
#include "shell/ProgramStarts.h"

namespace dw {
namespace {

constexpr std::string_view kTvRestartStep = "TVEnter";
// Must stay in lower case, because it is compared with a folded file name.
constexpr const char* kTvRestartProgramName = "devcon.exe";
// The loop runs in slices this long while the restart program works.
constexpr std::chrono::milliseconds kTvRestartLook{100};

// Waits until the child has ended or kTvCardRestartWait has passed on the
// steady clock, the loop running meanwhile; true when it ended.
bool WaitForTvCardRestart(pid_t pid) {
  platform::ChildTable& children = ProgramChildren();
  // Without a runtime there is no loop to wait in, so the answer is only whether the child has
  // already ended.
  if (!app().runtime) return !children.Running(pid);
  platform::EventLoop& loop = app().runtime->Loop();
  // The end is fixed once, so the slices cannot stretch the total wait.
  const platform::SteadyTime end = loop.Now() + kTvCardRestartWait;
  while (children.Running(pid)) {
    if (loop.QuitRequested()) return false;
    const auto left = end - loop.Now();
    if (left <= std::chrono::nanoseconds::zero()) return false;
    // The last slice is cut to what is left: with 40 ms to go it runs 40 ms, not 100. Between
    // slices the quit request and the deadline are looked at again.
    loop.RunUntil([&] { return !children.Running(pid); },
                  std::min<std::chrono::nanoseconds>(left, kTvRestartLook));
  }
  return true;
}

void RunTvCardRestartProgram(const std::string& program) {
  ProgramLine line;
  line.file = program;
  // The setting is passed as a single argument, even when it contains spaces.
  line.argv = {program, "restart", app().shell.resettv};
  line.folder = std::filesystem::path(program).parent_path().string();
  std::string why;
  const pid_t pid = StartProgramLine(line, &why);
  if (pid <= 0) {
    WriteDebugLog("ERROR: TV: cannot start " + program + ": " + why);
    return;
  }
  if (!WaitForTvCardRestart(pid))
    WriteDebugLog("WARNING! TV: " + program + " (pid " + std::to_string(pid) + ") still runs after " +
                  std::to_string(kTvCardRestartWait.count()) + " s; TV goes on without it");
}

}  // namespace

std::optional<std::string> TvCardRestartProgram() {
  const std::filesystem::path folder = AppPath("");
  std::error_code ec;
  // With the error code forms, a folder that cannot be read ends the search with no program
  // instead of an exception.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (platform::FoldedCopy(it->path().filename().string()) != kTvRestartProgramName) continue;
    std::error_code typeError;
    // A folder or a file without execute permission is passed over and the search goes on; the
    // separate error code keeps a failed type query from ending the loop.
    if (it->is_regular_file(typeError) && ::access(it->path().c_str(), X_OK) == 0) return it->path().string();
  }
  return std::nullopt;
}

void RestartTvCard() {
  if (app().shell.resettv.empty()) return;
  const std::optional<std::string> program = TvCardRestartProgram();
  if (!program) return;
  WithPlayer([](PlayerAdapter& p) { p.Shutdown(); }, kTvRestartStep);
  WithPlayer(
      [](PlayerAdapter& p) {
        if (p.Running()) WriteDebugLog("Player DID NOT close for TV Card Reset!");
      },
      kTvRestartStep);
  RunTvCardRestartProgram(*program);
  bool hide = app().shell.hideplayer;
  WithPlayer([&](PlayerAdapter& p) { p.start(hide); }, kTvRestartStep);
}

}  // namespace dw
