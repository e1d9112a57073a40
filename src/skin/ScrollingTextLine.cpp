#include "skin/ScrollingTextLine.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "draw/ScrollLabel.h"
#include "platform/pixels/Rect.h"
#include "screen/ItemFields.h"
#include "screen/SkinForm.h"
#include "shell/Numbers.h"
#include "shell/Text.h"

namespace dw {

namespace {

using Fields = std::vector<std::string_view>;

constexpr size_t kScrollingTextFields = 13;
constexpr int32_t kLargestColour = 0xFFFFFF;
// Upward line-by-line scrolling.
constexpr int16_t kVerticalMode = 2;
// The tag by which the show and the browser list's preview find the label.
constexpr const char* kTextTag = "TEXTART";

// Field i as a whole number scaled from design to shown pixels and rounded.
std::optional<double> ShownValue(const Fields& f, size_t i, int32_t shown, int32_t design) {
  auto v = items::Whole32(items::Field(f, i));
  return v ? items::Scaled(*v, shown, design) : std::nullopt;
}
std::optional<int32_t> ShownPixels(const Fields& f, size_t i, int32_t shown, int32_t design) {
  auto v = ShownValue(f, i, shown, design);
  return v ? num::ToInt32(*v) : std::nullopt;
}

// The label of index 0, made hidden on the screen's first line.
dw::ScrollLabel& ScrollingText(SkinForm& screen) {
  if (!screen.ScrollLabels.empty() && screen.ScrollLabels[0]) return *screen.ScrollLabels[0];
  dw::ScrollLabel& label = screen.NewScrollingLabel(0);
  label.SetVisible(false);
  return label;
}

void ApplyPlace(dw::ScrollLabel& label, const SkinForm& s, const Fields& f) {
  platform::Rect b = label.Bounds();
  if (auto v = ShownPixels(f, 1, s.W, s.OW)) b.x = *v;
  if (auto v = ShownPixels(f, 2, s.H, s.OH)) b.y = *v;
  if (auto v = ShownPixels(f, 3, s.W, s.OW)) b.w = *v;
  if (auto v = ShownPixels(f, 4, s.H, s.OH)) b.h = *v;
  label.SetBounds(b.x, b.y, b.w, b.h);
}

// Red + 256 x green + 65536 x blue, all three parts or none: one part that
// does not read would leave the others added to the old colour.
void ApplyColour(dw::ScrollLabel& label, const Fields& f) {
  auto colour = items::ColourOf(items::Field(f, 5), items::Field(f, 6), items::Field(f, 7));
  if (colour && *colour >= 0 && *colour <= kLargestColour) label.SetForeColor(static_cast<uint32_t>(*colour));
}

// "Name" or "Name:B" in double quotes; ":B" in any case makes it bold.
void ApplyFont(dw::ScrollLabel& label, const SkinForm& s, const Fields& f) {
  if (auto v = ShownValue(f, 11, s.W, s.OW))
    if (auto points = num::ToInt16(*v)) label.SetFontSize(*points);
  std::string name(text::TrimSpaces(f[12]));
  if (name.size() >= 3 && text::IEquals(std::string_view(name).substr(name.size() - 3), ":B\"")) {
    label.SetFontBold(true);
    name.erase(name.size() - 3, 2);
  }
  if (auto bare = items::Unquoted(name)) label.SetFontName(*bare);
}

}  // namespace

void ApplyScrollingTextLine(SkinForm& screen, const std::string& line) {
  const Fields f = items::SplitFields(line);
  if (f.size() != kScrollingTextFields) return;
  dw::ScrollLabel& label = ScrollingText(screen);
  ApplyPlace(label, screen, f);
  ApplyColour(label, f);
  ApplyFont(label, screen, f);
  label.Mode = kVerticalMode;
  label.Tag = kTextTag;
}

}  // namespace dw
