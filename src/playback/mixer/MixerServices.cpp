/*
 * Fills the call slots of the touch handling, the heartbeat and the sliders with lambdas over the
 * mixer functions and the shared mixer state. The lambdas capture nothing and ask app() when they
 * are called, so they work on the table as it then stands.
 */
#include "playback/mixer/MixerServices.h"

#include <stdexcept>

#include "playback/mixer/Mixer.h"
#include "playback/mixer/SpeedMute.h"
#include "playback/mixer/SpeedVolume.h"
#include "playback/mixer/VolumeStep.h"
#include "shell/App.h"

namespace dw {

void InstallMixerServices() {
  TouchServices& touch = app().screen.Touch;
  touch.ApplySpeedMute = [](int16_t line) { ApplySpeedMute(line); };
  touch.FindSource = [](const std::string& name) { return FindSource(name); };
  // Without a wave line the heartbeat's step that wanted it is skipped.
  app().screen.Services.shell.WaveOutVolume = [] {
    // A reading of 0 is a valid volume; only an absent reading throws.
    auto reading = ReadWaveVolume();
    if (!reading) throw std::runtime_error("no wave line");
    return *reading;
  };
  // The sliders show and move the same table.
  SliderServices& sliders = app().values.Sliders;
  sliders.ReadMixer = [] { ReadMixer(); };
  sliders.GetSourceVolume = [](int32_t position) { return GetSourceVolume(position); };
  sliders.MixerLineCount = [] { return static_cast<int16_t>(app().mixer.MixerLineCount); };
  sliders.GetBalance = [] { return int32_t{app().mixer.Balance}; };
  // Stores the number only; no mixer control is written by this call.
  sliders.SetBalance = [](int32_t balance) { app().mixer.Balance = static_cast<int16_t>(balance); };
  sliders.ApplySourceVolume = [](int16_t position) { ApplySourceVolume(position); };
  sliders.VolumeStep = [](int16_t position, bool down) { VolumeStep(position, down); };
  sliders.MasterSliderStep = [](bool down) { MasterSliderStep(down); };
}

}  // namespace dw
