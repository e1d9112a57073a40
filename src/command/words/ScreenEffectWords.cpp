#include "command/words/ScreenEffectWords.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "command/CommandFields.h"
#include "extensions/PluginManagerCommand.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/Paths.h"
#include "skin/MenuAndDimmer.h"
#include "skin/ScreenList.h"

namespace dw {
namespace {

constexpr int kDimmerStep = 10;
constexpr int kDarkestDimmer = 85;

// Field 1 read as a number and rounded into 16 bits; nothing when it is
// missing, not a number or out of range.
std::optional<int16_t> Field1Int16(const std::vector<std::string>& f) {
  if (f.size() < 2) return std::nullopt;
  const auto value = num::StrictNumber(f[1]);
  return value ? num::ToInt16(*value) : std::nullopt;
}

// The level is shown only while the current screen can be seen and no
// screen change is under way.
void ApplyDimmer() {
  SkinForm* current = CurrentScreen();
  if (current && current->OnDesktop()) SetDimmerLevel(app().skin.dimmerlevel, false);
}

}  // namespace

StageResult EffectCommand(std::string& Cmd, ScreenHandle Screen, bool&) {
  const auto effect = Field1Int16(SplitFields(Cmd));
  if (SkinForm* screen = Screen.Get(); screen && effect) screen->Effect = *effect;
  return StageResult::None;
}

StageResult DimmerCommand(std::string& Cmd, ScreenHandle, bool&) {
  const std::vector<std::string> f = SplitFields(Cmd);
  int16_t& level = app().skin.dimmerlevel;
  if (f.size() < 2) return StageResult::None;
  if (f[1] == "+") {
    level = static_cast<int16_t>(std::min(level + kDimmerStep, kDarkestDimmer));
  } else if (f[1] == "-") {
    // A stored level far above the darkest steps down from where it is.
    level = static_cast<int16_t>(std::max(level - kDimmerStep, 0));
  } else if (const auto value = Field1Int16(f)) {
    level = *value;
  } else {
    return StageResult::None;
  }
  ApplyDimmer();
  return StageResult::None;
}

StageResult SetSkinCommand(std::string& Cmd, ScreenHandle, bool&) {
  const std::vector<std::string> f = SplitFields(Cmd);
  // An empty or missing folder reloads the folder in use.
  if (f.size() >= 2 && !f[1].empty()) {
    std::string folder = paths::MapDrive(f[1], app().shell.drivemap);
    // Every skin file is joined to the folder: without the separator
    // ".../Night" and "menu.skin" would make ".../Nightmenu.skin".
    if (!folder.ends_with('/')) folder += '/';
    app().shell.skinpath = folder;
  }
  Cmd = "reloadskin";
  return StageResult::Rerun;
}

StageResult PluginMgrCommand(std::string& Cmd, ScreenHandle Screen, bool&) {
  const std::vector<std::string> f = SplitFields(Cmd);
  if (f.size() >= 2) RunPluginManagerCommand(f[1], Screen);
  return StageResult::None;
}

}  // namespace dw
