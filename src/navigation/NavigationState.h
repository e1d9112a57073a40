#pragma once
// The navigation's share of the program-wide state.
#include "navigation/MapForm.h"

namespace dw {

struct NavigationState {
  // The map screen's form.
  MapForm frmMPT;
};

}  // namespace dw
