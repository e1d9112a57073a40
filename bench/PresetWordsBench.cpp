// The preset and tuning words with a long preset list: "presetup",
// "presetdown" and "tuneup" given to the shipped radio screen through the
// dispatcher, as its buttons give them, with the simulated tuner on, while
// rcache.ini holds 20,000 presets; set against the same words with 20
// presets, in the same run. The two lists take turns in each iteration
// (the list is read and shown anew between them, untimed), so that other
// work on a shared machine lands on both.
//
// Counters: "word_ms" = one word's time with 20,000 presets, with the frame
// of program time after it in which the screen shows it (goal: 20 ms or
// less), "yardstick_ms" = the same word with 20 presets, "x_20_presets" =
// their ratio. Wall-clock time: a word that writes a file pays for it here.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "command/EventNames.h"
#include "command/Exec.h"
#include "platform/loop/EventLoop.h"
#include "radio/Presets.h"
#include "radio/Radio.h"
#include "radio/Tuning.h"
#include "shell/App.h"
#include "support/ShippedRadioScreen.h"
#include "support/TakeTurns.h"
#include "touchlist/TouchList.h"

namespace {

constexpr int kManyPresets = 20'000;
constexpr int kFewPresets = 20;
constexpr int kWordsPerTurn = 10;
constexpr auto kFrame = std::chrono::milliseconds(20);

// A preset file of n presets, 10 kHz apart, round the FM band.
std::string PresetFile(int n) {
  std::string text = " 8750 \r\n";
  for (int i = 0; i < n; ++i)
    text += std::to_string(8750 + i % 2051) + ",Station " + std::to_string(i + 1) + ",&H0000\r\n";
  return text;
}

// The shipped radio screen shown, the radio started on the simulated tuner
// with the 20,000 presets of rcache.ini.
class RadioWithPresets {
 public:
  RadioWithPresets()
      : radio_({.folderName = "dw-preset-words-bench",
                .presets = PresetFile(kManyPresets),
                .radiomode = 7,
                .allowAllFrequencies = true}) {
    const auto& dir = radio_.Folder().Dir();
    std::ofstream(dir / "many.ini", std::ios::binary) << PresetFile(kManyPresets);
    std::ofstream(dir / "few.ini", std::ios::binary) << PresetFile(kFewPresets);
    dw::BuildEventNames();
    radio_.Show();
    if (!radio_.Fault().empty()) return;
    bool backgroundOnly = false;
    dw::StartRadio(backgroundOnly);
    if (!dw::app().radio.RadioIsActive) started_ = false;
  }

  // Why the set-up differs from the program's; empty when it does not.
  std::string Fault() const {
    if (!started_) return "the radio did not start";
    return radio_.Fault();
  }
  // The list of the file shown, its first preset tuned: as after a start.
  void Use(bool many) {
    dw::LoadPresets((radio_.Folder().Dir() / (many ? "many.ini" : "few.ini")).string());
    dw::FillPresetList(false, true);
    dw::RadioTune(dw::PresetTuneFrequency(1), true);
  }
  // Milliseconds the word took, each of n times, on the wall clock: the word
  // and one frame of the program's time after it, in which what it asked
  // for (the list drawn at its new row, the labels, the frame sent out) is
  // done.
  double WordsMs(const std::string& word, int n) {
    const std::string command = "\"" + word + "\"";
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) {
      dw::Exec(command, radio_.screen);
      radio_.Runtime().Loop().RunFor(kFrame);
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }
  size_t Rows() const { return radio_.screen->PL ? radio_.screen->PL->Items().size() : 0; }

 private:
  dw::bench::ShippedRadioScreen radio_;
  bool started_ = true;
};

void BM_PresetWord(benchmark::State& state, const std::string& word) {
  RadioWithPresets radio;
  if (const std::string fault = radio.Fault(); !fault.empty()) {
    state.SkipWithError(fault.c_str());
    return;
  }
  dw::bench::TakeTurns turns;
  double many = 0, few = 0;
  size_t manyRows = 0, fewRows = 0;
  // "presetdown" starts from the top of the stretch it walks.
  const auto start = [&](bool useMany) {
    radio.Use(useMany);
    if (word == "presetdown") radio.WordsMs("presetup", kWordsPerTurn);
  };
  for (auto _ : state) {
    turns.Run(
        [&] {
          start(true);
          manyRows = radio.Rows();
          many += radio.WordsMs(word, kWordsPerTurn);
        },
        [&] {
          start(false);
          fewRows = radio.Rows();
          few += radio.WordsMs(word, kWordsPerTurn);
        });
  }
  if (const std::string fault = radio.Fault(); !fault.empty()) {
    state.SkipWithError(fault.c_str());
    return;
  }
  if (manyRows != static_cast<size_t>(kManyPresets) || fewRows != static_cast<size_t>(kFewPresets)) {
    state.SkipWithError(("the list shows " + std::to_string(manyRows) + " and " + std::to_string(fewRows) +
                         " rows, not every preset")
                            .c_str());
    return;
  }
  const double words = static_cast<double>(state.iterations()) * kWordsPerTurn;
  state.counters["word_ms"] = many / words;
  state.counters["yardstick_ms"] = few / words;
  state.counters["x_20_presets"] = many / few;
}
BENCHMARK_CAPTURE(BM_PresetWord, presetup, std::string("presetup"))->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_PresetWord, presetdown, std::string("presetdown"))->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_PresetWord, tuneup, std::string("tuneup"))->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
