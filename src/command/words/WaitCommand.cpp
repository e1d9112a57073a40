/*
 * Blocks its caller in a loop of short sleeps, and after each one runs the issuing screen's timer
 * routine and then the pending events. Both can unload that screen, so the handle is asked again
 * after each of them instead of keeping the pointer.
 */
#include "command/words/WaitCommand.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "command/CommandFields.h"
#include "platform/Runtime.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/Step.h"

namespace dw {
namespace {

constexpr double kLongestWait = 86400.0;  // a day
constexpr std::chrono::milliseconds kTick{100};

}  // namespace

StageResult WaitCommand(std::string& Cmd, ScreenHandle Screen, bool&) {
  const std::vector<std::string> f = SplitFields(Cmd);
  if (f.size() < 2 || !app().runtime) return StageResult::None;
  const double asked = num::LeadingNumber(f[1]);
  if (!(asked > 0)) return StageResult::None;  // NaN too
  const auto total = std::chrono::duration<double>(std::min(asked, kLongestWait));
  platform::EventLoop& loop = app().runtime->Loop();
  const platform::SteadyTime start = loop.Now();
  // A request to stop the program ends the wait: the shutdown follows.
  while (loop.Now() - start < total && !loop.QuitRequested()) {
    loop.Sleep(kTick);
    SkinForm* screen = Screen.Get();
    if (!screen) break;
    Step("Exec", [&] { screen->TimerUpdate_Timer(); });
    if (!Screen.Get()) break;
    loop.DoEvents();
    if (!Screen.Get()) break;
  }
  return StageResult::None;
}

}  // namespace dw
