#include "command/CommandHandlers.h"

#include "command/AliasWords.h"
#include "command/ArgsCommands.h"
#include "command/CommandText.h"
#include "command/CustomListCommands.h"
#include "command/DispatcherWords.h"
#include "command/EditingWords.h"
#include "command/ExitPath.h"
#include "command/FocusWords.h"
#include "command/GestureWords.h"
#include "command/InvalidCommand.h"
#include "command/KeyboardEditWords.h"
#include "command/KeyboardEnterWord.h"
#include "command/KeyboardOpenWords.h"
#include "command/KeyboardStateWords.h"
#include "command/LetterStepWords.h"
#include "command/LauncherWords.h"
#include "command/ListContextWords.h"
#include "command/ListNavigationWords.h"
#include "command/PlayerContextWords.h"
#include "command/PowerWords.h"
#include "command/PurposeWords.h"
#include "command/SimpleWordStandIns.h"
#include "playback/AudioCommands.h"
#include "playback/ListSelectionWords.h"
#include "playback/PlaylistCommands.h"
#include "shell/DebugLog.h"

namespace dw {

CommandHandlers::CommandHandlers() {
  RegisterDispatcherWords(OwnWords);
  RegisterAudioWords(OwnWords);
  RegisterFocusWords(OwnWords);
  RegisterGestureWords(OwnWords);
  RegisterListNavigationWords(OwnWords);
  RegisterPowerWords(OwnWords);
  RegisterPlaylistWords(OwnWords);
  RegisterListSelectionWords(OwnWords);
  RegisterKeyboardEditWords(OwnWords);
  RegisterKeyboardEnterWord(OwnWords);
  RegisterAliasWords(SimpleWords);
  RegisterQuitWord(SimpleWords);
  RegisterLauncherWords(SimpleWords);
  RegisterKeyboardStateWords(SimpleWords);
  RegisterEditingWords(SimpleWords);
  RegisterPurposeWords(SimpleWords);
  RegisterPlayerContextWords(SimpleWords);
  RegisterListContextWords(SimpleWords);
  RegisterKeyboardOpenWords(SimpleWords);
  RegisterLetterStepWords(SimpleWords);
  RegisterSimpleWordStandIns(SimpleWords);
  RegisterArgsVerbs(ArgsVerbs);
  RegisterKeyboardOpenVerbs(ArgsVerbs);
  RegisterAudioVerbs(ArgsVerbs);
  RegisterPlaylistVerbs(ArgsVerbs);
  RegisterCustomListVerbs(ArgsVerbs);
  UnknownVerb = UnknownVerbCommand;
  EndOfChain = EndOfChainCommand;
  ExitPath = TakeExitPathCommand;
}

}  // namespace dw
