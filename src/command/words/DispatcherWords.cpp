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

// "reloadweather", "reloadhomeweather": the weather counts as not loaded and
// is fetched again, for the GPS place when known, or for the home town only.
StageHandler ReloadWeather(bool positionAllowed) {
  return [positionAllowed](std::string&, ScreenHandle, bool&) {
    app().weather.WeatherLoaded = false;
    if (const auto& refresh = app().command.Hooks.RefreshWeather) refresh(positionAllowed);
    return StageResult::Done;
  };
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
  words.Add("reloadweather", ReloadWeather(true));
  words.Add("reloadhomeweather", ReloadWeather(false));
}

}  // namespace dw
