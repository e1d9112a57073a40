#include "command/words/ScanModeWord.h"

#include "playback/player/PlayerAdapter.h"
#include "shell/App.h"
#include "shell/Step.h"

namespace dw {
namespace {

StageResult ScanModeWord(std::string&, ScreenHandle, bool&) {
  const auto& toggle = app().command.Hooks.ToggleTrackScan;
  if (!toggle) return StageResult::Done;
  const bool scanning = toggle();
  // Without a player the scan counter has changed all the same.
  if (PlayerAdapter* player = app().player.Player.get())
    Step("scanmode", [&] { player->Repeat(scanning || app().shell.audiorepeat); });
  return StageResult::Done;
}

}  // namespace

void RegisterScanModeWord(WordTable& ownWords) { ownWords.Add("scanmode", ScanModeWord); }

}  // namespace dw
