/*
 * Feeds the radio's state to labels, sliders and indicators. RegisterRadioCodes ties label codes
 * to handlers that return text, and InstallRadioValues puts functions into the slider and
 * indicator links. Both hand over functions that read the shared state when called, so a change of
 * station or signal needs no new registration. The RDS codes may first ask the tuner program for
 * its text, and the stereo indicator asks the open tuner.
 */
#include "values/RadioCodes.h"

#include <algorithm>

#include "radio/RadioTuner.h"
#include "radio/TuningRaster.h"
#include "radio/receivers/SatelliteRadio.h"
#include "radio/device/RadioDevice.h"
#include "shell/App.h"
#include "shell/MainWindowHook.h"
#include "values/IndicatorValues.h"
#include "values/LabelFamilies.h"

namespace dw {
namespace {

// The tuner program that answers "getrdsname" and "getrdstext" (radiomode 5).
constexpr const char* kRdsTunerProgramCaption = "Blaupunkt";

const RadioState& RadioValues() { return app().radio; }
// A frequency equal to kAmHighest still counts as AM. The band name and its unit both rest on this
// test, so they switch at the same limit.
bool OnFm() { return RadioValues().RadioFreq > kAmHighest; }

std::string Frequence(const LabelPart&) { return FrequenceText(RadioValues().RadioFreq, app().shell.DecimalComma); }

std::string PresetName(const LabelPart&) {
  // Presets count from 1 and index the play list titles directly, so entry 0 is never shown and
  // preset 3 needs at least 4 titles; a preset past the end shows nothing.
  const int16_t n = RadioValues().PresetIndex;
  const auto& titles = app().player.PlaylistTitles;
  if (n <= 0 || static_cast<size_t>(n) >= titles.size()) return {};
  return titles[static_cast<size_t>(n)];
}

std::string PresetNumber(const LabelPart&) {
  const int16_t n = RadioValues().PresetIndex;
  return n > 0 ? std::to_string(n) : std::string();
}

// With the tuner program as the tuner, the program is asked for its text
// first; its answer ("rdsname;..." on the bus) updates the value, and one
// that came during the request is already shown.
std::string AskedRdsText(const char* request, const std::string RadioState::*field) {
  // In other radio modes nothing is sent and the stored text is shown as it stands.
  if (app().shell.radiomode == 5) SendCopyData(kRdsTunerProgramCaption, request);
  return RadioValues().*field;
}

std::string RdsName(const LabelPart&) { return AskedRdsText("getrdsname", &RadioState::RDSName); }
std::string RdsText(const LabelPart&) { return AskedRdsText("getrdstext", &RadioState::RDSText); }
std::string ProgrammeTypeName(const LabelPart&) { return RadioValues().RadioPTYText; }
// No tuner reports a separate RDS signal text.
std::string NoRdsSignal(const LabelPart&) { return {}; }
std::string SharkStatus(const LabelPart&) { return RadioValues().SharkStatusText; }
std::string SharkVolume(const LabelPart&) { return RadioValues().SharkVolumeText + "%"; }
std::string BandName(const LabelPart&) { return OnFm() ? "FM" : "AM"; }
std::string BandUnitName(const LabelPart&) { return OnFm() ? "MHz" : "KHz"; }

// ---- HD Radio ----

// The sub-channel's entry; nothing for a sub-channel outside 0 to 6.
std::string HDEntry(const std::array<std::string, 7>& entries, int32_t sub) {
  return sub >= 0 && static_cast<size_t>(sub) < entries.size() ? entries[static_cast<size_t>(sub)] : std::string();
}

std::string HDTrackName(int32_t sub) {
  // HDEntry would already give empty parts for a sub-channel out of range, but joined they would
  // leave a lone " - "; returning early keeps the label blank. Within the range the dash is shown
  // even when both parts are empty.
  if (sub < 0 || static_cast<size_t>(sub) >= RadioValues().HDArtists.size()) return {};
  return HDEntry(RadioValues().HDArtists, sub) + " - " + HDEntry(RadioValues().HDTitles, sub);
}

// "hdartist", "hdtitle", "hdtrackname" show the sub-channel received; the
// same codes ending in 1 to 6 show that sub-channel.
void RegisterHDRadioCodes(LabelFamilies& f) {
  // This is called inside the handlers, not during registration, so the labels follow the
  // sub-channel as it changes. The handlers capture a copy because this local ends with the
  // function.
  const auto received = [] { return int32_t{RadioValues().HDSubChannel}; };
  f.Add(LabelRow::HdRadio, "hdartist",
        [received](const LabelPart&) { return HDEntry(RadioValues().HDArtists, received()); });
  f.Add(LabelRow::HdRadio, "hdtitle",
        [received](const LabelPart&) { return HDEntry(RadioValues().HDTitles, received()); });
  f.Add(LabelRow::HdRadio, "hdtrackname", [received](const LabelPart&) { return HDTrackName(received()); });
  // Sub-channel 0 has no numbered code and shows only through the codes above while it is the one
  // received. Each handler captures its own copy of sub, since the loop variable changes and is
  // gone by the time a label asks.
  for (int32_t sub = 1; sub <= 6; ++sub) {
    const std::string n = std::to_string(sub);
    f.Add(LabelRow::HdRadio, "hdartist" + n, [sub](const LabelPart&) { return HDEntry(RadioValues().HDArtists, sub); });
    f.Add(LabelRow::HdRadio, "hdtitle" + n, [sub](const LabelPart&) { return HDEntry(RadioValues().HDTitles, sub); });
    f.Add(LabelRow::HdRadio, "hdtrackname" + n, [sub](const LabelPart&) { return HDTrackName(sub); });
  }
  f.Add(LabelRow::HdRadio, "hdsub", [](const LabelPart&) { return std::to_string(RadioValues().HDSubChannel); });
  f.Add(LabelRow::HdRadio, "hdsubcount", [](const LabelPart&) { return std::to_string(RadioValues().HDSubCount); });
}

// ---- XM and Sirius ----

// The levels as the receiver gave them; the sliders take them within 0 to 3.
int32_t SliderLevel(int32_t RadioState::*level) { return std::clamp(RadioValues().*level, 0, 3); }

}  // namespace

void RegisterRadioCodes(LabelFamilies& f) {
  f.Add(LabelRow::Tuner, "frequence", Frequence);
  f.Add(LabelRow::Tuner, "station", PresetName);
  f.Add(LabelRow::Tuner, "radioname", PresetName);
  f.Add(LabelRow::Tuner, "preset", PresetNumber);
  f.Add(LabelRow::Tuner, "radionumber", PresetNumber);
  f.Add(LabelRow::Tuner, "rdsname", RdsName);
  f.Add(LabelRow::Tuner, "rdstext", RdsText);
  f.Add(LabelRow::Tuner, "pty", ProgrammeTypeName);
  f.Add(LabelRow::Tuner, "rdssignal", NoRdsSignal);
  f.Add(LabelRow::Radio, "radiostatus", SharkStatus);
  f.Add(LabelRow::Radio, "radiovolume", SharkVolume);
  f.Add(LabelRow::Radio, "fmam", BandName);
  f.Add(LabelRow::Radio, "mhzkhz", BandUnitName);
  RegisterHDRadioCodes(f);
}

void InstallRadioValues() {
  app().values.Sliders.RadioSignal = [] { return RadioValues().RadioSignal; };
  app().values.Sliders.HDSignal = [] { return RadioValues().HDSignal; };
  // The clamp limits only what the slider gets: a level of 5 becomes 3 and -1 becomes 0, while the
  // stored level stays unchanged.
  app().values.Sliders.XMSignalValue1 = [] { return SliderLevel(&RadioState::XMSatelliteSignal); };
  app().values.Sliders.XMSignalValue2 = [] { return SliderLevel(&RadioState::XMTerrestrialSignal); };
  app().values.Sliders.SRSignalValue1 = [] { return SliderLevel(&RadioState::SRSatelliteSignal); };
  app().values.Sliders.SRSignalValue2 = [] { return SliderLevel(&RadioState::SRTerrestrialSignal); };

  // This must be a reference so that the assignments reach the shared indicator services; a copy
  // would be lost at the end of the function.
  IndicatorRadioLink& link = indicatorValues().Services.radio;
  link.ScanOn = [] { return app().startup.ScanOn; };
  link.LocalMode = [] { return RadioValues().LocalMode; };
  link.PresetModeOn = [] { return RadioValues().PresetModeOn; };
  link.get_stereo = [] {
    RadioDevice* tuner = OpenTuner();
    // Without an open tuner the answer is 0, and the pointer is tested before Stereo is called.
    return tuner && tuner->Stereo() ? 1 : 0;
  };
  link.HDActiveState = [] { return RadioValues().HDActiveState; };
  link.XMIsMuted = [] { return XMIsMuted(); };
  link.SRIsMuted = [] { return SRIsMuted(); };
  link.RDSTP = [] { return RadioValues().RDSTP; };
  link.RDSTA = [] { return app().startup.RDSTA; };
  link.RDSAF = [] { return app().startup.RDSAF; };
  link.SharkRecText = [] { return RadioValues().SharkRecText; };
  link.SharkMuteText = [] { return RadioValues().SharkMuteText; };
}

}  // namespace dw
