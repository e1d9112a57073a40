#pragma once
// What the screens and labels reach of the video form until that form is
// built: its idle counter, which a key pressed on the video screen sets back
// to 0, and what the form reports of the video playing. The video form takes
// its place and keeps these itself; until then no video plays and they stay
// empty.
#include <cstdint>
#include <string>

namespace dw {

struct VideoFormStandIn {
  int16_t SC = 0;
  // The outside video player's window; 0 or less for none.
  int64_t MPH = 0;
  // The file the built-in player plays.
  std::string MovieFilename;
  // Length and elapsed time ("hh:mm:ss" or "mm:ss") and the state text.
  std::string TotalTime;
  std::string Position;
  std::string Status;
};

}  // namespace dw
