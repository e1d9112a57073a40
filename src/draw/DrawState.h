#pragma once
// The drawing subsystem's share of the program-wide state.
#include <memory>

#include "draw/DimmerWindow.h"
#include "draw/GestureOverlay.h"
#include "platform/pixels/DeviceContext.h"

namespace dw {

class GdiPlusGraphics;

struct DrawState {
  // The one drawing object of the picture wrapper, made at start-up when
  // fastmode is -1; every screen and MemoryBitmap draws through it.
  std::shared_ptr<GdiPlusGraphics> GdiWrapper;
  // The target GdiWrapper was last bound to by the blit routines, 0 when none
  // is recorded; anything else that binds it clears this.
  platform::Hdc GdiWrapperHandle = 0;
  // The dimmer window and its error screen.
  DimmerWindow Dimmer;
  // The gesture window, and whether it shows a gesture trail now (the
  // screens ignore pointer moves meanwhile).
  std::unique_ptr<GestureOverlay> GestureWindow = std::make_unique<GestureOverlay>();
  bool GestureShown = false;
  // The press that closed the error screen is still held: it was used up
  // there, so the gesture tracker follows no stroke until it is released.
  bool PressUsedUp = false;
};

}  // namespace dw
