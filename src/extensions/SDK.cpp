#include "extensions/SDK.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "command/COMReceive.h"
#include "command/Exec.h"
#include "platform/Runtime.h"
#include "platform/loop/Timer.h"
#include "playback/mixer/Mixer.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/Step.h"
#include "skin/ScreenList.h"

namespace dw {
namespace {

// The loaded screen of that name; error 9 when there is none (or no screen
// is current yet, when FindScreen finds nothing at all).
ScreenHandle LoadedScreenNamed(const std::string& name) {
  const int slot = FindScreen(name);
  const auto& screens = app().screen.Screens;
  if (slot < 0 || static_cast<std::size_t>(slot) >= screens.size() || !screens[static_cast<std::size_t>(slot)].Loaded())
    throw AutomationError(kSubscriptOutOfRange);
  return screens[static_cast<std::size_t>(slot)];
}

// The mixer table's entry at position N; none outside it.
const MixerLine* MixerLineAt(int16_t N) {
  const auto& lines = app().mixer.MixerLines;
  if (N < 0 || static_cast<std::size_t>(N) >= lines.size()) return nullptr;
  return &lines[static_cast<std::size_t>(N)];
}

// Drops a timer that has fired, once its own tick has unwound.
void ForgetErrscrnWait(platform::Timer* done) {
  auto& waits = app().sdk.ErrscrnWaits;
  std::erase_if(waits, [done](const std::unique_ptr<platform::Timer>& t) { return t.get() == done; });
}

}  // namespace

std::string AutomationErrorText(int32_t number) {
  switch (number) {
    case kInvalidProcedureCall: return "Invalid procedure call";
    case kOverflow: return "Overflow";
    case kSubscriptOutOfRange: return "Subscript out of range";
  }
  return "error " + std::to_string(number);
}

void SDK::DWlog(const std::string& Message) { Step("DWlog", [&] { WriteDebugLog(Message); }); }

void SDK::Execute(const std::string& CMD, bool Wait) {
  // Given from inside a plug-in's handling of a command: queued behind it,
  // and counted, so that a plug-in cannot feed itself for ever.
  if (QueueFromPluginHandling(CMD)) return;
  // The dispatcher takes the first and the last character off.
  std::string quoted = "\"" + CMD + "\"";
  if (!Wait) {
    app().command.CommandQueue.Add(std::move(quoted));
    return;
  }
  const ScreenHandle screen = LoadedScreenNamed(app().screen.CurScreen);
  // A shutdown the command asks for waits until it has run, as for a text
  // from another program.
  RunForOtherProgram([&] { Step("Execute", [&] { Exec(std::move(quoted), screen); }); });
}

std::string SDK::GetInfo(const std::string& lbl, const std::string& Fmt) {
  const auto& labelText = app().command.Hooks.LabelText;
  return labelText ? labelText(lbl, Fmt) : std::string();
}

std::string SDK::GetInd(const std::string& IND, std::string& SCR) {
  if (SCR.empty()) SCR = app().screen.CurScreen;
  const ScreenHandle screen = LoadedScreenNamed(SCR);
  const auto& indicatorState = app().screen.Hooks.GetIndicatorState;
  return indicatorState ? indicatorState(IND, screen) : std::string();
}

int16_t SDK::MixerCount() {
  const MixerState& mixer = app().mixer;
  // Built by the first read of the mixer: before it, no list to count.
  if (!mixer.MixerReported || mixer.MixerLines.empty()) throw AutomationError(kSubscriptOutOfRange);
  const int32_t last = LastOfferedPosition();
  if (last < std::numeric_limits<int16_t>::min() || last > std::numeric_limits<int16_t>::max())
    throw AutomationError(kOverflow);
  return static_cast<int16_t>(last);
}

std::string SDK::MixerName(int16_t N) {
  const MixerLine* line = MixerLineAt(N);
  return line ? line->Name : std::string();
}

int32_t SDK::MixerVol(int16_t N) {
  const MixerLine* line = MixerLineAt(N);
  return line ? line->Volume : 0;
}

void SDK::Errscrn(const std::string& sTitle, const std::string& sSubject, const std::string& sErrMsg, int16_t iTime,
                  std::function<void()> returned) {
  DimmerWindow& dimmer = app().draw.Dimmer;
  const uint64_t before = dimmer.ErrorScreensShown();
  // A timed message is shown like an untimed one and closed by our own
  // timer, so the loop and the other programs are served meanwhile.
  Step("Errscrn", [&] { dimmer.ErrorScr(sTitle, sSubject, sErrMsg, std::min<int16_t>(iTime, 0)); });
  const uint64_t mine = dimmer.ErrorScreensShown();
  if (iTime <= 0 || mine == before || !app().runtime) {
    if (returned) returned();
    return;
  }
  auto timer = std::make_unique<platform::Timer>(app().runtime->Loop(), iTime * 1000, false);
  platform::Timer* wait = timer.get();
  wait->SetOnTimer([wait, mine, returned = std::move(returned)] {
    wait->SetEnabled(false);
    DimmerWindow& shown = app().draw.Dimmer;
    // Unless a touch closed it first, or another message took its place.
    if (shown.ErrorShown() && shown.ErrorScreensShown() == mine) Step("Errscrn", [&] { shown.CloseErrorScreen(); });
    if (returned) returned();
    if (app().runtime) app().runtime->Loop().Post([wait] { ForgetErrscrnWait(wait); });
  });
  wait->SetEnabled(true);
  app().sdk.ErrscrnWaits.push_back(std::move(timer));
}

}  // namespace dw
