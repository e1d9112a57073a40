// The tuning words and the "rtune" verb, and where the rest of the system
// reaches the tuning.
#include "command/CommandFields.h"
#include "radio/RadioWords.h"
#include "radio/Tuning.h"
#include "radio/TuningBackEnd.h"
#include "radio/TuningRaster.h"
#include "radio/receivers/HDRadio.h"
#include "shell/App.h"
#include "shell/Step.h"

namespace dw {
namespace {

StageResult Run(void (*operation)()) {
  Step("Exec", operation);
  return StageResult::Done;
}

void FineUp() {
  bool noWrap = false;
  RadioFineUp(noWrap);
}
void FineDown() {
  bool noWrap = false;
  RadioFineDown(noWrap);
}

// "freq+" and "freq-" seek in scan mode, else step one channel.
void FreqUp() { app().startup.ScanOn ? RadioSeekUp() : FineUp(); }
void FreqDown() { app().startup.ScanOn ? RadioSeekDown() : FineDown(); }

struct TuningWord {
  std::string_view word;
  void (*operation)();
};

constexpr TuningWord kWords[] = {
    {"fineup", FineUp},          {"finedown", FineDown},        {"freq+", FreqUp},
    {"freq-", FreqDown},         {"tuneup", RadioStepUp},       {"tunedown", RadioStepDown},
    {"seekup", RadioSeekUp},     {"seekdown", RadioSeekDown},   {"mono", RadioToggleMono},
    // The mute of whichever tuner is configured (the radioSHARK program's
    // mute button when that is the tuner), so one button mutes any radio.
    {"radiomute", RadioToggleMute},
};

StageResult RTuneCommand(std::string& Cmd, ScreenHandle, bool&) {
  const std::vector<std::string> fields = SplitFields(Cmd);
  if (fields.size() < 2) return StageResult::None;
  if (const std::optional<int32_t> freq = TypedTuneFrequency(fields[1], app().shell.DecimalComma))
    Step("Exec", [&] { RadioTune(*freq, false); });
  return StageResult::None;
}

}  // namespace

void RegisterTuningWords(WordTable& words) {
  for (const TuningWord& w : kWords) {
    const auto operation = w.operation;
    words.Add(w.word, [operation](std::string&, ScreenHandle, bool&) { return Run(operation); });
  }
}

void RegisterTuningArgsWords(WordTable& verbs) {
  verbs.Add("rtune", RTuneCommand);
  RegisterHDRadioArgsWords(verbs);
  RegisterSatelliteArgsWords(verbs);
  RegisterFavouriteArgsWords(verbs);
}

void InstallTuning() {
  RadioLink& heartbeat = app().screen.Services.radio;
  heartbeat.GetRadiatorFrequency = GetRadiatorFrequency;
  heartbeat.GetRadioWindowFrequency = GetRadioWindowFrequency;
  // The USB radio's signal on its own scale of 5 to 50.
  heartbeat.GetSignal = [] {
    RadioDevice* tuner = OpenTuner();
    return 5 + (tuner ? tuner->Signal() : 0) * 45 / 65535;
  };
  heartbeat.IsStereo = [] {
    RadioDevice* tuner = OpenTuner();
    return tuner && tuner->Stereo();
  };
  heartbeat.RadioFineUp = [](bool noWrap) { RadioFineUp(noWrap); };
  heartbeat.RadioFineDown = [](bool noWrap) { RadioFineDown(noWrap); };
  TransportHooks& transport = app().player.Transport;
  transport.RadioSeekUp = RadioSeekUp;
  transport.RadioSeekDown = RadioSeekDown;
  transport.RadioFineUp = [](bool noWrap) { RadioFineUp(noWrap); };
  transport.RadioFineDown = [](bool noWrap) { RadioFineDown(noWrap); };
  app().screen.Lists.RadioTune = RadioTune;
}

}  // namespace dw
