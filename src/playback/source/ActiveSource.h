#pragma once
// The active source: which of the player's music, the FM/AM or HD radio,
// XM, Sirius, video, DVD or TV plays now. It follows the radio flags and the
// screen shown, is mirrored in the variable "activesourceid", and a change
// is announced with the event "ONSOURCECHANGE".
#include <cstdint>
#include <string_view>

namespace dw {

// The display name of a source id: "HD Radio" ... "TV"; "" for 0 or any
// other number.
std::string_view ActiveSourceNameOf(int32_t id);

// Works the active source out again: the radio flags first, then the
// current screen's skin file, then whether the player is stopped. Writes
// the variable on every call; queues "ONSOURCECHANGE" at the queue's end
// when the id differs from the one announced last.
void UpdateActiveSource();

}  // namespace dw
