// The radio's own files, in one input cut at each line that holds only
// "%%": the preset file (rcache.ini), a station file (FMPresets/<name>.fm)
// and the Radiator program's station table (radiator.ini). The presets are
// loaded, shown as the play list's rows, saved and loaded again (what was
// read must read back the same), the Radiator stations appended; the
// station file is tuned on the simulated tuner.
#include <cstdlib>

#include "FuzzApp.h"
#include "radio/Presets.h"
#include "radio/RadiatorIni.h"
#include "radio/StationFiles.h"
#include "shell/App.h"

namespace {

void ShowPresetRows() {
  for (size_t n = 0; n <= dw::PresetCount() + 1; ++n) {
    (void)dw::PresetRow(n);
    (void)dw::PresetTuneFrequency(n);
  }
}

// Saving writes what loading reads back: a preset file of ours never
// changes on its way through the program.
void SaveAndReadBack(const std::string& copy) {
  const std::string before = dw::PresetFileText();
  dw::SavePresets(copy);
  dw::LoadPresets(copy);
  if (dw::PresetFileText() != before) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static dw::fuzz::FuzzApp fuzz{dw::fuzz::kShellPart | dw::fuzz::kRadioPart | dw::fuzz::kPlayerPart |
                                dw::fuzz::kSystemPart};
  fuzz.Begin();
  const auto parts = dw::fuzz::Parts(dw::fuzz::AsText(data, size), 3);
  dw::app().shell.radiodevice = "sim";
  dw::LoadPresets(fuzz.Write("rcache.ini", parts[0]));
  ShowPresetRows();
  SaveAndReadBack(fuzz.dir / "copy.ini");
  fuzz.Write("FMPresets/station.fm", parts[1]);
  dw::TuneStation("station");
  dw::ReadRadiatorStations(parts[2]);
  dw::AppendRadiatorPresets();
  ShowPresetRows();
  fuzz.End();
  return 0;
}
