#include "skin/WindowSkinLines.h"

#include <cstdint>
#include <optional>

#include "platform/windows/WindowHandle.h"
#include "screen/CutWindowRect.h"
#include "screen/ItemFields.h"
#include "screen/SkinForm.h"
#include "shell/AppWindows.h"
#include "shell/DebugLog.h"
#include "shell/Numbers.h"

namespace dw {

namespace {

// An edge in design pixels scaled to the shown size, rounded.
std::optional<int32_t> ShownEdge(int64_t design, int32_t shown, int32_t designSize) {
  auto v = items::Scaled(static_cast<double>(design), shown, designSize);
  return v ? num::ToInt32(*v) : std::nullopt;
}

}  // namespace

void ApplyCutLine(SkinForm& screen, const std::string& line) {
  const auto f = items::SplitFields(line);
  const auto x = items::Whole32(items::Field(f, 1)), y = items::Whole32(items::Field(f, 2));
  const auto w = items::Whole32(items::Field(f, 3)), h = items::Whole32(items::Field(f, 4));
  if (!x || !y || !w || !h) return;
  // The far edges are whole sums first, as the rectangle's fields are.
  const int64_t right = int64_t{*x} + *w, bottom = int64_t{*y} + *h;
  const auto l = ShownEdge(*x, screen.W, screen.OW), t = ShownEdge(*y, screen.H, screen.OH);
  const auto r = ShownEdge(right, screen.W, screen.OW), b = ShownEdge(bottom, screen.H, screen.OH);
  if (!l || !t || !r || !b) return;
  CutWindowRect(screen.Window(), *l, *t, *r, *b);
}

void ApplyOpacityLine(SkinForm& screen, const std::string& line) {
  const auto f = items::SplitFields(line);
  const auto field = items::Field(f, 1);
  if (!field) return;
  // A word read as 0 would hide the whole screen: only a number is taken,
  // and one past 32 bits is refused the same way.
  const auto value = num::StrictNumber(*field);
  const auto percent = value ? num::ToInt32(*value) : std::nullopt;
  if (!percent) {
    WriteDebugLog("WARNING! V: \"" + std::string(field->substr(0, 60)) + "\" is no opacity; the window is left as it was");
    return;
  }
  appwindows::SetWindowOpacity(platform::MakeWindowHandle(platform::WindowKind::Form, screen.hWnd().id), *percent,
                               false);
}

}  // namespace dw
