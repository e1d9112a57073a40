/*
 * Fills the three word tables and sets the three fallback paths that together decide what a
 * command text can do. Each subsystem brings its own words through a Register function, and this
 * constructor only chooses the table they go into. The table fixes what is compared: the whole
 * text for OwnWords and SimpleWords, field 0 alone for ArgsWords.
 */
#include "command/CommandHandlers.h"

#include "command/words/AliasWords.h"
#include "command/words/ArgsWords.h"
#include "command/CommandText.h"
#include "command/words/CustomListWords.h"
#include "command/words/DayNightWords.h"
#include "command/words/DispatcherWords.h"
#include "command/words/EditingWords.h"
#include "command/words/ExitPath.h"
#include "command/words/FocusWords.h"
#include "command/words/GestureWords.h"
#include "command/InvalidCommand.h"
#include "command/words/InterfaceKitWords.h"
#include "command/words/InterfaceWords.h"
#include "command/words/KeyboardEditWords.h"
#include "command/words/KeyboardEnterWord.h"
#include "command/words/KeyboardOpenWords.h"
#include "command/words/KeyboardStateWords.h"
#include "command/words/LetterStepWords.h"
#include "command/words/LauncherWords.h"
#include "command/words/ListContextWords.h"
#include "command/words/ListNavigationWords.h"
#include "command/words/LocateWord.h"
#include "command/words/MapWords.h"
#include "command/words/PictureViewerWords.h"
#include "command/words/PlayerContextWords.h"
#include "command/words/PowerWords.h"
#include "command/words/PurposeWords.h"
#include "command/words/ScanModeWord.h"
#include "command/words/WebWords.h"
#include "playback/AudioWords.h"
#include "playback/ListSelectionWords.h"
#include "phone/PhoneLinkWords.h"
#include "playback/playlist/PlaylistWords.h"
#include "radio/RadioWords.h"
#include "shell/DebugLog.h"

namespace dw {

// Runs while CommandState is being built, where Handlers is declared before Hooks and Plugins. A
// Register function may therefore store handlers but must not read those members yet; the handlers
// themselves can read them once a command runs.
CommandHandlers::CommandHandlers() {
  RegisterDispatcherWords(OwnWords);
  RegisterAudioWords(OwnWords);
  RegisterFocusWords(OwnWords);
  RegisterGestureWords(OwnWords);
  RegisterInterfaceWords(OwnWords);
  RegisterListNavigationWords(OwnWords);
  RegisterPowerWords(OwnWords);
  RegisterDayNightWords(OwnWords);
  RegisterPlaylistWords(OwnWords);
  RegisterListSelectionWords(OwnWords);
  RegisterKeyboardEditWords(OwnWords);
  RegisterKeyboardEnterWord(OwnWords);
  RegisterRadioWords(OwnWords);
  RegisterPhoneLinkWords(OwnWords);
  RegisterWebWords(OwnWords);
  RegisterScanModeWord(OwnWords);
  RegisterLocateWord(OwnWords);
  RegisterPictureViewerWords(OwnWords);
  // From here on the words belong to the one-word stage, where a text without an entry is simply
  // not taken and stays open for the others.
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
  RegisterInterfaceKitWords(SimpleWords);
  RegisterMapWords(SimpleWords);
  // Verbs with fields behind them. A subsystem can register in two tables, as audio, playlist and
  // phone link do: a bare "mute" is looked up as a whole text, "mute;1" by its field 0 "mute".
  RegisterArgsWords(ArgsWords);
  RegisterKeyboardOpenArgsWords(ArgsWords);
  RegisterAudioArgsWords(ArgsWords);
  RegisterPlaylistArgsWords(ArgsWords);
  RegisterCustomListArgsWords(ArgsWords);
  RegisterTuningArgsWords(ArgsWords);
  RegisterPresetArgsWords(ArgsWords);
  RegisterPhoneLinkArgsWords(ArgsWords);
  UnknownVerb = UnknownVerbCommand;
  // An empty std::function throws when called, so this path and the exit path have a target before
  // the first command arrives.
  EndOfChain = EndOfChainCommand;
  ExitPath = TakeExitPathCommand;
}

}  // namespace dw
