// The radioSHARK back end's operations on the tuner device: start and close,
// tuning by dial positions, the band switch, seek, mute, volume and the
// recording.
#include "radio/SharkTuner.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>

#include "platform/Runtime.h"
#include "platform/loop/EventLoop.h"
#include "radio/RadioState.h"
#include "radio/RadioTuner.h"
#include "radio/SharkRecorder.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "shell/Text.h"

namespace dw {
namespace {

constexpr auto kSharkBandSwitchWait = std::chrono::milliseconds(500);
// FM positions count 0.1 MHz from 87.9 MHz, AM positions 10 kHz from 530 kHz.
constexpr int64_t kSharkFmBaseTenths = 879;
constexpr int64_t kSharkAmBaseKhz = 530;
// 2 MHz lies between the AM dial's top (1710 kHz) and the FM dial's bottom (87.9 MHz), so one
// comparison tells the bands apart.
constexpr int64_t kSharkAmLimitHz = 2'000'000;

SharkState& Shark() { return app().radio.Shark; }

// The tuner, when the back end was started and the tuner is open.
RadioDevice* SharkTunerDevice() { return Shark().Started ? OpenTuner() : nullptr; }

// Null without a runtime: SharkTune then skips its wait and SharkRecord starts nothing.
platform::EventLoop* SharkLoop() { return app().runtime ? &app().runtime->Loop() : nullptr; }

// A reading of zero or less is not AM either, so a caller must check hz > 0 before it takes "not
// AM" for FM.
bool IsAmHz(int64_t hz) { return hz > 0 && hz < kSharkAmLimitHz; }

// The position is stored as given while SharkDialHz clamps only the frequency, so callers pass
// positions already on the dial.
void SetSharkDial(RadioDevice& tuner, bool am, int16_t position) {
  tuner.SetFrequency(SharkDialHz(am, position));
  (am ? Shark().AmPosition : Shark().FmPosition) = position;
}

// A frequency as the message box shows it: 8750, 10800, 1710.5.
std::string SharkFrequencyWords(double f) {
  char text[64];
  // Without a precision, to_chars writes the shortest text that reads back as the same double, so
  // 8750.0 becomes 8750 with no trailing zeros.
  const auto [end, ec] = std::to_chars(text, text + sizeof text, f);
  return ec == std::errc() ? std::string(text, end) : std::string("?");
}

// The recording's name: the local date and time, then the dial's frequency.
std::string SharkRecordingName(const platform::LocalDateTime& t) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d_%02d-%02d-%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  // At 101.1 MHz the name becomes e.g. 2024-05-01_08-30-00_101.1MHz; without a frequency it ends
  // at the seconds.
  std::string name = stamp;
  const std::string band = SharkBandText();
  const std::string frequency = SharkFrequencyText();
  if (!frequency.empty()) name += "_" + frequency + (band == "AM" ? "kHz" : "MHz");
  return name;
}

}  // namespace

// FM position 132 gives (132 + 879) * 100,000 = 101,100,000 Hz; AM position 48 gives (480 + 530) *
// 1,000 = 1,010,000 Hz.
int64_t SharkDialHz(bool am, int16_t position) {
  const int16_t top = am ? kSharkAmTop : kSharkFmTop;
  const int64_t p = std::clamp<int64_t>(position, 0, top);
  return am ? (p * 10 + kSharkAmBaseKhz) * 1'000 : (p + kSharkFmBaseTenths) * 100'000;
}

int16_t SharkDialPosition(bool am, int64_t hz) {
  // 101,130,000 Hz gives 1011.3 - 879 = 132.3, hence position 132. The clamp comes before the
  // cast, so a frequency far off the dial cannot overflow 16 bits.
  const double p = am ? (hz / 1'000.0 - kSharkAmBaseKhz) / 10.0 : hz / 100'000.0 - kSharkFmBaseTenths;
  const int16_t top = am ? kSharkAmTop : kSharkFmTop;
  return static_cast<int16_t>(std::clamp(std::lround(p), 0L, static_cast<long>(top)));
}

int16_t SharkVolumePosition(int32_t minimum, int32_t maximum, int32_t value) {
  // An empty or reversed range reads as 0, which also keeps the division below from a zero
  // divisor.
  if (maximum <= minimum) return 0;
  // Both differences are taken as doubles because the span of two int32_t values may not fit one.
  const double share = (static_cast<double>(value) - minimum) / (static_cast<double>(maximum) - minimum);
  return static_cast<int16_t>(std::clamp(std::lround(share * kSharkVolumeTop), 0L, long{kSharkVolumeTop}));
}

int32_t SharkVolumeValue(int32_t minimum, int32_t maximum, int16_t position) {
  if (maximum <= minimum) return minimum;
  // Over a range of 0 to 65535, position 25 gives 0.5 * 65535 = 32767.5, rounded to 32768, which
  // SharkVolumePosition reads back as 25.
  const double share = std::clamp<double>(position, 0, kSharkVolumeTop) / kSharkVolumeTop;
  return static_cast<int32_t>(minimum + std::lround(share * (static_cast<double>(maximum) - minimum)));
}

void SharkStart() {
  SharkState& shark = Shark();
  if (shark.Started) return;
  // Set before the device is opened: a start that finds no tuner still counts, and a second call
  // does nothing until SharkClose.
  shark.Started = true;
  if (!OpenTunerDevice()) return;
  // The tuner's program came back on its last station: here the radio's.
  const int32_t freq = app().radio.RadioFreq;
  // AM in kHz and FM in 10 kHz units never overlap, so the number alone tells the band: 1010 is
  // AM, 10110 is FM. Any other value leaves the tuner's frequency alone.
  const bool am = freq >= 530 && freq <= 1710;
  if (am || (freq >= 8790 && freq <= 10790))
    SetSharkDial(*OpenTuner(), am, SharkDialPosition(am, RadioUnitsToHz(freq)));
}

void SharkClose() {
  SharkState& shark = Shark();
  if (!shark.Started) return;
  shark.Started = false;
  if (shark.Recorder) {
    shark.Recorder->Stop();
    shark.Recorder.reset();
  }
  // OpenTuner is asked directly, since SharkTunerDevice gives null now that Started is false.
  if (RadioDevice* tuner = OpenTuner()) {
    // Closing the device leaves the tuner playing: it is muted first.
    tuner->SetMute(true);
    tuner->Close();
  }
}

void SharkTune(double f) {
  SharkState& shark = Shark();
  if (!shark.Started) return;
  bool am = false;
  double position = 0;
  if (f / 100 >= 87.9 && f / 100 <= 107.9) {
    // 10110 becomes 101.1 MHz, then 1011 - 879 = position 132.
    position = f / 100 * 10 - kSharkFmBaseTenths;
  } else if (f >= 530 && f <= 1710) {
    am = true;
    // 1010 gives position 48; 1015 gives 48.5, which the rounding below turns into 48.
    position = (f - kSharkAmBaseKhz) / 10;
  } else {
    if (app().runtime)
      app().runtime->Messages().Show("The " + SharkFrequencyWords(f) + " is not supported by radioShark", "RadioControl");
    return;
  }
  // Before the first poll the band is empty and matches neither, so the switch runs then too. The
  // tuning at the end sets band and frequency together, whichever band the switch landed on.
  if (shark.SharkCurrentBand != (am ? "AM" : "FM")) {
    SharkBand();
    if (platform::EventLoop* loop = SharkLoop()) loop->PumpFor(kSharkBandSwitchWait);
    // The wait let other handlers run: the radio may be gone.
    if (!Shark().Started) return;
  }
  // Halves go to the even neighbour (the default rounding mode).
  const auto rounded = static_cast<int16_t>(std::nearbyint(position));
  // The tuner is looked up only after the wait, as a handler that ran meanwhile may have closed
  // it.
  if (RadioDevice* tuner = SharkTunerDevice()) SetSharkDial(*tuner, am, rounded);
}

void SharkTuneStep(int32_t up, int16_t step) {
  RadioDevice* tuner = SharkTunerDevice();
  if (!tuner) return;
  // The step starts from what the tuner reports, not from the remembered position, which a seek
  // leaves behind.
  const int64_t hz = tuner->Frequency();
  if (hz <= 0) return;
  const bool am = IsAmHz(hz);
  // A step of 2 is 0.2 MHz on FM and 20 kHz on AM. The sum is clamped below, so stepping stops at
  // the dial's ends and does not wrap.
  const int32_t position = SharkDialPosition(am, hz) + (up != 0 ? step : -step);
  SetSharkDial(*tuner, am, static_cast<int16_t>(std::clamp<int32_t>(position, 0, am ? kSharkAmTop : kSharkFmTop)));
}

void SharkVolumeStep(int32_t up, int16_t step) {
  RadioDevice* tuner = SharkTunerDevice();
  if (!tuner) return;
  const std::optional<RadioDevice::VolumeControl> volume = tuner->VolumeSetting();
  if (!volume) return;
  const int16_t now = SharkVolumePosition(volume->minimum, volume->maximum, volume->value);
  const auto next = static_cast<int16_t>(std::clamp<int32_t>(now + (up != 0 ? step : -step), 0, kSharkVolumeTop));
  // Already at the dial's end: the control is left untouched.
  if (next == now) return;
  // On a control of 0 to 10 at 5, the dial reads 25; a step of 2 asks for 27, which maps to 5.4
  // and rounds back to 5, so the code below moves it to 6.
  int32_t value = SharkVolumeValue(volume->minimum, volume->maximum, next);
  // A control coarser than the dial still moves by one of its own steps.
  if (value == volume->value)
    value = std::clamp(value + (next > now ? 1 : -1), volume->minimum, volume->maximum);
  tuner->SetVolume(value);
}

void SharkMute() {
  RadioDevice* tuner = SharkTunerDevice();
  if (!tuner) return;
  // The tuner's own state is inverted, not RadioMuted; when it cannot be read, nothing changes.
  if (const std::optional<bool> muted = tuner->MuteState()) tuner->SetMute(!*muted);
}

void SharkSeek() {
  if (RadioDevice* tuner = SharkTunerDevice()) tuner->Seek(true, 0);
}

void SharkBand() {
  RadioDevice* tuner = SharkTunerDevice();
  if (!tuner) return;
  const int64_t hz = tuner->Frequency();
  const bool am = IsAmHz(hz);
  // The position being left is taken from the tuner first, so switching back returns to where a
  // seek ended. Without a readable frequency nothing is remembered and the switch goes to AM.
  if (hz > 0) (am ? Shark().AmPosition : Shark().FmPosition) = SharkDialPosition(am, hz);
  SetSharkDial(*tuner, !am, am ? Shark().FmPosition : Shark().AmPosition);
}

void SharkRecord() {
  SharkState& shark = Shark();
  if (!shark.Started) return;
  // Only a running recording is ended by this call. One that ended by itself is dropped below and
  // a new one starts at once.
  if (shark.Recorder && shark.Recorder->Running()) {
    shark.Recorder->Stop();
    shark.Recorder.reset();
    return;
  }
  shark.Recorder.reset();
  platform::EventLoop* loop = SharkLoop();
  if (!loop) return;
  std::string device(text::TrimSpaces(app().shell.radioaudio));
  if (device.empty()) device = "default";
  shark.Recorder = SharkRecorder::Start(*loop, device, DataPath(kSharkRecordingsFolder),
                                        SharkRecordingName(loop->GetClock().Local()));
}

}  // namespace dw
