#include "draw/CreateFontFromStdFont.h"

#include <cmath>

#include "shell/DebugLog.h"
#include "shell/Numbers.h"

namespace dw {
namespace {

// The display's logical pixels per inch, as the drawing layer draws.
constexpr double kPixelsPerInch = 96;

}  // namespace

std::shared_ptr<platform::Font> CreateFontFromStdFont(const StdFont& font, double angle, bool /*trueTypeOnly*/) {
  const double points = num::RoundHalfEven(font.Size).value_or(0);
  const double pixels = num::RoundHalfEven(points * kPixelsPerInch / 72).value_or(0);
  if (pixels <= 0) return nullptr;
  if (angle != 0 && std::isfinite(angle))
    WriteDebugLog("CreateFontFromStdFont: text at an angle of " + std::to_string(std::lround(angle)) +
                  " degrees is drawn level");
  platform::FontSpec spec;
  spec.name = font.Name;
  spec.size = pixels * 72 / kPixelsPerInch;  // the drawing layer takes points at 96 per inch
  spec.bold = font.Weight >= 600;
  spec.italic = font.Italic;
  spec.underline = font.Underline;
  spec.strikethrough = font.Strikethrough;
  spec.charset = font.Charset;
  platform::FontOptions options;
  options.antialias = false;
  return platform::Font::Open(spec, options);
}

}  // namespace dw
