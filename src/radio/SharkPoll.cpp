// What the radioSHARK back end shows: the tuner read as its dial, and the
// heartbeat's poll that copies it into RadioFreq and the skin texts.
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "radio/RadioState.h"
#include "radio/RadioTuner.h"
#include "radio/SharkRecorder.h"
#include "radio/SharkTuner.h"
#include "screen/HeartbeatServices.h"
#include "shell/App.h"

namespace dw {
namespace {

// Until the back end is started the readings get no tuner and come out empty, even if a device is
// open.
RadioDevice* SharkPolledTuner() { return app().radio.Shark.Started ? OpenTuner() : nullptr; }

bool SharkRecording() {
  const auto& recorder = app().radio.Shark.Recorder;
  return recorder && recorder->Running();
}

// The frequency label's text as a number; none for "" or anything else.
std::optional<double> SharkLabelNumber(const std::string& text) {
  // from_chars ignores the locale, so the point written by SharkFrequencyText is read back under
  // any language setting. The whole text must be used up: "98.5x" gives none.
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::string SharkBandText() {
  RadioDevice* tuner = SharkPolledTuner();
  const int64_t hz = tuner ? tuner->Frequency() : 0;
  if (hz <= 0) return "";
  return hz < 2'000'000 ? "AM" : "FM";
}

std::string SharkFrequencyText() {
  RadioDevice* tuner = SharkPolledTuner();
  const int64_t hz = tuner ? tuner->Frequency() : 0;
  if (hz <= 0) return "";
  const bool am = hz < 2'000'000;
  // The frequency is turned into a dial position and back, so the label shows a step of the dial
  // rather than the raw reading. A dial value of 98,500,000 Hz makes 985 tenths and reads "98.5".
  const int64_t dial = SharkDialHz(am, SharkDialPosition(am, hz));
  if (am) return std::to_string(dial / 1'000);
  const int64_t tenths = dial / 100'000;
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

std::string SharkMuteState() {
  RadioDevice* tuner = SharkPolledTuner();
  const std::optional<bool> muted = tuner ? tuner->MuteState() : std::nullopt;
  // A tuner that cannot tell its mute state is shown as not muted.
  return muted.value_or(false) ? "Mute" : "";
}

std::string SharkRecState() { return SharkRecording() ? "REC" : ""; }

std::string SharkRecordingStatus() { return SharkRecording() ? "Instant Record" : ""; }

std::string SharkVolume() {
  RadioDevice* tuner = SharkPolledTuner();
  const auto volume = tuner ? tuner->VolumeSetting() : std::nullopt;
  if (!volume) return "";
  return std::to_string(SharkVolumePosition(volume->minimum, volume->maximum, volume->value));
}

void PollShark() {
  RadioState& r = app().radio;
  if (!r.Shark.Started) return;
  r.Shark.SharkCurrentBand = SharkBandText();
  // Without a frequency the poll ends here; the values after it keep theirs.
  const std::optional<double> shown = SharkLabelNumber(SharkFrequencyText());
  // The band text has already been replaced at this point, so it can be empty while RadioFreq
  // keeps the last frequency.
  if (!shown) return;
  // RadioFreq holds kHz on AM and 10 kHz steps on FM: "98.5" becomes 9850. The rounding below
  // matters because the product can land just under the whole number.
  const double units = r.Shark.SharkCurrentBand == "AM" ? *shown : *shown * 100;
  r.RadioFreq = static_cast<int16_t>(std::lround(units));
  r.SharkMuteText = SharkMuteState();
  r.SharkRecText = SharkRecState();
  r.SharkStatusText = SharkRecordingStatus();
  const std::string volume = SharkVolume();
  // The skin shows twice the dial position, so position 15 reads "30". The empty test must come
  // first, as stoi throws on an empty text.
  r.SharkVolumeText = volume.empty() ? "" : std::to_string(2 * std::stoi(volume));
}

void InstallShark() { app().screen.Services.radio.PollShark = PollShark; }

}  // namespace dw
