#pragma once
// What the automatic station search keeps while it runs: the list and the
// frequency it started from (given back when it finds nothing), the scan
// interval it borrowed, and how long the tuner has stood still.
#include <cstdint>
#include <string>
#include <vector>

namespace dw {

struct PresetSearchState {
  // The four preset columns and the frequency as they were before the search
  // emptied them.
  std::vector<std::string> Paths;
  std::vector<std::string> Titles;
  std::vector<std::string> PICodes;
  std::vector<std::string> Extras;
  int16_t Frequency = 0;
  // "scansecs" before the search set it to 1 (also in the radio screen's
  // heartbeat tag; this copy serves when no radio screen was loaded).
  int16_t ScanSecs = 0;
  // The frequency of the last search step and the number of steps in a row
  // that found the tuner there.
  int16_t LastStepFrequency = 0;
  int32_t StillSteps = 0;
};

}  // namespace dw
