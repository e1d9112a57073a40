#include "playback/mixer/MixerServices.h"

#include <stdexcept>

#include "playback/mixer/Mixer.h"
#include "playback/mixer/SpeedMute.h"
#include "shell/App.h"

namespace dw {

void InstallMixerServices() {
  TouchServices& touch = app().screen.Touch;
  touch.ApplySpeedMute = [](int16_t line) { ApplySpeedMute(line); };
  touch.FindSource = [](const std::string& name) { return FindSource(name); };
  // Without a wave line the heartbeat's step that wanted it is skipped.
  app().screen.Services.shell.WaveOutVolume = [] {
    auto reading = ReadWaveVolume();
    if (!reading) throw std::runtime_error("no wave line");
    return *reading;
  };
}

}  // namespace dw
