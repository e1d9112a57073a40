/*
 * Plays an HD radio receiver without hardware: commands are recorded, checked against the port and
 * power state, and answered by raising the receiver's events. The stations come from the table of
 * a simulated radio device kept for its data alone. The working order is SetPort, Open, PowerOn,
 * then tuning; opening without a port, or powering or tuning too early, raises an error event.
 * Tune and both seeks end in Reach, which stores the frequency, reports it and announces the
 * station found there. A frequency is one integer whose size alone tells FM from AM.
 */
#include "radio/receivers/SimulatedHDRadio.h"

#include <cstdio>

#include "radio/ProgrammeTypes.h"
#include "radio/device/SimulatedRadioDevice.h"
#include "shell/Numbers.h"
#include "shell/Text.h"

namespace dw {
namespace {

// FM counts hundredths of a megahertz, so 8750 is 87.5 MHz; AM counts kilohertz. The two ranges
// must not overlap, because SimHDOnFm decides by value.
constexpr int32_t kSimHDFmLow = 8750, kSimHDFmHigh = 10800;
constexpr int32_t kSimHDAmLow = 530, kSimHDAmHigh = 1710;
// The steps a seek passes over: 200 kHz on FM, 10 kHz on AM.
constexpr int32_t kSimHDFmSeekStep = 20, kSimHDAmSeekStep = 10;
// The receiver's own scales: the analogue level 1200 (nothing) up, the
// digital one 0 to 15.
constexpr int32_t kSimHDAnalogueFloor = 1200;
constexpr int32_t kSimHDDigitalTop = 15;

// Anything above 1710 counts as FM, even the gap below 8750; SimHDInBand is the check for a real
// frequency.
bool SimHDOnFm(int32_t units) { return units > kSimHDAmHigh; }
bool SimHDInBand(int32_t units) {
  return (units >= kSimHDFmLow && units <= kSimHDFmHigh) || (units >= kSimHDAmLow && units <= kSimHDAmHigh);
}

// "101.1 FM" → 10110, "1010 AM" → 1010; 0 when the text names no frequency
// the tuner has. A decimal comma reads as a point.
int32_t SimHDUnitsOf(std::string text) {
  for (char& c : text)
    if (c == ',') c = '.';
  const std::string_view trimmed = text::TrimSpaces(text);
  // Text without the FM ending is read as kilohertz, so a bare "101.1" falls below the AM band and
  // gives 0.
  const bool fm = trimmed.size() >= 2 && text::IEquals(trimmed.substr(trimmed.size() - 2), "FM");
  const double number = num::LeadingNumber(trimmed) * (fm ? 100.0 : 1.0);
  const std::optional<int32_t> units = num::ToInt32(number);
  return units && SimHDInBand(*units) ? *units : 0;
}

}  // namespace

// The reverse of SimHDUnitsOf: 10110 gives "101.1 FM" and 1010 gives "1010 AM". FM keeps one
// decimal.
std::string SimulatedHDFrequencyText(int32_t units) {
  char text[32];
  if (SimHDOnFm(units))
    std::snprintf(text, sizeof text, "%.1f FM", units / 100.0);
  else
    std::snprintf(text, sizeof text, "%d AM", units);
  return text;
}

// The simulated tuner keeps the stations file read; it is never opened, so
// it sends no RDS of its own.
SimulatedHDRadio::SimulatedHDRadio(std::string stationsPath, platform::EventLoop* loop)
    : stations_(std::make_unique<SimulatedRadioDevice>(std::move(stationsPath), loop)) {}

// Defined here, where SimulatedRadioDevice is a complete type, as destroying the unique_ptr to it
// requires.
SimulatedHDRadio::~SimulatedHDRadio() = default;

// Drops the oldest call at the limit, so the record holds the latest ones.
void SimulatedHDRadio::Record(std::string call) {
  if (calls_.size() >= kMaxSimulatedHDRadioCalls) calls_.pop_front();
  calls_.push_back(std::move(call));
}

void SimulatedHDRadio::Close() {
  Record("Close");
  // Remembered before the state is cleared: the event is raised last, so its handler finds the
  // receiver closed, and closing an unpowered one raises nothing.
  const bool wasPowered = powered_;
  open_ = false;
  powered_ = false;
  muted_ = true;
  if (wasPowered) Raise(HDRadioEvent::HWPoweredOff);
}

void SimulatedHDRadio::SetPort(int16_t port) {
  Record("SetPort " + std::to_string(port));
  port_ = port;
}

void SimulatedHDRadio::Open() {
  Record("Open");
  const auto& options = stations_->Table().Options;
  // The stations file can play a missing receiver by setting the option "hdradio" to "absent", in
  // any letter case.
  const auto absent = options.find("hdradio");
  if (port_ <= 0 || (absent != options.end() && text::IEquals(absent->second, "absent"))) {
    Raise(HDRadioEvent::SysErrorRadioNotFound);
    return;
  }
  open_ = true;
  Raise(HDRadioEvent::SysPortOpened);
}

void SimulatedHDRadio::PowerOn() {
  Record("PowerOn");
  if (!open_) {
    Raise(HDRadioEvent::CommError, "PowerOn: the port is not open");
    return;
  }
  powered_ = true;
  Raise(HDRadioEvent::HWPoweredOn);
}

void SimulatedHDRadio::MuteOff() {
  Record("MuteOff");
  // Ignored without power, whereas MuteOn takes effect in any state.
  if (powered_) muted_ = false;
}

void SimulatedHDRadio::MuteOn() {
  Record("MuteOn");
  muted_ = true;
}

void SimulatedHDRadio::SetVolume(int16_t volume) {
  Record("SetVolume " + std::to_string(volume));
  volume_ = volume;
}

// Returns 1 when tuned and 0 with a CommError when not, leaving the old frequency. A frequency in
// the band without a station still counts as tuned.
int32_t SimulatedHDRadio::Tune(const std::string& frequency) {
  Record("Tune " + frequency);
  if (!powered_) {
    Raise(HDRadioEvent::CommError, "Tune: the radio is not powered");
    return 0;
  }
  const int32_t units = SimHDUnitsOf(frequency);
  if (units == 0) {
    Raise(HDRadioEvent::CommError, "Tune: no such frequency: " + frequency);
    return 0;
  }
  Reach(units, units);
  return 1;
}

void SimulatedHDRadio::SeekUp(int16_t flags) {
  Record("SeekUp " + std::to_string(flags));
  if (!powered_) return Raise(HDRadioEvent::CommError, "SeekUp: the radio is not powered");
  const bool fm = SimHDOnFm(units_);
  const int32_t step = fm ? kSimHDFmSeekStep : kSimHDAmSeekStep;
  // Used only for the seeking text, not as the target. From 10110 it shows 101.3 FM; from 10790
  // the step to 10810 leaves the band and shows 87.5 FM.
  int32_t passed = units_ + step;
  if (passed > (fm ? kSimHDFmHigh : kSimHDAmHigh)) passed = fm ? kSimHDFmLow : kSimHDAmLow;
  Reach(NextStation(true), passed);
}

void SimulatedHDRadio::SeekDown(int16_t flags) {
  Record("SeekDown " + std::to_string(flags));
  if (!powered_) return Raise(HDRadioEvent::CommError, "SeekDown: the radio is not powered");
  const bool fm = SimHDOnFm(units_);
  const int32_t step = fm ? kSimHDFmSeekStep : kSimHDAmSeekStep;
  int32_t passed = units_ - step;
  if (passed < (fm ? kSimHDFmLow : kSimHDAmLow)) passed = fm ? kSimHDFmHigh : kSimHDAmHigh;
  Reach(NextStation(false), passed);
}

// The next station of the band above (below) the one tuned, coming round
// at the band's end; where the band has no station the tuner stays.
int32_t SimulatedHDRadio::NextStation(bool up) {
  const bool fm = SimHDOnFm(units_);
  // Zero means none found yet. With stations 8810, 9550 and 10110, seeking up from 9550 gives
  // 10110 as best; from 10110 best stays 0 and the lowest, 8810, is taken. The table need not be
  // sorted.
  int32_t best = 0, wrap = 0;
  for (const SimStation& s : stations_->Table().Stations) {
    if (SimHDOnFm(s.Frequency) != fm) continue;
    const bool beyond = up ? s.Frequency > units_ : s.Frequency < units_;
    if (beyond && (best == 0 || (up ? s.Frequency < best : s.Frequency > best))) best = s.Frequency;
    if (wrap == 0 || (up ? s.Frequency < wrap : s.Frequency > wrap)) wrap = s.Frequency;
  }
  if (best != 0) return best;
  return wrap != 0 ? wrap : units_;
}

// Confirms the choice by event and stores nothing. No power, no station and an unknown number all
// end in the same CommError.
void SimulatedHDRadio::SelectSubChannel(int32_t subChannel) {
  Record("SelectSubChannel " + std::to_string(subChannel));
  const SimStation* station = powered_ ? StationAt(units_) : nullptr;
  if (station)
    for (const SimHDSubChannel& sub : station->HDSubChannels)
      if (sub.Number == subChannel) return Raise(HDRadioEvent::HDSubChannel, {}, subChannel);
  Raise(HDRadioEvent::CommError, "SelectSubChannel: no sub-channel " + std::to_string(subChannel));
}

// Needs an exact match, and the first of two equal entries wins. The pointer belongs to the
// station table.
const SimStation* SimulatedHDRadio::StationAt(int32_t units) {
  for (const SimStation& s : stations_->Table().Stations)
    if (s.Frequency == units) return &s;
  return nullptr;
}

void SimulatedHDRadio::Reach(int32_t units, int32_t passed) {
  // Stored before the events, so a handler already sees the new frequency.
  units_ = units;
  Raise(HDRadioEvent::TunerSeeking, SimulatedHDFrequencyText(passed));
  Raise(HDRadioEvent::TunerTuned, SimulatedHDFrequencyText(units));
  AnnounceStation(StationAt(units));
}

// What the receiver tells of a station once it is tuned: the analogue
// signal, digital reception on or off, the RDS texts, then the digital
// texts (the call sign naming the station after RDS did).
void SimulatedHDRadio::AnnounceStation(const SimStation* s) {
  // No station counts as signal 0, reported as 1200; a signal of 60 gives 1800. The digital flags
  // are sent as 0 too, so leaving a digital station is noticed.
  const int32_t signal = s ? s->Signal : 0;
  Raise(HDRadioEvent::TunerSignalStrength, {}, kSimHDAnalogueFloor + signal * 10);
  const bool digital = s && !s->HDSubChannels.empty();
  Raise(HDRadioEvent::HDActive, {}, digital ? 1 : 0);
  Raise(HDRadioEvent::HDStreamLock, {}, digital ? 1 : 0);
  if (!s) return;
  const bool rds = s->PI != 0 || !s->PS.empty();
  Raise(HDRadioEvent::RDSEnble, {}, rds ? 1 : 0);
  if (rds) {
    Raise(HDRadioEvent::RDSProgramService, s->PS);
    Raise(HDRadioEvent::RDSRadioText, s->RT);
    if (s->PTY > 0) Raise(HDRadioEvent::RDSGenre, DefaultProgrammeTypeNames(true)[static_cast<size_t>(s->PTY)]);
  }
  if (!digital) return;
  // Multiplied before dividing, since whole-number division would otherwise give 0 below 100: 60
  // gives 9, and 55 gives 8, rounded down.
  Raise(HDRadioEvent::HDSignalStrength, {}, signal * kSimHDDigitalTop / 100);
  if (!s->HDCallSign.empty()) Raise(HDRadioEvent::HDCallSign, s->HDCallSign);
  if (!s->RT.empty()) Raise(HDRadioEvent::HDStationName, s->RT);
  Raise(HDRadioEvent::HDSubChannelCount, {}, static_cast<int32_t>(s->HDSubChannels.size()));
  Raise(HDRadioEvent::HDSubChannel, {}, 1);
  // The texts of all sub-channels are sent at once, each led by its number to tell them apart.
  for (const SimHDSubChannel& sub : s->HDSubChannels) {
    Raise(HDRadioEvent::HDArtist, std::to_string(sub.Number) + " " + sub.Artist);
    Raise(HDRadioEvent::HDTitle, std::to_string(sub.Number) + " " + sub.Title);
  }
}

}  // namespace dw
