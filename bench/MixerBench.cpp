// The full mixer read (before every slider refresh) against a bare alsa-lib
// loop that reloads the elements the same way and reads the same volumes
// and switches, both through the test control device with 16 sources.
// Counter ours_per_bare: the read's time over the bare loop's, same run.
#include <alsa/asoundlib.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "playback/mixer/Mixer.h"
#include "shell/App.h"
#include "support/AlsaTestDevice.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string SixteenSources() {
  std::string controls = "Master Playback Volume\tint\t0\t255\t200\t180\nMaster Playback Switch\tbool\t0\t1\t1\t1\n";
  for (int k = 1; k <= 16; ++k) {
    const std::string name = "Source " + std::to_string(k);
    controls += name + " Playback Volume\tint\t0\t255\t" + std::to_string(k * 10) + "\t" + std::to_string(k * 12) + "\n";
    controls += name + " Playback Switch\tbool\t0\t1\t1\t0\n";
  }
  return controls;
}

// What the mixer read costs alsa-lib alone: events, reload, and per element
// its range, two channel volumes and its switch.
long BareRead(snd_mixer_t* mixer) {
  snd_mixer_handle_events(mixer);
  snd_mixer_free(mixer);
  snd_mixer_load(mixer);
  long sum = 0;
  for (snd_mixer_elem_t* e = snd_mixer_first_elem(mixer); e; e = snd_mixer_elem_next(e)) {
    if (!snd_mixer_selem_has_playback_volume(e)) continue;
    long min = 0, max = 0, left = 0, right = 0;
    int on = 0;
    snd_mixer_selem_get_playback_volume_range(e, &min, &max);
    snd_mixer_selem_get_playback_volume(e, SND_MIXER_SCHN_FRONT_LEFT, &left);
    snd_mixer_selem_get_playback_volume(e, SND_MIXER_SCHN_FRONT_RIGHT, &right);
    if (snd_mixer_selem_has_playback_switch(e)) snd_mixer_selem_get_playback_switch(e, SND_MIXER_SCHN_FRONT_LEFT, &on);
    sum += (left - min) * 65535 / (max - min) + right + on;
  }
  return sum;
}

void BM_ReadMixerSixteenSources(benchmark::State& state) {
  dw::test::AlsaTestDevice device(SixteenSources());
  dw::ResetApp();
  dw::app().shell.mixerdevice = "dwtest";
  snd_mixer_t* bare = nullptr;
  if (!dw::OpenMixer() || snd_mixer_open(&bare, 0) < 0 || snd_mixer_attach(bare, "dwtest") < 0 ||
      snd_mixer_selem_register(bare, nullptr, nullptr) < 0 || snd_mixer_load(bare) < 0) {
    state.SkipWithError("the test mixer device did not open");
    return;
  }
  dw::ReadMixer();
  if (dw::app().mixer.MixerLineCount != 16) state.SkipWithError("the table does not hold 16 sources");

  double ours = 0, theirs = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    dw::ReadMixer();
    const auto t1 = Clock::now();
    benchmark::DoNotOptimize(BareRead(bare));
    const auto t2 = Clock::now();
    ours += std::chrono::duration<double>(t1 - t0).count();
    theirs += std::chrono::duration<double>(t2 - t1).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ours_us"] = ours * 1e6 / n;
  state.counters["bare_us"] = theirs * 1e6 / n;
  state.counters["ours_per_bare"] = ours / theirs;
  snd_mixer_close(bare);
  dw::CloseMixer();
  dw::ResetApp();
}

}  // namespace

BENCHMARK(BM_ReadMixerSixteenSources)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
