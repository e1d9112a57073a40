/*
 * Holds a label's caption and look: a setter stores its value and calls Changed(), SetCaption only
 * when the text differs, and Paint reads the stored values to fill the back and put the text over
 * it.
 */
#include "platform/forms/Label.h"

#include "platform/pixels/PixelLoops.h"
#include "platform/text/TextPainter.h"

namespace dw::platform {

void Label::SetCaption(std::string text) {
  if (text == caption_) return;
  caption_ = std::move(text);
  Changed();
}

void Label::SetTransparentBack(bool on) {
  transparent_ = on;
  Changed();
}

void Label::SetAlign(Alignment a) {
  align_ = a;
  Changed();
}

void Label::SetWordWrap(bool on) {
  wordWrap_ = on;
  Changed();
}

void Label::Paint(Surface& target) const {
  if (!transparent_) FillRect(target, Bounds(), ArgbFromColour(BackColour()));
  PaintText(target, Bounds(), caption_, TextStyle{Font(), ForeColour(), align_, wordWrap_, std::nullopt});
}

}  // namespace dw::platform
