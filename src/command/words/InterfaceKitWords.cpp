#include "command/words/InterfaceKitWords.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "command/CommandFields.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/Step.h"

namespace dw {
namespace {

constexpr std::string_view kInterfaceKitStep = "InterfaceKit";

// A kit reporting an absurd output count must not hold the dispatcher: no
// kit made has more outputs than this.
constexpr int kMaxKitOutputs = 256;

// The output a command names, from 1; 0 (or no number) means every output.
// None for a number too large to be any output.
std::optional<int32_t> NamedOutput(const std::string& Cmd) {
  const std::vector<std::string> f = SplitFields(Cmd);
  if (f.size() < 2) return 0;
  return num::ToInt32(num::LeadingNumber(f[1]));
}

void SwitchKitOutputs(const std::string& Cmd, bool on) {
  PhidgetInterfaceKit* kit = app().startup.PhidgetKit.get();
  if (!kit) return;
  const std::optional<int32_t> named = NamedOutput(Cmd);
  if (!named) return;
  int count = 0;
  if (!Step(kInterfaceKitStep, [&] { count = kit->OutputCount(); })) return;
  count = std::clamp(count, 0, kMaxKitOutputs);
  if (*named != 0) {
    const int64_t output = int64_t{*named} - 1;
    if (output >= 0 && output < count)
      Step(kInterfaceKitStep, [&] { kit->SetOutputState(static_cast<int>(output), on); });
    return;
  }
  for (int output = 0; output < count; ++output)
    Step(kInterfaceKitStep, [&] { kit->SetOutputState(output, on); });
}

}  // namespace

StageResult PhidOnCommand(std::string& Cmd, ScreenHandle, bool&) {
  SwitchKitOutputs(Cmd, true);
  return StageResult::None;
}

StageResult PhidOffCommand(std::string& Cmd, ScreenHandle, bool&) {
  SwitchKitOutputs(Cmd, false);
  return StageResult::None;
}

void RegisterInterfaceKitWords(WordTable& simpleWords) {
  simpleWords.Add("phidon", [](std::string& Cmd, ScreenHandle, bool&) {
    SwitchKitOutputs(Cmd, true);
    return StageResult::Done;
  });
  simpleWords.Add("phidoff", [](std::string& Cmd, ScreenHandle, bool&) {
    SwitchKitOutputs(Cmd, false);
    return StageResult::Done;
  });
}

}  // namespace dw
