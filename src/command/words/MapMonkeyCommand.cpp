/*
 * Forwards a command's second field through hooks to the navigation link.
 */
#include "command/words/MapMonkeyCommand.h"

#include "command/CommandFields.h"
#include "shell/App.h"
#include "shell/Step.h"

namespace dw {

StageResult MapMonkeyCommand(std::string& Cmd, ScreenHandle, bool&) {
  const std::vector<std::string> f = SplitFields(Cmd);
  const CommandHooks& h = app().command.Hooks;
  // Both hooks must be set, because the step asks the first before calling the second.
  if (f.size() < 2 || !h.MapMonkeyOn || !h.MapMonkeyRequest) return StageResult::None;
  Step("Exec", [&] {
    if (h.MapMonkeyOn()) h.MapMonkeyRequest(f[1], "D3Request");
  });
  return StageResult::None;
}

}  // namespace dw
