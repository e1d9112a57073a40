/*
 * Holds the program's one text painter and passes drawing on to it, unless the box is empty.
 */
#include "platform/text/TextPainter.h"

namespace dw::platform {

namespace {
// Created at first use, so it exists however early SetTextPainter is called.
TextPainter& Installed() {
  static TextPainter painter;
  return painter;
}
}  // namespace

void SetTextPainter(TextPainter painter) { Installed() = std::move(painter); }

void PaintText(Surface& target, const Rect& box, std::string_view text, const TextStyle& style) {
  if (Installed() && (!text.empty() || style.caret) && !box.Empty()) Installed()(target, box, text, style);
}

}  // namespace dw::platform
