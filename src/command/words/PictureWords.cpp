#include "command/words/PictureWords.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "command/CommandFields.h"
#include "command/words/ItemCommandArgs.h"
#include "draw/MemoryBitmap.h"
#include "screen/ItemFields.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/Paths.h"
#include "shell/Text.h"
#include "skin/ScaledBlits.h"

namespace dw {
namespace {

constexpr int kOutLayer = 4;
constexpr std::array<std::string_view, 5> kLayerNames = {"OFF", "DOWN", "ON", "EMPTY", "OUT"};
// x, y, w, h and the file.
constexpr size_t kLeastFields = 6;
// The mode is read only from a command of exactly this many fields.
constexpr size_t kFieldsWithMode = 8;

int LayerNamed(const std::vector<std::string>& f) {
  const auto name = itemargs::Field(f, 6);
  if (!name) return kOutLayer;
  const std::string upper = text::ToUpper(*name);
  for (size_t i = 0; i < kLayerNames.size(); ++i)
    if (upper == kLayerNames[i]) return static_cast<int>(i);
  return kOutLayer;
}

std::optional<int32_t> Mode(const std::vector<std::string>& f) {
  if (f.size() != kFieldsWithMode) return kBlitKeyColour;
  return num::ToInt32(num::LeadingNumber(f[7]));
}

// A design value as shown pixels, rounded halves to even.
std::optional<int32_t> Scaled(double value, int32_t shown, int32_t design) {
  const auto s = items::Scaled(value, shown, design);
  return s ? num::ToInt32(*s) : std::nullopt;
}

// Paints the picture file into the layer the command names.
void PaintPicture(SkinForm& screen, const std::vector<std::string>& f, const std::string& path) {
  // Without a design size nothing can be placed.
  if (screen.OW == 0 || screen.OH == 0) return;
  const int layer = LayerNamed(f);
  const auto mode = Mode(f);
  if (!mode) return;
  const double x = num::LeadingNumber(f[1]), y = num::LeadingNumber(f[2]);
  const double w = num::LeadingNumber(f[3]), h = num::LeadingNumber(f[4]);

  // The scratch picture at its own size; one that cannot be loaded leaves
  // the layer as it was.
  MemoryBitmap picture;
  int32_t naturalW = -1, naturalH = -1;
  if (picture.FromFile(path, naturalW, naturalH) != platform::PictureError::None || !picture.HasPicture) return;

  // The composed layer, and every layer in the alpha mode, is held at the
  // shown size; the other layers of the plain modes at the design size.
  const bool shownSize = layer == kOutLayer || app().shell.fastmode == -1;
  std::optional<int32_t> px, py, pw, ph;
  if (shownSize) {
    px = Scaled(x, screen.W, screen.OW);
    py = Scaled(y, screen.H, screen.OH);
    pw = Scaled(w, screen.W, screen.OW);
    ph = Scaled(h, screen.H, screen.OH);
  } else {
    px = num::ToInt32(x);
    py = num::ToInt32(y);
    pw = num::ToInt32(w);
    ph = num::ToInt32(h);
  }
  if (!px || !py || !pw || !ph) return;
  DrawBitmap(screen.DCPic(layer).HDC(), *px, *py, *pw, *ph, picture, *mode);
  // Only a layer held at the shown size has a place on the window.
  if (shownSize) screen.Redraw(*px, *py, *pw, *ph);
}

}  // namespace

StageResult LoadImgCommand(std::string& Cmd, ScreenHandle Screen, bool&) {
  const auto f = SplitFields(Cmd);
  SkinForm* screen = itemargs::Issuing(Screen);
  if (f.size() < kLeastFields || !screen) return StageResult::None;
  PaintPicture(*screen, f, paths::ToSlashes(app().shell.skinpath + f[5]));
  return StageResult::None;
}

StageResult LdImgCommand(std::string& Cmd, ScreenHandle Screen, bool&) {
  const auto f = SplitFields(Cmd);
  SkinForm* screen = itemargs::Issuing(Screen);
  if (f.size() < kLeastFields || !screen) return StageResult::None;
  PaintPicture(*screen, f, paths::MapDrive(f[5], app().shell.drivemap));
  return StageResult::None;
}

}  // namespace dw
