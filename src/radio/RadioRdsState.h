#pragma once
// What the two RDS services that act on their own keep between heartbeat
// ticks: the alternative frequencies of the station tuned, to be tried when
// reception gets poor, and the traffic announcement the radio was brought
// up for.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/loop/Clock.h"

namespace dw {

struct RadioRDSState {
  // The frequency the candidates below belong to.
  int16_t ListFreq = 0;
  // The alternative frequencies in 10 kHz units, then the station's own
  // frequency last; Count of them are alternatives (0: none known). At most
  // kMostAlternatives: a hand-edited preset with more keeps the first ones.
  int32_t Count = 0;
  std::vector<int32_t> Candidates;
  // Heartbeat ticks an announcement has been on air, up to 20.
  int16_t TADelay = 0;
  // The radio was brought up for an announcement and is left when it ends.
  bool TASwitched = false;
  // Music (or a satellite source) was interrupted and plays again after.
  bool ResumeMusic = false;
  // The source to resume as it was before the announcement.
  int16_t SavedWasRadio = 0;

  // When each service last counted a tick: every loaded screen's heartbeat
  // calls them, and a tick is counted once however many screens tick.
  std::optional<platform::SteadyTime> LastAFTick;
  std::optional<platform::SteadyTime> LastTATick;
  // The last unreadable preset code and alternative frequencies told.
  std::string UnreadablePICode;
  std::string UnreadableExtras;

  static constexpr int32_t kMostAlternatives = 255;
};

}  // namespace dw
