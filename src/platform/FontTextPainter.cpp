#include "platform/FontTextPainter.h"

#include <map>
#include <memory>
#include <tuple>

#include "platform/AsciiCase.h"
#include "platform/Font.h"
#include "platform/TextPainter.h"

namespace dw::platform {
namespace {

// Fonts stay open while controls keep asking for them; a program uses few.
std::shared_ptr<Font> FontFor(const FontSpec& spec) {
  using Key = std::tuple<std::string, double, bool, bool, bool, bool>;
  static std::map<Key, std::shared_ptr<Font>> open;
  constexpr std::size_t kMostOpen = 64;
  const Key key{FoldedCopy(spec.name), spec.size, spec.bold, spec.italic, spec.underline, spec.strikethrough};
  auto it = open.find(key);
  if (it != open.end()) return it->second;
  if (open.size() >= kMostOpen) open.clear();
  return open[key] = Font::Open(spec);
}

}  // namespace

void InstallFontTextPainter() {
  SetTextPainter([](Surface& target, const Rect& box, std::string_view text, const TextStyle& style) {
    if (const auto font = FontFor(style.font))
      DrawText(target, *font, text, box, ArgbFromColour(style.colour), style.alignment, style.wordWrap);
  });
}

}  // namespace dw::platform
