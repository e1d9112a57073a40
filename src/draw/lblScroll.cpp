#include "draw/lblScroll.h"

namespace dw {

lblScroll::lblScroll(platform::Form& owner, std::string name, int index) : Label(owner, std::move(name), index) {
  // The form's picture shows through until the control keeps a back of its own.
  SetTransparentBack(true);
  SetVisible(false);
}

// Copying the screen's picture behind the text comes with the scrolling; the
// back shows through meanwhile.
void lblScroll::MakeTransparent(int32_t /*x*/, int32_t /*y*/) {}

}  // namespace dw
