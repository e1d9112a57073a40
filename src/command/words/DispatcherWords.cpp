#include "command/words/DispatcherWords.h"

#include "command/ExecTable.h"
#include "command/words/ScreenCaching.h"
#include "command/words/SkinReloadWords.h"
#include "shell/App.h"
#include "shell/ToggleCDDoor.h"

namespace dw {
namespace {

// "reloadexectbl": reads the exec table again, config rows then skin rows.
StageResult ReloadExecTable(std::string&, ScreenHandle, bool&) {
  LoadExecTables(app().shell.skinpath);
  return StageResult::Done;
}

// "eject": opens the CD door, the next time closes it.
StageResult Eject(std::string&, ScreenHandle, bool&) {
  ToggleCDDoor();
  return StageResult::Done;
}

}  // namespace

void RegisterDispatcherWords(WordTable& words) {
  words.Add("reloadexectbl", ReloadExecTable);
  words.Add("eject", Eject);
  words.Add("reloadscreen", ReloadScreenWord);
  words.Add("preloadscrns", PreloadScreensWord);
  words.Add("reloadskin", ReloadSkinWord);
}

}  // namespace dw
