#include "command/CommandHandlers.h"

#include "command/CommandText.h"
#include "command/DispatcherWords.h"
#include "command/ExitPath.h"
#include "command/InvalidCommand.h"
#include "shell/DebugLog.h"

namespace dw {

CommandHandlers::CommandHandlers() {
  RegisterDispatcherWords(OwnWords);
  UnknownVerb = [](std::string&, ScreenHandle, bool&) { return StageResult::Done; };
  EndOfChain = EndOfChainCommand;
  ExitPath = TakeExitPathCommand;
}

}  // namespace dw
