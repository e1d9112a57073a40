#pragma once
// What the screens reach of the video form until that form is built: its
// idle counter, which a key pressed on the video screen sets back to 0.
// The video form takes its place and keeps the counter itself.
#include <cstdint>

namespace dw {

struct VideoFormStandIn {
  int16_t SC = 0;
};

}  // namespace dw
