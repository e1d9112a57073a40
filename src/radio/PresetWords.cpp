// The preset words, the "fmpreset" verb and where the rest of the system
// reaches the presets and the station search.
#include "command/CommandFields.h"
#include "radio/PresetScan.h"
#include "radio/Presets.h"
#include "radio/RadioWords.h"
#include "radio/StationFiles.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "shell/Step.h"
#include "touchlist/TouchList.h"

namespace dw {
namespace {

// Another source's play list holds music, not presets: the words that read
// or change the presets wait for the radio.
bool RadioPlays(std::string_view word) {
  if (app().radio.RadioIsActive) return true;
  WriteDebugLog("WARNING! " + std::string(word) + ": the radio is not the active source; its presets are not held");
  return false;
}

void SaveUnlessLocal() {
  if (!app().radio.LocalMode) SavePresets("");
}

// "local": a temporary empty list, or the stored one back (with its
// frequency).
void ToggleLocalList() {
  RadioState& r = app().radio;
  r.LocalMode = !r.LocalMode;
  LoadPresets(r.LocalMode ? std::string() : CachePath("rcache.ini"));
  FillPresetList(false, false);
}

// "delpreset": the preset selected in the radio screen's list goes; with no
// row selected, or a row beyond the presets, nothing does.
void DeleteSelectedPreset() {
  const SkinForm* screen = LoadedRadioScreen();
  if (!screen || !screen->PL) return;
  const int64_t n = int64_t{screen->PL->Value()} + 1;
  if (n < 1 || n > static_cast<int64_t>(PresetCount())) return;
  RemovePreset(static_cast<size_t>(n));
  FillPresetList(false, false);
  SaveUnlessLocal();
}

// "loadlist" while the radio plays: the file's presets and frequency as a
// local list (the tuner stays where it is), shown at once.
void LoadListPresets(const std::string& file) {
  app().radio.LocalMode = true;
  LoadPresets(file);
  FillPresetList(false, true);
  SelectCurrentPreset();
}

using Operation = void (*)();

struct PresetWord {
  std::string_view word;
  Operation operation;
  // Only while the radio is the active source.
  bool needsRadio;
};

constexpr PresetWord kWords[] = {
    {"presetup", RadioNextPreset, true},
    {"presetdown", RadioPrevPreset, true},
    {"scan", [] { app().startup.ScanOn = !app().startup.ScanOn; }, false},
    {"presetmode", [] { app().radio.PresetModeOn = !app().radio.PresetModeOn; }, false},
    {"local", ToggleLocalList, true},
    {"delpreset", DeleteSelectedPreset, true},
    {"searchpresets", StartPresetSearch, true},
};

// "fmpreset;name": tunes the station kept under that name; with the repeat
// flag ("!fmpreset;name", a held button) keeps the frequency tuned there.
StageResult FmPresetCommand(std::string& Cmd, ScreenHandle, bool& Repeat) {
  const std::vector<std::string> fields = SplitFields(Cmd);
  const std::string name = fields.size() > 1 ? fields[1] : std::string();
  Step("Exec", [&] { Repeat ? SaveStation(name) : TuneStation(name); });
  return StageResult::None;
}

}  // namespace

void RegisterPresetWords(WordTable& words) {
  for (const PresetWord& w : kWords) {
    words.Add(w.word, [w](std::string&, ScreenHandle, bool&) {
      if (!w.needsRadio || RadioPlays(w.word)) Step("Exec", w.operation);
      return StageResult::Done;
    });
  }
}

void RegisterPresetArgsWords(WordTable& verbs) { verbs.Add("fmpreset", FmPresetCommand); }

void InstallPresets() {
  CommandHooks& command = app().command.Hooks;
  command.StopRadioScan = StopRadioScan;
  command.ToggleTrackScan = ToggleTrackScan;
  command.FillPresetList = FillPresetList;
  command.SavePresets = SavePresets;
  TransportHooks& transport = app().player.Transport;
  transport.PresetSearchStep = PresetSearchStep;
  transport.RadioNextPreset = RadioNextPreset;
  transport.RadioPrevPreset = RadioPrevPreset;
  app().screen.Services.radio.SelectCurrentPreset = SelectCurrentPreset;
  app().player.Hooks.LoadRadioPresets = LoadListPresets;
}

}  // namespace dw
