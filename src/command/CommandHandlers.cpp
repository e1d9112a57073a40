#include "command/CommandHandlers.h"

#include "command/CommandText.h"
#include "command/DispatcherWords.h"
#include "shell/DebugLog.h"

namespace dw {

CommandHandlers::CommandHandlers() {
  RegisterDispatcherWords(OwnWords);
  UnknownVerb = [](std::string&, ScreenHandle, bool&) { return StageResult::Done; };
  EndOfChain = [](std::string& Cmd, ScreenHandle, bool&) {
    WriteDebugLog("Command not executed: " + cmdtext::MaskBare(Cmd));
  };
  ExitPath = [](std::string&, ScreenHandle, bool&) { return ExitPathNext::Drain; };
}

}  // namespace dw
