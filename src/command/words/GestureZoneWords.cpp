#include "command/words/GestureZoneWords.h"

#include "command/CommandFields.h"
#include "command/words/ItemCommandArgs.h"
#include "screen/SkinForm.h"
#include "shell/DebugLog.h"

namespace dw {
namespace {

constexpr size_t kFieldsNamingAScreen = 3;
// Every touch tests every zone, and other programs can send "addng": past
// this many a screen takes no more.
constexpr size_t kMostZones = 1024;

// The screen the zone belongs to; nullptr when the named one is not loaded.
SkinForm* ZoneScreen(const std::vector<std::string>& f, const ScreenHandle& issuing) {
  if (f.size() == kFieldsNamingAScreen) return itemargs::LoadedScreen(f[2]);
  return itemargs::Issuing(issuing);
}

}  // namespace

StageResult AddNGCommand(std::string& Cmd, ScreenHandle Screen, bool&) {
  const auto f = SplitFields(Cmd);
  if (f.size() < 2) return StageResult::None;
  SkinForm* screen = ZoneScreen(f, Screen);
  if (!screen) return StageResult::None;
  const std::string zone = "NG," + f[1];
  // A zone already there stays as it is.
  if (screen->NGs.Contains(zone)) return StageResult::None;
  if (screen->NGs.Count() >= kMostZones) {
    WriteDebugLog("WARNING! addng: " + screen->Tag + " has " + std::to_string(kMostZones) +
                  " gesture-free zones already; " + zone + " is not added");
    return StageResult::None;
  }
  screen->NGs.Add(zone);
  return StageResult::None;
}

StageResult DelNGCommand(std::string& Cmd, ScreenHandle Screen, bool&) {
  const auto f = SplitFields(Cmd);
  if (f.size() < 2) return StageResult::None;
  if (SkinForm* screen = ZoneScreen(f, Screen)) screen->NGs.Remove("NG," + f[1]);
  return StageResult::None;
}

}  // namespace dw
