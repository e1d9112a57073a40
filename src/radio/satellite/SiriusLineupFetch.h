#pragma once
// The Sirius line-up fetch the program drives itself: each channel's data
// asks the radio for the next channel until the last one has come.
#include <cstdint>

#include "radio/satellite/ChannelSide.h"

namespace dw {

// Called at the end of every Sirius channel data event; nothing while no
// fetch runs.
void ContinueSiriusFetch(const ChannelSide& side, int32_t channel);

}  // namespace dw
