// The preset and tuning words with a long preset list: "presetup",
// "presetdown" and "tuneup" given to the shipped radio screen through the
// dispatcher, as its buttons give them, with the simulated tuner on, while
// rcache.ini holds 20,000 presets; set against the same words with 20
// presets, in the same run. The two lists take turns in each iteration
// (the list is read and shown anew between them, untimed), so that other
// work on a shared machine lands on both.
//
// Counters: "word_ms" = one word's time with 20,000 presets (goal: 20 ms or
// less), "yardstick_ms" = the same word with 20 presets, "x_20_presets" =
// their ratio. Wall-clock time: a word that writes a file pays for it here.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "command/EventNames.h"
#include "command/Exec.h"
#include "platform/Runtime.h"
#include "radio/Presets.h"
#include "radio/Radio.h"
#include "radio/RadioWords.h"
#include "radio/Tuning.h"
#include "screen/frmSkin.h"
#include "touchlist/TouchList.h"
#include "shell/App.h"
#include "shell/FileManager.h"
#include "skin/SkinLoader.h"
#include "support/HeadlessBench.h"
#include "support/TakeTurns.h"
#include "values/IndicatorValues.h"
#include "values/LabelText.h"
#include "values/RadioCodes.h"
#include "values/ScreenRefresh.h"

namespace {

constexpr int kManyPresets = 20'000;
constexpr int kFewPresets = 20;
constexpr int kWordsPerTurn = 10;

// A preset file of n presets, 10 kHz apart, round the FM band.
std::string PresetFile(int n) {
  std::string text = " 8750 \r\n";
  for (int i = 0; i < n; ++i)
    text += std::to_string(8750 + i % 2051) + ",Station " + std::to_string(i + 1) + ",&H0000\r\n";
  return text;
}

// The shipped radio screen loaded and current, the radio started on the
// simulated tuner with the presets of rcache.ini.
class RadioWithPresets {
 public:
  RadioWithPresets() : folder_("dw-preset-words-bench"), runtime_(dw::bench::StartHeadlessApp()) {
    std::ofstream(folder_.Dir() / "dw.ini", std::ios::binary) << "";
    std::ofstream(folder_.Dir() / "many.ini", std::ios::binary) << PresetFile(kManyPresets);
    std::ofstream(folder_.Dir() / "few.ini", std::ios::binary) << PresetFile(kFewPresets);
    std::filesystem::copy_file(folder_.Dir() / "many.ini", folder_.Dir() / "rcache.ini");
    std::filesystem::create_directories(folder_.Dir() / "appdata");
    ::setenv("XDG_CONFIG_HOME", (folder_.Dir() / "appdata").c_str(), 1);
    dw::InitFileManager(folder_.Path(), folder_.Path() + "docs");
    dw::BuildEventNames();
    dw::App& a = dw::app();
    a.shell.skinpath = std::string(DW_SOURCE_DIR) + "/skins/default/";
    a.shell.radiomode = 7;
    a.shell.radiodevice = "sim";
    a.shell.allowallfreqs = true;
    dw::InstallLabelServices();
    dw::InstallIndicatorStates();
    dw::InstallRadioValues();
    dw::InstallScreenRefresh();
    dw::InstallRadio();
    dw::InitRadioTables();
    screen = dw::NewScreen();
    a.screen.Screens = {screen};
    ok = dw::LoadSkin(a.shell.skinpath, "radio_player.skin", *screen, true);
    a.screen.CurScreen = "radio_player.skin";
    if (!ok) return;
    screen->ShowForm(nullptr, true);
    bool backgroundOnly = false;
    dw::StartRadio(backgroundOnly);
    ok = dw::app().radio.RadioIsActive;
  }
  ~RadioWithPresets() {
    bool off = true;
    if (dw::app().radio.RadioPowered) dw::StopRadio(off);
    dw::UnloadScreen(screen);
    dw::ResetApp();
  }

  // The list of the file shown, its first preset tuned: as after a start.
  void Use(bool many) {
    dw::LoadPresets((folder_.Dir() / (many ? "many.ini" : "few.ini")).string());
    dw::FillPresetList(false, true);
    dw::RadioTune(dw::PresetTuneFrequency(1), true);
  }
  // Milliseconds the word took, each of n times, on the wall clock.
  double WordsMs(const std::string& word, int n) {
    const std::string command = "\"" + word + "\"";
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) dw::Exec(command, screen);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }
  size_t Rows() const { return screen->PL ? screen->PL->Items().size() : 0; }

  dw::ScreenHandle screen;
  bool ok = false;

 private:
  dw::bench::ScratchFolder folder_;
  std::unique_ptr<dw::platform::Runtime> runtime_;
};

void BM_PresetWord(benchmark::State& state, const std::string& word) {
  RadioWithPresets radio;
  if (!radio.ok) {
    state.SkipWithError("the shipped radio screen or the radio did not start");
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
