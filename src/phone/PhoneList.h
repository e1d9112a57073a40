#pragma once
// What the phone link does for the phone list of a screen.
#include <cstdint>

namespace dw {

// Remembers index for the kind of list the current screen's phone list shows
// (its CurInList) and copies that entry into the selected-entry values.
void SelectPhoneListEntry(int32_t& index);

}  // namespace dw
