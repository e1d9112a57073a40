// Tuning to a frequency and the 1 MHz steps.
#include <algorithm>
#include <chrono>
#include <cmath>

#include "radio/Tuning.h"
#include "radio/TuningBackEnd.h"
#include "radio/TuningPrograms.h"
#include "radio/TuningRaster.h"
#include "radio/RdsDecoder.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/Step.h"
#include "platform/Runtime.h"
#include "platform/loop/EventLoop.h"

namespace dw {

int16_t RadioMode() { return app().shell.radiomode; }
RadioState& Radio() { return app().radio; }
RadioHooks& TuningHooks() { return app().radio.Hooks; }
bool TunesAnyFrequency(int16_t mode) { return mode == 4 || mode == 6 || mode == 7 || mode == 8; }
bool InFmBand(int32_t frequency) { return frequency >= Radio().FMMinFreq && frequency <= Radio().FMMaxFreq; }
int64_t CardHz(int32_t frequency) { return std::lround(frequency / 5.0) * int64_t{50'000}; }

void EndSeek() {
  Radio().SeekBusy = false;
  if (app().runtime) app().runtime->Loop().DoEvents();
}

void WaitForNextWholeSecond() {
  if (!app().runtime) return;
  constexpr auto kSeekWaitSlice = std::chrono::milliseconds(50);
  platform::EventLoop& loop = app().runtime->Loop();
  const auto start = loop.Now();
  const auto deadline = platform::SteadyTime(std::chrono::round<std::chrono::seconds>(start.time_since_epoch())) +
                        std::chrono::seconds(1);
  while (Radio().SeekBusy && loop.Now() < deadline)
    loop.PumpFor(std::min<std::chrono::nanoseconds>(kSeekWaitSlice, deadline - loop.Now()));
}

namespace {

// The card family's library retries a refused frequency once.
void TuneRdsCard(int32_t freq) {
  RadioDevice* tuner = OpenTuner();
  if (!tuner) return;
  const int64_t hz = int64_t{freq} * 10'000;
  RdsStop();
  if (!tuner->SetFrequency(hz)) tuner->SetFrequency(hz);
  RdsStart();
}

// The WinTV program is typed the frequency in MHz with a "." whatever the
// locale, then waited for (at most a second) until its caption shows it.
void TuneWinTv(int32_t freq) {
  TypeIntoRadioWindow(MegahertzInLocale(freq, false) + "{ENTER}", [freq] {
    platform::EventLoop* loop = app().runtime ? &app().runtime->Loop() : nullptr;
    if (!loop) return;
    const platform::SteadyTime start = loop->Now();
    while (loop->Now() - start < std::chrono::seconds(1)) {
      int16_t shown = 0;
      Step("RadioTune", [&] { shown = GetRadioWindowFrequency(); });
      if (shown == freq) return;
      loop->DoEvents();
      loop->Sleep(std::chrono::milliseconds(10));
    }
  });
}

}  // namespace

void RadioTune(int32_t freq, bool force) {
  RadioState& r = Radio();
  const int16_t mode = RadioMode();
  if (!TunesAnyFrequency(mode) && !InFmBand(freq)) {
    r.SeekBusy = false;
    return;
  }
  // The frequency is kept in 16 bits; a back end that takes any value must
  // not be handed one that would not stay.
  if (freq <= 0 || freq > INT16_MAX) {
    WriteDebugLog("WARNING! Radio: frequency " + std::to_string(freq) + " cannot be tuned");
    return;
  }
  if (freq == r.RadioFreq && !force) return;
  if (r.SeekBusy) EndSeek();
  switch (mode) {
    case 0: PostToRadiator(kRadiatorTune, freq); break;
    case 1:
      if (RadioDevice* tuner = OpenTuner()) tuner->SetFrequency(CardHz(freq));
      break;
    case 2: TuneRdsCard(freq); break;
    case 3:
      TuneWinTv(freq);
      break;
    case 4:
    case 5: TellTunerHelper("tune;" + std::to_string(freq)); break;
    case 6: TuningHooks().SharkTune(freq); break;
    case 7:
      if (RadioDevice* tuner = OpenTuner()) {
        // The station's RDS starts afresh.
        RdsStop();
        tuner->SetFrequency(RadioUnitsToHz(freq));
        RdsStart();
      }
      break;
    case 8: TuningHooks().HDTune(HDTuneText(freq, app().shell.DecimalComma)); break;
    default: break;
  }
  r.RadioFreq = static_cast<int16_t>(freq);
  SelectCurrentPreset();
}

namespace {

void StepMegahertz(bool up) {
  RadioState& r = Radio();
  const int16_t mode = RadioMode();
  const int32_t next = MegahertzStep(r.RadioFreq, up, r.FMMinFreq, r.FMMaxFreq);
  switch (mode) {
    case 0:
      // The program reports where its own step went through its caption.
      if (up ? r.RadioFreq + 100 > r.FMMaxFreq : r.RadioFreq - 100 < r.FMMinFreq) {
        r.RadioFreq = static_cast<int16_t>(next);
        PostToRadiator(kRadiatorTune, next);
      } else {
        PostToRadiator(up ? kRadiatorStepUp : kRadiatorStepDown);
      }
      break;
    case 1:
      // A step tunes: it ends a running seek as a tune does.
      if (r.SeekBusy) EndSeek();
      r.RadioFreq = static_cast<int16_t>(next);
      if (RadioDevice* tuner = OpenTuner()) tuner->SetFrequency(CardHz(next));
      SelectCurrentPreset();
      break;
    case 6: TuningHooks().SharkTuneStep(up ? 1 : 0, 2); break;
    case 8: break;
    default: RadioTune(next, true); break;
  }
}

}  // namespace

void RadioStepUp() { StepMegahertz(true); }
void RadioStepDown() { StepMegahertz(false); }

}  // namespace dw
