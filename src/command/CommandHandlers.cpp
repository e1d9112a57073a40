#include "command/CommandHandlers.h"

#include "command/ArgsCommands.h"
#include "command/CommandText.h"
#include "command/DispatcherWords.h"
#include "command/ExitPath.h"
#include "command/FocusWords.h"
#include "command/InvalidCommand.h"
#include "command/ListNavigationWords.h"
#include "command/PowerWords.h"
#include "playback/AudioCommands.h"
#include "shell/DebugLog.h"

namespace dw {

CommandHandlers::CommandHandlers() {
  RegisterDispatcherWords(OwnWords);
  RegisterAudioWords(OwnWords);
  RegisterFocusWords(OwnWords);
  RegisterListNavigationWords(OwnWords);
  RegisterPowerWords(OwnWords);
  RegisterScreenAliases(SimpleWords);
  RegisterQuitWord(SimpleWords);
  RegisterArgsVerbs(ArgsVerbs);
  RegisterAudioVerbs(ArgsVerbs);
  UnknownVerb = UnknownVerbCommand;
  EndOfChain = EndOfChainCommand;
  ExitPath = TakeExitPathCommand;
}

}  // namespace dw
