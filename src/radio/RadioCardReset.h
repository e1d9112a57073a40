#pragma once
// Resetting the radio card on its bus before the radio starts, when the
// "resetradio" setting asks for it.
#include <cstdint>

namespace dw {

// The reset the start runs while the tuner is off: back end 1's USB reset,
// then, with "resetradio" set, the card reset with the player closed around
// it.
void CardReset(int16_t radiomode);

}  // namespace dw
