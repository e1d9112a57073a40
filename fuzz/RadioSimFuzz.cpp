// A radiosim.ini as a user writes it for the simulated tuner
// ("radiodevice=sim"): the radio's tuner made and opened as the radio does,
// then every station the file holds (at most 16) tuned, its RDS groups sent
// to the radio's decoder for two turns of its name and the record taken
// into the radio's values; then a seek each way.
#include <chrono>

#include "FuzzApp.h"
#include "radio/RadioState.h"
#include "radio/RadioTuner.h"
#include "radio/RdsDecoder.h"
#include "radio/RdsValues.h"
#include "radio/device/RadioSimFile.h"
#include "radio/device/SimulatedRadioDevice.h"
#include "shell/App.h"

namespace {

constexpr size_t kSimFuzzStations = 16;
// Groups 0A and 2A take turns; the name is four 0A groups, and counts once
// it came twice.
constexpr int kSimFuzzGroups = 16;

void ListenToStation(dw::fuzz::FuzzApp& fuzz, dw::SimulatedRadioDevice& tuner, int32_t frequency) {
  dw::RdsStop();
  tuner.SetFrequency(dw::RadioUnitsToHz(frequency));
  dw::RdsStart();
  for (int g = 0; g < kSimFuzzGroups; ++g) {
    tuner.SendRdsGroup();
    fuzz.Clock().Advance(std::chrono::milliseconds(90));
  }
  dw::RdsDecoderRecord record;
  if (dw::RdsEvalData(record) == 0) dw::TakeRdsRecord(record);
  (void)tuner.Signal();
  (void)tuner.Stereo();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static dw::fuzz::FuzzApp fuzz{dw::fuzz::kShellPart | dw::fuzz::kRadioPart};
  fuzz.Begin();
  fuzz.Write("radiosim.ini", dw::fuzz::AsText(data, size));
  dw::app().shell.radiodevice = "sim";
  if (dw::OpenTunerDevice())
    if (auto* tuner = dynamic_cast<dw::SimulatedRadioDevice*>(dw::OpenTuner())) {
      const dw::RadioSimTable table = tuner->Table();
      for (size_t i = 0; i < table.Stations.size() && i < kSimFuzzStations; ++i)
        ListenToStation(fuzz, *tuner, table.Stations[i].Frequency);
      (void)tuner->Seek(true, 1000);
      (void)tuner->Seek(false, 30000);
      tuner->Close();
    }
  fuzz.End();
  return 0;
}
