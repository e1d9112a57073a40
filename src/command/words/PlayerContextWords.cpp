#include "command/words/PlayerContextWords.h"

#include <charconv>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "playback/player/PlayerAdapter.h"
#include "playback/player/PlayerCalls.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "touchlist/TouchList.h"

namespace dw {
namespace {

// Within the first five seconds of a track "prev" goes to the track before.
constexpr int32_t kRestartThresholdMs = 5000;

// The channel number a satellite play-list row starts with ("12 Jazz").
// A row without one ends the word: there is nothing to tune.
int32_t SelectedChannel(const SkinForm& form) {
  if (!form.PL) throw std::runtime_error("no play list");
  const std::string row = form.PL->GetItem(form.PL->Value());
  size_t start = row.find_first_not_of(' ');
  if (start == std::string::npos) throw std::runtime_error("no channel number");
  int32_t channel = 0;
  const auto [end, error] = std::from_chars(row.data() + start, row.data() + row.size(), channel);
  if (error != std::errc()) throw std::runtime_error("no channel number");
  return channel;
}

// A satellite source tunes the selected play-list channel (true), or starts
// its scan mode when the screen shows no play list.
bool SatellitePlay(std::string& Cmd, const ScreenHandle& Screen,
                   const std::function<void(int32_t channel)>& tune) {
  const SkinForm* form = Screen.Get();
  if (form && form->ShowPL) {
    const int32_t channel = SelectedChannel(*form);
    if (tune) tune(channel);
    return true;
  }
  Cmd = "scanmode";
  return false;
}

StageResult Play(std::string& Cmd, ScreenHandle Screen, bool&) {
  const RadioState& radio = app().radio;
  const TransportHooks& receivers = app().player.Transport;
  Cmd = "play";
  if (radio.RadioIsActive) Cmd = "presetmode";
  if (radio.XMIsActive && SatellitePlay(Cmd, Screen, receivers.XMTune)) return StageResult::Done;
  if (radio.SRIsActive && SatellitePlay(Cmd, Screen, receivers.SRTune)) return StageResult::Done;
  return StageResult::None;
}

StageResult Stop(std::string& Cmd, ScreenHandle, bool&) {
  const RadioState& radio = app().radio;
  if (radio.RadioIsActive) Cmd = "scan";
  if (radio.XMIsActive || radio.SRIsActive) Cmd = "mastermute";
  return StageResult::None;
}

template <bool Next>
StageResult TrackStep(std::string& Cmd, ScreenHandle, bool&) {
  if (app().touchlist.VideoIsActive) {
    Cmd = Next ? "down" : "up";
    return StageResult::None;
  }
  PlayerAdapter& player = RequiredPlayer();
  if (Next)
    player.NextTrack();
  else
    player.PrevTrack();
  return StageResult::Done;
}

StageResult PrevOrRestart(std::string& Cmd, ScreenHandle, bool& Repeat) {
  Cmd = Repeat || RequiredPlayer().GetTrackPosition() < kRestartThresholdMs ? "prev" : "seekto;00:00";
  return StageResult::None;
}

}  // namespace

void RegisterPlayerContextWords(WordTable& simpleWords) {
  simpleWords.Add("play", Play);
  simpleWords.Add("audioplay", Play);
  simpleWords.Add("stop", Stop);
  simpleWords.Add("nexttrack", TrackStep<true>);
  simpleWords.Add("prevtrack", TrackStep<false>);
  simpleWords.Add("prev2", PrevOrRestart);
}

}  // namespace dw
