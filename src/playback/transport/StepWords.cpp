/*
 * Moves whatever is playing one step forward or back. The four words share StepWord and differ
 * only in the direction and in whether the launcher screen is considered. StepWord tries the
 * possible targets in a fixed order and acts on the first that fits, with the music player last.
 * It then refreshes the issuing screen, except when a preset search has come to its end. The
 * dispatcher's Repeat flag arrives as `held` and matters only to songs.
 */
#include "playback/transport/StepWords.h"

#include <algorithm>
#include <cmath>

#include "command/words/LauncherWords.h"
#include "playback/transport/TransportSources.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Step.h"
#include "shell/StepCall.h"
#include "touchlist/TouchList.h"

namespace dw {
namespace {

using namespace transport;

constexpr std::string_view kStepWordsStep = "Exec";

// The movie pointer is fetched once and tested before each use, so without a movie only the idle
// counter is reset.
void StepBuiltInVideo(bool forward) {
  VideoForm& video = app().screen.frmMP;
  MovieModule* movie = video.Movie.get();
  Step(kStepWordsStep, [&] {
    if (!movie) return;
    const double length = static_cast<double>(movie->getLengthInSec());
    const double position = static_cast<double>(movie->getPositionInSec());
    const double step = VideoStepSeconds(length);
    // A length that is not a number passes through the clamp unchanged, because comparisons with
    // it are false. It must not reach the conversion to long below.
    if (!std::isfinite(step)) return;
    // Never past the end, and never back to the start or before it; the
    // player takes whole seconds.
    const double target = forward ? position + step : position - step;
    // In a movie of 600 s the step is 12 s: at 590 s forward gives 602 and at 10 s back gives -2,
    // so neither moves the movie.
    if (forward ? target >= length : target <= 0) return;
    long second = static_cast<long>(target);
    movie->setPositionTo(second);
  });
  video.SC = 0;
  // The shown position is read back from the movie, also when the step above was refused at one of
  // the ends.
  if (movie) Step(kStepWordsStep, [&] { video.Position = movie->getFormatPosition(); });
}

// Answers false when the radio's preset search came to its end: the word
// then ends without a refresh.
bool StepRadio(bool forward) {
  TransportHooks& radio = app().player.Transport;
  RadioState& state = app().radio;
  if (forward && app().command.PresetSearch) {
    // Stays false when no search hook is set, so that the word still ends with a refresh.
    bool ended = false;
    if (radio.PresetSearchStep) Step(kStepWordsStep, [&] { ended = radio.PresetSearchStep(); });
    return !ended;
  }
  if (state.PresetModeOn) {
    // The last preset wraps to the first.
    if (forward && state.PresetIndex == static_cast<int64_t>(app().player.PlaylistPaths.size()) - 1)
      state.PresetIndex = 0;
    StepCall(kStepWordsStep, forward ? radio.RadioNextPreset : radio.RadioPrevPreset);
  } else if (app().startup.ScanOn) {
    StepCall(kStepWordsStep, forward ? radio.RadioSeekUp : radio.RadioSeekDown);
  } else {
    // The fine-tuning hooks take an argument, so they are tested and called here and not through
    // StepCall.
    const auto& fine = forward ? radio.RadioFineUp : radio.RadioFineDown;
    if (fine) Step(kStepWordsStep, [&] { fine(false); });
  }
  return true;
}

// A held button winds within the song and leaves the highlight alone. A single press changes the
// song and asks the player for its position afterwards, so the highlight lands on the new song.
void StepSong(const ScreenHandle& Screen, bool forward, bool held) {
  WithPlayer([&](PlayerAdapter& p) {
    if (held) {
      forward ? p.FastForward() : p.FastRewind();
      p.GetTrackPosition();
      return;
    }
    forward ? p.NextTrack() : p.PrevTrack();
    // The highlight follows the song.
    if (TouchList* list = PlayList(Screen)) list->SetValue(p.GetPlaylistPos());
  });
}

StageResult StepWord(const ScreenHandle& Screen, bool forward, bool launcher, bool held) {
  SkinForm* form = Screen.Get();
  // Without a form the tag is empty, so the launcher and SMS branches cannot match and the choice
  // rests on the playing source alone.
  const std::string tag = form ? form->Tag : std::string();
  const TransportHooks& hooks = app().player.Transport;
  if (launcher && form && tag == "launch.skin") {
    StepLauncher(*form, forward);
  } else if (BuiltInVideo()) {
    StepBuiltInVideo(forward);
  } else if (tag == "smsindetails.skin" || tag == "smsoutdetails.skin") {
    // The hook's argument is true for going back: "next" passes false and "prev" passes true.
    if (hooks.StepSmsEntry) Step(kStepWordsStep, [&] { hooks.StepSmsEntry(!forward); });
  } else if (app().radio.RadioIsActive) {
    if (!StepRadio(forward)) return StageResult::Done;
  } else if (app().radio.XMIsActive) {
    StepCall(kStepWordsStep, forward ? hooks.XMNextChannel : hooks.XMPrevChannel);
  } else if (app().radio.SRIsActive) {
    StepCall(kStepWordsStep, forward ? hooks.SRNextChannel : hooks.SRPrevChannel);
  } else {
    StepSong(Screen, forward, held);
  }
  return Refreshed(Screen);
}

}  // namespace

// 1830 s gives 36.6, cut to 36 s; 100 s gives 2, raised to 5 s; 7200 s gives 144, lowered to 60 s.
double VideoStepSeconds(double length) { return std::clamp(std::floor(length * 0.02), 5.0, 60.0); }

void RegisterStepWords(WordTable& words) {
  words.Add("next", [](std::string&, ScreenHandle Screen, bool& Repeat) { return StepWord(Screen, true, true, Repeat); });
  words.Add("dwnext", [](std::string&, ScreenHandle Screen, bool& Repeat) { return StepWord(Screen, true, false, Repeat); });
  words.Add("prev", [](std::string&, ScreenHandle Screen, bool& Repeat) { return StepWord(Screen, false, true, Repeat); });
  words.Add("dwprev", [](std::string&, ScreenHandle Screen, bool& Repeat) { return StepWord(Screen, false, false, Repeat); });
}

}  // namespace dw
