/*
 * Plays or stops the phone's tones and reports whether some source is playing, working on the
 * program-wide state reached through app().
 */
#include "phone/PhonePlayback.h"

#include <optional>

#include "playback/SoundPlayer.h"
#include "playback/player/PlayerCalls.h"
#include "shell/App.h"

namespace dw {

void PlayPhoneSound(const std::string& file) {
  if (file.empty()) {
    if (const auto& sounds = app().player.Sounds) sounds->Stop();
    return;
  }
  const std::optional<std::string> found = PlayableSoundFile(file);
  if (!found) return;
  if (SoundPlayer* sounds = ProgramSounds()) sounds->Play(*found);
}

bool IsPlayerPlaying() {
  const RadioState& radio = app().radio;
  PhoneState& phone = app().phone;
  // PlayerWasPlaying is both an input here and the stored result, so a true answer repeats until
  // other code clears it.
  bool playing = radio.RadioIsActive || app().touchlist.VideoIsActive || radio.XMIsActive || radio.SRIsActive ||
                 phone.PlayerWasPlaying;
  if (!playing) WithPlayer([&](PlayerAdapter& p) { playing = p.Status() == "PLAYING"; }, "IsPlayerPlaying");
  phone.PlayerWasPlaying = playing;
  return playing;
}

}  // namespace dw
