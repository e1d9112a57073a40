/*
 * Reads two kinds of skin line and applies them to the screen being loaded. A picture line passes
 * field checks, the choice of layer and mode and the building of a path before its file is loaded
 * and drawn into the layer's device context; a line that fails on the way draws nothing. An idle
 * line only stores a number in the screen.
 */
#include "skin/PictureSkinLines.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "draw/MemoryBitmap.h"
#include "screen/ItemFields.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/Paths.h"
#include "shell/Step.h"
#include "shell/Text.h"
#include "skin/ScaledBlits.h"

namespace dw {

namespace {

constexpr std::string_view kStep = "LoadSkin";
constexpr int kOutLayer = 4;
// The position is the layer number handed to DCPic, so the order matters: "on" gives 2, and OUT
// has to stay at kOutLayer.
constexpr std::array<std::string_view, 5> kLayerNames = {"OFF", "DOWN", "ON", "EMPTY", "OUT"};

int LayerNamed(std::string_view name) {
  for (size_t i = 0; i < kLayerNames.size(); ++i)
    if (text::IEquals(name, kLayerNames[i])) return static_cast<int>(i);
  return kOutLayer;
}

// The picture's file: variables expanded, a relative name in the skin
// folder, a drive letter through the drive map, "\" turned to "/".
std::string PicturePath(const std::string& quoted) {
  const auto bare = items::Unquoted(std::string(text::TrimSpaces(quoted)));
  if (!bare) return {};
  const std::string name = app().skin.Hooks.ExpandVariables(*bare);
  if (name.empty()) return {};
  // Tested after expansion, so a variable may supply a full path. "C:\a.png" counts as full, while
  // "C:/a.png" lacks ":\" and is joined to the skin folder.
  const bool full = name.front() == '/' || name.find(":\\") != std::string::npos;
  if (!full) return paths::ToSlashes(app().shell.skinpath + name);
  return paths::MapDrive(name, app().shell.drivemap);
}

std::optional<int32_t> Scaled(double v, int32_t shown, int32_t design) {
  const auto s = items::Scaled(v, shown, design);
  return s ? num::ToInt32(*s) : std::nullopt;
}

}  // namespace

void ApplyPictureLine(SkinForm& screen, const std::string& line) {
  const auto f = items::SplitFields(line);
  const int layer = items::Field(f, 6) ? LayerNamed(*items::Field(f, 6)) : kOutLayer;
  const auto left = items::Leading(items::Field(f, 1)), top = items::Leading(items::Field(f, 2));
  const auto width = items::Leading(items::Field(f, 3)), height = items::Leading(items::Field(f, 4));
  const auto name = items::Field(f, 5);
  if (!left || !top || !width || !height || !name) return;
  int32_t mode = kBlitKeyColour;
  // Without field 7 the key colour stays. A mode that does not fit 32 bits drops the whole line
  // instead of falling back to the default.
  if (auto field = items::Field(f, 7)) {
    const auto m = num::ToInt32(num::LeadingNumber(*field));
    if (!m) return;
    mode = *m;
  }
  const std::string path = PicturePath(std::string(*name));
  if (path.empty()) return;

  Step(kStep, [&] {
    MemoryBitmap picture;
    int32_t w = -1, h = -1;
    if (picture.FromFile(path, w, h) != platform::PictureError::None || !picture.HasPicture) return;
    // The composed layer, and every layer in the GDI+ mode, is held at the
    // shown size; the others at the design size.
    std::optional<int32_t> x, y, cx, cy;
    if (layer == kOutLayer || app().shell.fastmode == -1) {
      x = Scaled(*left, screen.W, screen.OW);
      y = Scaled(*top, screen.H, screen.OH);
      cx = Scaled(*width, screen.W, screen.OW);
      cy = Scaled(*height, screen.H, screen.OH);
    } else {
      x = num::ToInt32(*left);
      y = num::ToInt32(*top);
      cx = num::ToInt32(*width);
      cy = num::ToInt32(*height);
    }
    // One value out of range gives up the draw, since the other three alone would not place the
    // picture.
    if (!x || !y || !cx || !cy) return;
    DrawBitmap(screen.DCPic(layer).HDC(), *x, *y, *cx, *cy, picture, mode);
  });
}

std::optional<int16_t> SecondsField(const std::string& line) {
  const auto f = items::SplitFields(line);
  const auto seconds = items::Leading(items::Field(f, 1));
  // 40000 is too large for 16 bits, so the answer is nullopt and ApplyIdleLine keeps the old
  // IDLESet.
  return seconds ? num::ToInt16(*seconds) : std::nullopt;
}

void ApplyIdleLine(SkinForm& screen, const std::string& line) {
  if (auto v = SecondsField(line)) screen.IDLESet = *v;
}

}  // namespace dw
