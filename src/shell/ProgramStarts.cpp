/*
 * Starts programs and records their pids in a child table, which WaitForChild polls until the
 * child has gone. Shell reads the field and starts it; ShellAndWait adds the wait.
 */
#include "shell/ProgramStarts.h"

#include <chrono>
#include <thread>

#include "platform/loop/ChildTable.h"
#include "platform/system/ProgramStart.h"
#include "platform/Runtime.h"
#include "shell/App.h"

namespace dw {
namespace {

constexpr std::chrono::milliseconds kLook{100};

}  // namespace

platform::ChildTable& ProgramChildren() {
  // Chosen on each call, so the table changes once a runtime exists.
  if (app().runtime) return app().runtime->Children();
  static platform::ChildTable withoutLoop;
  return withoutLoop;
}

pid_t StartProgramLine(const ProgramLine& line, std::string* why) {
  const pid_t pid = platform::StartProgram(line.file, line.argv, why, line.folder);
  if (pid > 0) ProgramChildren().Add(pid);
  return pid;
}

pid_t Shell(std::string_view field, std::string* why) { return StartProgramLine(ReadProgramLine(field), why); }

bool ShellAndWait(std::string_view field) {
  const pid_t pid = Shell(field);
  if (pid <= 0) return false;
  WaitForChild(pid);
  // True means only that the program started: its exit status is not looked at, and a quit request
  // may have ended the wait early.
  return true;
}

void WaitForChild(pid_t pid) {
  platform::ChildTable& children = ProgramChildren();
  while (children.Running(pid)) {
    if (!app().runtime) {
      std::this_thread::sleep_for(kLook);
      continue;
    }
    platform::EventLoop& loop = app().runtime->Loop();
    // A front end asked to end stops waiting; the program runs on.
    if (loop.QuitRequested()) return;
    // The time limit brings control back to the quit check above.
    loop.RunUntil([&] { return !children.Running(pid); }, kLook);
  }
}

}  // namespace dw
