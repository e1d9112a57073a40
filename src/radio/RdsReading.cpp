// Reading the tuner's RDS decoder into the radio's values, and the station
// logo that goes with the programme code.
#include <cmath>
#include <cstdio>

#include "radio/AlternativeFrequencies.h"
#include "radio/Radio.h"
#include "radio/RadioTuner.h"
#include "radio/RdsCharacters.h"
#include "radio/RdsDecoder.h"
#include "radio/RdsValues.h"
#include "radio/device/RadioDevice.h"
#include "shell/App.h"
#include "shell/FileManager.h"
#include "shell/Numbers.h"
#include "shell/Paths.h"
#include "shell/Text.h"

namespace dw {
namespace {

constexpr uint8_t kRdsProgrammeTypeLimit = 32;
constexpr uint8_t kRdsMostAlternatives = 25;
constexpr uint32_t kRdsSignalBits = 0x0F;
constexpr uint32_t kRdsErrorBits = 0x7F0;

bool OnRdsCard() { return app().shell.radiomode == 2; }

// The frequency in 10 kHz units, 0 for one no 16-bit value holds.
int16_t AlternativeUnits(uint32_t hz) { return num::ToInt16(hz / 10'000.0).value_or(0); }

std::string TrimmedRds(std::span<const uint8_t> bytes) {
  return std::string(text::TrimSpaces(RdsBytesToUtf8(bytes)));
}

}  // namespace

void TakeRdsRecord(const RdsDecoderRecord& record) {
  RadioState& r = app().radio;
  if (record.ProgrammeType >= kRdsProgrammeTypeLimit) return;
  r.RadioPTYText = r.PTYNames[record.ProgrammeType];
  r.RDSTP = record.TP;
  r.RDSTAOn = record.TA;
  if (record.AFCount > kRdsMostAlternatives) return;
  r.RDSAFCount = record.AFCount;
  r.RDSAFList.assign(size_t{record.AFCount} + 1, 0);
  for (size_t i = 0; i < record.AFCount; ++i) r.RDSAFList[i] = AlternativeUnits(record.AF[i]);
  r.RDSPI = static_cast<int16_t>(record.PI);
  // Trimmed as every other tuner gives them: the broadcast pads the name to
  // eight characters and the text to 64, and nothing decoded yet reads "".
  r.RDSName = TrimmedRds(record.PS);
  r.RDSText = TrimmedRds(record.RT);
}

void ReadRDSDecoder() {
  if (!OnRdsCard()) return;
  RadioState& r = app().radio;
  uint32_t state = 0;
  if (RdsGetDecoderState(state) == 0) {
    r.RadioSignal = static_cast<int32_t>(state & kRdsSignalBits);
    r.RDSErrorLevel = static_cast<int32_t>((state & kRdsErrorBits) / 16);
  }
  RdsDecoderRecord record;
  if (RdsEvalData(record) != 0) return;
  TakeRdsRecord(record);
}

void GetRadioState() {
  if (!OnRdsCard()) return;
  if (RadioDevice* tuner = OpenTuner()) app().radio.RadioStereo = tuner->Stereo();
}

std::string GetRdsStationName() {
  RdsDecoderRecord record;
  return RdsEvalData(record) == 0 ? TrimmedRds(record.PS) : std::string();
}

std::string GetRdsText() {
  RdsDecoderRecord record;
  return RdsEvalData(record) == 0 ? TrimmedRds(record.RT) : std::string();
}

std::string GetRadioArtPath(int32_t frequency) {
  const int16_t pi = app().radio.RadioPI;
  std::string name;
  if (pi <= 0) {
    name = std::to_string(frequency);
  } else {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(pi));
    name = std::string("&H") + hex;
  }
  // The heartbeat asks on every refresh: the disk is searched again only
  // for another station (another file asked for).
  static struct {
    std::string asked;
    std::string found;
  } art;
  std::string asked = AppFilePath("RadioArt/" + name + ".gif");
  if (asked != art.asked) {
    art.found = paths::Resolve(asked).value_or("");
    art.asked = std::move(asked);
  }
  return art.found;
}

void InstallRds() {
  RadioLink& heartbeat = app().screen.Services.radio;
  heartbeat.GetRdsStationName = GetRdsStationName;
  heartbeat.GetRdsText = GetRdsText;
  InstallRdsServices();
}

}  // namespace dw
