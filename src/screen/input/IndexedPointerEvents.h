#pragma once
// Passes the pointer events of element Index of one of a screen's control
// arrays (label views, movies) to the screen's members for that array,
// through the screen's handle, so that an unloaded screen is never reached.
#include "platform/forms/Control.h"
#include "shell/ScreenHandle.h"
#include "screen/SkinForm.h"

namespace dw {

using IndexedPointerMember = void (SkinForm::*)(int Index, int Button, int Shift, float X, float Y);

inline void BindIndexedPointer(platform::Control& view, ScreenHandle h, int Index, IndexedPointerMember down,
                               IndexedPointerMember move, IndexedPointerMember up) {
  auto to = [h, Index](IndexedPointerMember member) {
    return [h, Index, member](int b, int s, float x, float y) {
      if (SkinForm* f = h.Get()) (f->*member)(Index, b, s, x, y);
    };
  };
  view.OnMouseDown = to(down);
  view.OnMouseMove = to(move);
  view.OnMouseUp = to(up);
}

}  // namespace dw
