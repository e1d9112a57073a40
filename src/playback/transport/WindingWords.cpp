#include "playback/transport/WindingWords.h"

#include <chrono>

#include "command/CommandText.h"
#include "platform/Runtime.h"
#include "playback/transport/TransportSources.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Step.h"
#include "shell/Text.h"

namespace dw {
namespace {

using namespace transport;
using std::chrono::duration;

platform::SteadyTime Now() {
  return app().runtime ? app().runtime->GetClock().Now() : std::chrono::steady_clock::now();
}

StageResult SeekStep(const ScreenHandle& Screen, bool forward) {
  WithPlayer([forward](PlayerAdapter& p) {
    forward ? p.FastForward() : p.FastRewind();
    p.GetTrackPosition();
  });
  return Refreshed(Screen);
}

StageResult StartWinding(const ScreenHandle& Screen, const char* word) {
  app().player.SeekStartTime = Now();
  if (SkinForm* form = Screen.Get()) {
    std::string command = word;
    std::string how = "buttondown";
    Step("Exec", [&] { form->MovieFlashCommand(0, command, how); });
  }
  return StageResult::Done;
}

// Ends the held seek; a press shorter than `below` seconds (and longer than
// `above`) steps a song instead, after this command.
StageResult StopWinding(const ScreenHandle& Screen, const char* step, double above, double below) {
  if (SkinForm* form = Screen.Get()) form->StopRepeat();
  if (!step) return StageResult::Done;
  const double held = duration<double>(Now() - app().player.SeekStartTime).count();
  if (held > above && held < below) app().command.CommandQueue.Add(text::Quoted(step));
  return StageResult::Done;
}

constexpr double kShortPress = 2.0;
// A press shorter than this steps back nothing: a tap on "back" while
// winding would otherwise skip a song.
constexpr double kTap = 0.3;

}  // namespace

void RegisterWindingWords(WordTable& words) {
  words.Add("ffwd", [](std::string&, ScreenHandle Screen, bool&) { return SeekStep(Screen, true); });
  words.Add("frwd", [](std::string&, ScreenHandle Screen, bool&) { return SeekStep(Screen, false); });
  words.Add("startffwd", [](std::string&, ScreenHandle Screen, bool&) { return StartWinding(Screen, "ffwd"); });
  words.Add("startfrwd", [](std::string&, ScreenHandle Screen, bool&) { return StartWinding(Screen, "frwd"); });
  words.Add("stopffwd", [](std::string&, ScreenHandle Screen, bool&) { return StopWinding(Screen, nullptr, 0, 0); });
  words.Add("stopfrwd", [](std::string&, ScreenHandle Screen, bool&) { return StopWinding(Screen, nullptr, 0, 0); });
  words.Add("stopffwd2", [](std::string&, ScreenHandle Screen, bool&) {
    // Any press shorter than 2 s counts, however short.
    return StopWinding(Screen, "dwnext", -1, kShortPress);
  });
  words.Add("stopfrwd2",
            [](std::string&, ScreenHandle Screen, bool&) { return StopWinding(Screen, "dwprev", kTap, kShortPress); });
}

}  // namespace dw
