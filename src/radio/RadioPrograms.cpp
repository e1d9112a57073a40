/*
 * Starts an outside program with its arguments and waits for its window while the program's own
 * event loop keeps running.
 */
#include "radio/RadioPrograms.h"

#include "platform/Runtime.h"
#include "platform/loop/EventLoop.h"
#include "shell/App.h"
#include "shell/AppWindows.h"
#include "shell/DebugLog.h"
#include "shell/ProgramLine.h"
#include "shell/ProgramStarts.h"

namespace dw {

bool StartRadioProgram(const std::string& path, const std::vector<std::string>& args) {
  ProgramLine line = ProgramFile(path);
  line.argv.insert(line.argv.end(), args.begin(), args.end());
  std::string why;
  if (StartProgramLine(line, &why) > 0) return true;
  WriteDebugLog("Radio: " + path + " did not start: " + why);
  return false;
}

platform::WindowHandle WaitForRadioWindow(const std::string& spec, std::chrono::milliseconds limit) {
  platform::EventLoop* loop = app().runtime ? &app().runtime->Loop() : nullptr;
  // Without a running loop there is no clock to wait on, so one look decides.
  if (!loop) return appwindows::FindAppWindow(spec);
  const platform::SteadyTime start = loop->Now();
  for (;;) {
    if (const platform::WindowHandle window = appwindows::FindAppWindow(spec)) return window;
    // Checked after the look, so even a limit of zero gets one try; a quit request ends the wait
    // early.
    if (loop->Now() - start >= limit || loop->QuitRequested()) return 0;
    loop->DoEvents();
    loop->Sleep(std::chrono::milliseconds(100));
  }
}

}  // namespace dw
