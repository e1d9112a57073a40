/*
 * Looks up the nearest ZIP place from the GPS position, through a navigation service call.
 */
#include "command/words/LocateWord.h"

#include "shell/App.h"
#include "shell/StepCall.h"

namespace dw {
namespace {

StageResult LocateWord(std::string&, ScreenHandle, bool&) {
  const auto& gps = app().navigation.gps;
  // The search takes the latitude first.
  if (gps.GPSValid) StepCall("locate", app().screen.Services.navigation.FindNearestZip, gps.GPSLat, gps.GPSLon);
  // Without a valid fix the word still ends here, looking nothing up.
  return StageResult::Done;
}

}  // namespace

void RegisterLocateWord(WordTable& ownWords) { ownWords.Add("locate", LocateWord); }

}  // namespace dw
