// The alternative frequencies: the heartbeat's RDS poll, what it learns
// into the presets and the test of the candidates.
#include "radio/AlternativeFrequencies.h"

#include <chrono>
#include <cmath>
#include <optional>
#include <string>

#include "platform/Runtime.h"
#include "platform/loop/EventLoop.h"
#include "radio/Presets.h"
#include "radio/RadioTuner.h"
#include "radio/RdsDecoder.h"
#include "radio/RdsValues.h"
#include "radio/TrafficAnnouncements.h"
#include "radio/TuningBackEnd.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/Numbers.h"
#include "shell/Step.h"
#include "shell/Text.h"

namespace dw {
namespace {

constexpr std::string_view kPollRdsStep = "PollRDS";
// A new station is first tested after 40 ticks (about four seconds); a
// failed test waits 600 (a minute), the third in a row 2400 (four minutes).
constexpr int32_t kAfFirstTestTicks = 40;
constexpr int32_t kAfRetryTicks = 600;
constexpr int32_t kAfLongWaitTicks = 2400;
constexpr int32_t kAfFailuresInARow = 3;
// The decoder's share of bad blocks (0 to 127) from which reception counts
// as poor.
constexpr int32_t kAfPoorReception = 50;
// Heartbeat calls closer together than this are the same tick of another
// screen's heartbeat.
constexpr auto kRdsTickSpacing = std::chrono::milliseconds(80);
// How much of an unreadable preset field the log shows.
constexpr size_t kAfLoggedFieldBytes = 40;

bool OnRdsCardBackEnd() { return app().shell.radiomode == 2; }

// Preset n's column entry, or nullptr when the columns do not reach it.
std::string* AfPresetColumn(std::vector<std::string>& column, int32_t n) {
  if (n <= 0 || static_cast<size_t>(n) >= column.size() || static_cast<size_t>(n) > PresetCount()) return nullptr;
  return &column[static_cast<size_t>(n)];
}

// The current preset, when it lies on the frequency tuned.
bool CurrentPresetIsTuned() {
  const RadioState& r = app().radio;
  return r.PresetIndex > 0 && static_cast<size_t>(r.PresetIndex) <= PresetCount() &&
         PresetFrequency(static_cast<size_t>(r.PresetIndex)) == r.RadioFreq;
}

std::string AfFieldForLog(std::string_view field) {
  return std::string(field.substr(0, kAfLoggedFieldBytes)) + (field.size() > kAfLoggedFieldBytes ? "..." : "");
}

// A preset's code; an unreadable one is told once and counts as neither
// known nor unknown: it is not used and not learned over.
std::optional<int16_t> ReadPresetCode(int32_t n) {
  const std::string* code = AfPresetColumn(app().radio.PresetPICodes, n);
  if (!code) return std::nullopt;
  const std::optional<int16_t> value = PresetCodeValue(*code);
  std::string& told = app().radio.RDSState.UnreadablePICode;
  if (!value && told != *code) {
    told = *code;
    WriteDebugLog("WARNING! PollRDS: preset " + std::to_string(n) + "'s programme code \"" + AfFieldForLog(*code) +
                  "\" is no &H code of 16 bits; it is left as it is and not used");
  }
  return value;
}

std::string LearnedCodeText(int16_t pi) {
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  auto value = static_cast<uint16_t>(pi);
  std::string digits;
  do {
    digits.insert(digits.begin(), kHexDigits[value & 0xF]);
    value = static_cast<uint16_t>(value >> 4);
  } while (value != 0);
  return "&H" + digits;
}

// The programme code of the station tuned: its preset's when the preset
// knows it, else the decoder's, which also finds the preset of a station
// heard on another frequency and is learned into a preset without one.
void TakeProgrammeCode() {
  RadioState& r = app().radio;
  if (CurrentPresetIsTuned()) {
    const std::optional<int16_t> code = ReadPresetCode(r.PresetIndex);
    if (code && *code != 0) {
      r.RadioPI = *code;
      return;
    }
  }
  if (r.RDSPI == 0) return;
  if (r.PresetIndex <= 0) {
    for (size_t n = 1; n <= PresetCount(); ++n) {
      const std::optional<int16_t> code = PresetCodeValue(r.PresetPICodes.size() > n ? r.PresetPICodes[n] : "");
      if (code && *code == r.RDSPI) r.PresetIndex = static_cast<int16_t>(n);
    }
  }
  r.RadioPI = r.RDSPI;
  if (r.PresetIndex <= 0) return;
  const std::optional<int16_t> code = ReadPresetCode(r.PresetIndex);
  if (!code || *code != 0) return;
  std::string& column = *AfPresetColumn(r.PresetPICodes, r.PresetIndex);
  column = LearnedCodeText(r.RDSPI);
  WriteDebugLog("PollRDS: preset " + std::to_string(r.PresetIndex) + " learned the station's code " + column);
}

void SetCandidates(std::vector<int32_t> alternatives) {
  RadioState& r = app().radio;
  RadioRDSState& s = r.RDSState;
  if (alternatives.size() > static_cast<size_t>(RadioRDSState::kMostAlternatives))
    alternatives.resize(static_cast<size_t>(RadioRDSState::kMostAlternatives));
  s.Count = static_cast<int32_t>(alternatives.size());
  alternatives.push_back(r.RadioFreq);
  s.Candidates = std::move(alternatives);
}

std::vector<int32_t> DecoderAlternatives() {
  const RadioState& r = app().radio;
  std::vector<int32_t> list;
  for (int32_t i = 0; i < r.RDSAFCount && static_cast<size_t>(i) < r.RDSAFList.size(); ++i)
    if (r.RDSAFList[static_cast<size_t>(i)] > 0) list.push_back(r.RDSAFList[static_cast<size_t>(i)]);
  return list;
}

// The candidates: the preset's extras when it has some, else what the
// decoder heard, learned into the preset of that station when it has none.
void TakeCandidates() {
  RadioState& r = app().radio;
  if (CurrentPresetIsTuned()) {
    const std::string* extras = AfPresetColumn(r.PresetExtras, r.PresetIndex);
    if (extras && !extras->empty()) {
      size_t skipped = 0;
      SetCandidates(ExtrasFrequencies(*extras, skipped));
      std::string& told = r.RDSState.UnreadableExtras;
      if (skipped > 0 && told != *extras) {
        told = *extras;
        WriteDebugLog("WARNING! PollRDS: preset " + std::to_string(r.PresetIndex) + "'s alternative frequencies \"" +
                      AfFieldForLog(*extras) + "\": " + std::to_string(skipped) +
                      " field(s) are no frequency or past the first " +
                      std::to_string(RadioRDSState::kMostAlternatives) + " and were skipped");
      }
      return;
    }
  }
  // Alternatives without a station's code are nobody's.
  if (r.RDSAFCount <= 0 || r.RDSPI == 0) return;
  const std::vector<int32_t> heard = DecoderAlternatives();
  SetCandidates(heard);
  std::string* extras = AfPresetColumn(r.PresetExtras, r.PresetIndex);
  const std::optional<int16_t> code = r.PresetIndex >= 1 ? ReadPresetCode(r.PresetIndex) : std::nullopt;
  if (!extras || !extras->empty() || !code || *code != r.RDSPI) return;
  for (const int32_t f : heard) *extras += "," + std::to_string(f);
  if (!heard.empty())
    WriteDebugLog("PollRDS: preset " + std::to_string(r.PresetIndex) + " learned the station's alternative frequencies " +
                  *extras);
}

// False while the wait before the next test runs.
bool WaitIsOver() {
  RadioState& r = app().radio;
  if (!app().startup.RDSAF) {
    r.AFFailCount = 0;
    r.AFWaitTicks = 0;
  } else if (r.RadioPI == r.RDSPI && r.RDSErrorLevel < kAfPoorReception) {
    r.AFFailCount = 0;
  }
  if (r.AFWaitTicks <= 0) return true;
  --r.AFWaitTicks;
  return false;
}

// Another station is heard on the frequency of the preset tuned.
bool AnotherStationHeard() {
  const RadioState& r = app().radio;
  return r.PresetIndex > 0 && r.RDSPI != 0 && r.RDSPI != r.RadioPI;
}

bool TestIsDue(bool mismatch) {
  const RadioState& r = app().radio;
  // Codes from &H8000 on read negative and are codes all the same.
  if (r.RDSState.Count == 0 || !app().startup.RDSAF || r.RadioPI == 0) return false;
  return r.RDSErrorLevel > kAfPoorReception || mismatch;
}

void TuneCandidate(int32_t frequency) {
  Step(kPollRdsStep, [frequency] {
    RdsStop();
    if (RadioDevice* tuner = OpenTuner()) tuner->SetFrequency(int64_t{frequency} * 10'000);
    RdsStart();
  });
  // The code read before belongs to the frequency left: a candidate where
  // nothing decodes must not pass for the station.
  app().radio.RDSPI = 0;
}

void ToggleMuteForAfTest() { Step(kPollRdsStep, [] { app().radio.Hooks.RadioToggleMute(); }); }

// The station's own frequency is tuned again: no alternative carried it.
void CountFailedTest(bool mismatch) {
  RadioState& r = app().radio;
  ++r.AFFailCount;
  if (r.AFFailCount < kAfFailuresInARow) {
    r.AFWaitTicks = kAfRetryTicks;
    return;
  }
  r.AFFailCount = 0;
  if (!mismatch) {
    r.AFWaitTicks = kAfLongWaitTicks;
    return;
  }
  // The station is gone: its preset no longer counts as current.
  r.AFWaitTicks = kAfRetryTicks;
  r.AFLost = true;
  r.PresetIndex = 0;
  r.RadioPI = 0;
  r.RDSState.Count = 0;
  r.RDSState.Candidates.clear();
  WriteDebugLog("PollRDS: the station of " + std::to_string(r.RadioFreq) +
                " is no longer heard on any of its frequencies; its preset is not current");
}

// A command tuned while a candidate was tried: its frequency is tuned again
// (the test may have moved the tuner since) and the round does not count.
void GiveWayToTheTune() {
  RadioState& r = app().radio;
  Step(kPollRdsStep, [&r] { r.Hooks.RadioTune(r.RadioFreq, true); });
  if (r.RadioIsActive && r.RadioMuted) ToggleMuteForAfTest();
  if (r.AFFailCount > 0) --r.AFFailCount;
}

void TestCandidates(bool mismatch) {
  RadioState& r = app().radio;
  r.SeekBusy = true;
  if (!r.RadioMuted) ToggleMuteForAfTest();
  // A copy: a handler that runs during a wait may change the list.
  const std::vector<int32_t> candidates = r.RDSState.Candidates;
  const auto count = static_cast<size_t>(r.RDSState.Count);
  for (size_t i = 0; i <= count && i < candidates.size(); ++i) {
    if (OnRdsCardBackEnd()) TuneCandidate(candidates[i]);
    if (i == count) {
      CountFailedTest(mismatch);
      break;
    }
    WaitForNextWholeSecond();
    if (!r.SeekBusy) {
      GiveWayToTheTune();
      return;
    }
    Step(kPollRdsStep, ReadRDSDecoder);
    if (r.RDSPI == r.RadioPI && r.RDSErrorLevel < kAfPoorReception) {
      WriteDebugLog("PollRDS: the station moves from " + std::to_string(r.RadioFreq) + " to " +
                    std::to_string(candidates[i]));
      r.RadioFreq = static_cast<int16_t>(candidates[i]);
      break;
    }
  }
  // A tuner in the background stays muted.
  if (r.RadioIsActive && r.RadioMuted) ToggleMuteForAfTest();
  r.SeekBusy = false;
}

bool CountsAsNewTick(std::optional<platform::SteadyTime>& last) {
  if (!app().runtime) return true;
  const platform::SteadyTime now = app().runtime->Loop().Now();
  if (last && now - *last < kRdsTickSpacing) return false;
  last = now;
  return true;
}

}  // namespace

std::optional<int16_t> PresetCodeValue(std::string_view code) {
  code = text::TrimSpaces(code);
  if (code.empty()) return 0;
  if (code.size() < 3 || code[0] != '&' || text::ToLowerAscii(code[1]) != 'h') return std::nullopt;
  const std::optional<double> value = num::StrictNumber(code);
  if (!value || *value < 0 || *value > 0xFFFF || std::floor(*value) != *value) return std::nullopt;
  return static_cast<int16_t>(static_cast<uint16_t>(*value));
}

std::vector<int32_t> ExtrasFrequencies(std::string_view extras, size_t& skipped) {
  std::vector<int32_t> list;
  skipped = 0;
  for (const std::string_view field : text::SplitAt(extras, ',')) {
    if (text::TrimSpaces(field).empty()) continue;
    const std::optional<double> value = num::StrictNumber(text::TrimSpaces(field));
    const std::optional<int16_t> frequency =
        value && std::floor(*value) == *value ? num::ToInt16(*value) : std::nullopt;
    if (!frequency || *frequency <= 0 || list.size() >= static_cast<size_t>(RadioRDSState::kMostAlternatives)) {
      ++skipped;
      continue;
    }
    list.push_back(*frequency);
  }
  return list;
}

void PollRDS() {
  RadioState& r = app().radio;
  RadioRDSState& s = r.RDSState;
  if (r.SeekBusy) return;
  if (r.RadioFreq != s.ListFreq) {
    r.RadioPI = 0;
    // The decoder's code was read on the frequency left: a station where
    // nothing decodes must not take it for its own (its preset would learn
    // it). The decoder is read again below.
    r.RDSPI = 0;
    // So are the alternatives the decoder heard there: a silent frequency
    // would learn them into its preset.
    r.RDSAFCount = 0;
    r.RDSAFList.clear();
    s.Count = 0;
    s.Candidates.clear();
    r.AFWaitTicks = kAfFirstTestTicks;
    r.AFFailCount = 0;
    r.AFLost = false;
    s.ListFreq = r.RadioFreq;
  }
  if (OnRdsCardBackEnd()) {
    Step(kPollRdsStep, GetRadioState);
    Step(kPollRdsStep, ReadRDSDecoder);
  }
  TakeProgrammeCode();
  TakeCandidates();
  if (!WaitIsOver()) return;
  const bool mismatch = AnotherStationHeard();
  if (!TestIsDue(mismatch)) return;
  TestCandidates(mismatch);
}

void InstallRdsServices() {
  RadioLink& heartbeat = app().screen.Services.radio;
  heartbeat.PollRDS = [] {
    if (CountsAsNewTick(app().radio.RDSState.LastAFTick)) PollRDS();
  };
  heartbeat.CheckTrafficAnnouncement = [] {
    if (CountsAsNewTick(app().radio.RDSState.LastTATick)) CheckTrafficAnnouncement();
  };
}

}  // namespace dw
