#include "screen/ShapeWindowFromPicture.h"

#include <optional>
#include <vector>

#include "platform/pixels/Blit.h"
#include "platform/pixels/ColourMask.h"
#include "platform/forms/Form.h"
#include "screen/WindowRegion.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/Step.h"

namespace dw {
namespace {

// An edge of a design rectangle on the shown scale; the edges, not the
// sizes, are scaled so that neighbouring rectangles still meet.
std::optional<int> ScaledEdge(int edge, int shown, int design) {
  if (design <= 0) return std::nullopt;
  return num::ToInt32(static_cast<double>(edge) * shown / design);
}

std::optional<std::vector<platform::Rect>> ScaledRects(const std::vector<platform::Rect>& rects,
                                                      const SkinForm& screen) {
  std::vector<platform::Rect> out;
  out.reserve(rects.size());
  for (const platform::Rect& r : rects) {
    const auto l = ScaledEdge(r.x, screen.W, screen.OW), t = ScaledEdge(r.y, screen.H, screen.OH);
    const auto rt = ScaledEdge(r.Right(), screen.W, screen.OW), b = ScaledEdge(r.Bottom(), screen.H, screen.OH);
    if (!l || !t || !rt || !b) return std::nullopt;
    out.push_back(platform::Rect::Make(*l, *t, *rt - *l, *b - *t));
  }
  return out;
}

// The key areas are taken out of the window's current region, so that
// rectangles cut before (or after) stay cut.
void CutKeyAreas(platform::Form& window, const std::vector<platform::Rect>& keyed) {
  platform::Region region = CurrentWindowRegion(window);
  for (const platform::Rect& r : keyed) region.Subtract(r);
  window.SetClip(std::move(region));
}

void Shape(SkinForm& screen) {
  platform::Form& window = screen.Window();
  if (app().shell.fastmode == -1) {
    const auto runs = platform::KeyColourRuns(window.Picture(), {0, 0, screen.W, screen.H}, platform::kKeyRgb);
    if (runs) CutKeyAreas(window, *runs);
    return;
  }
  const platform::Surface* base = platform::DeviceContext::SurfaceOf(screen.DCPic(3).HDC());
  if (!base) return;
  const auto runs = platform::KeyColourRuns(*base, {0, 0, screen.OW, screen.OH}, platform::kKeyRgb);
  if (!runs) return;
  // Edges scale as those of the picture's other pixels would: together they
  // still tile the window.
  const auto shown = ScaledRects(*runs, screen);
  if (shown) CutKeyAreas(window, *shown);
}

}  // namespace

void ShapeWindowFromPicture(SkinForm& screen) {
  Step("ShapeWindowFromPicture", [&] { Shape(screen); });
}

}  // namespace dw
