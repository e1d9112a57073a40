#pragma once
// The phone list screens' selection, kept in the phone state (made afresh
// with the App).
#include "phone/PhoneState.h"

namespace dw {

PhoneListState& phoneLists();

}  // namespace dw
