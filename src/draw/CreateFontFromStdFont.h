#pragma once
// A drawing font made from a font object's properties (the touch list's
// row font).
#include <memory>
#include <string>

#include "platform/text/Font.h"

namespace dw {

// The properties of a font object as the callers keep them.
struct StdFont {
  std::string Name = "Arial";
  double Size = 8.25;  // points
  int Weight = 400;    // 400 normal, 700 bold
  bool Italic = false;
  bool Underline = false;
  bool Strikethrough = false;
  int Charset = 0;
};

// The font at a character height of the size in points (rounded, halves to
// even) x 96 / 72 pixels, rounded; weight 600 and above draws bold; not
// antialiased. Fonts here are all scalable, so trueTypeOnly changes
// nothing. An angle other than 0 is drawn level, with one log line.
// nullptr when no font can be found.
std::shared_ptr<platform::Font> CreateFontFromStdFont(const StdFont& font, double angle, bool trueTypeOnly);

}  // namespace dw
