#pragma once
// The scrolling label: a label whose text moves when it is wider (or, in
// vertical mode, taller) than the control. Until the scrolling is built it
// shows its caption standing still, like a plain label.
#include <cstdint>

#include "platform/Label.h"

namespace dw {

class lblScroll : public platform::Label {
 public:
  lblScroll(platform::Form& owner, std::string name, int index);

  // 2 scrolls vertically; other values come from the setting `scrollmode`.
  int16_t Mode = 0;

  // Takes the screen's picture at x, y as the back behind the text.
  void MakeTransparent(int32_t x, int32_t y);
};

}  // namespace dw
