#include "skin/SkinPictures.h"

#include <algorithm>
#include <stdexcept>

#include "draw/DimmerWindow.h"
#include "platform/forms/Form.h"
#include "screen/ShapeWindowFromPicture.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/Paths.h"
#include "skin/PictureList.h"
#include "skin/ScaledBlits.h"
#include "skin/SkinLayers.h"
#include "touchlist/TouchList.h"

namespace dw {
namespace {

constexpr const char* kErrorTitle = "Dashwright screen loading error!";
constexpr size_t kFolderIconName = 5, kMediaIconName = 6;

void ShowPictureLoadError(const std::string& skinFile, const std::string& message) {
  app().draw.Dimmer.ErrorScr(kErrorTitle, "While loading: " + skinFile, message, -1);
}

// The full path of a picture-line name (the existing file when one matches
// in another letter case).
std::string FullPicturePath(const std::string& skinFolder, const std::string& name) {
  return SkinPicturePath(skinFolder, name).value_or(paths::Join(paths::ToSlashes(skinFolder), paths::ToSlashes(name)));
}

void SetIcons(SkinLayerLoad& load) {
  SkinForm& screen = load.screen;
  if (load.names.size() >= kFolderIconName) {
    screen.FolderIcon = FullPicturePath(load.skinFolder, load.Name(kFolderIconName));
    if (screen.DL) screen.DL->SetFolderIco(screen.FolderIcon);
  }
  if (load.names.size() >= kMediaIconName) {
    screen.MediaIcon = FullPicturePath(load.skinFolder, load.Name(kMediaIconName));
    if (screen.DL) screen.DL->SetMediaIco(screen.MediaIcon);
  }
}

// The base layer onto the composed layer, scaled to the shown size; with
// fastmode 0 and 1 the composed layer stretches smoothly from now on.
void DrawBaseOntoWindow(SkinForm& screen) {
  const int16_t fastmode = app().shell.fastmode;
  const platform::Hdc out = screen.DCPic(4).HDC();
  if (platform::DeviceContext* dc = platform::DeviceContext::Find(out)) {
    dc->SetStretchMode(fastmode == 0 || fastmode == 1 ? platform::StretchMode::Smooth : platform::StretchMode::Nearest);
  }
  if (screen.OW == 0 || screen.OH == 0) throw std::domain_error("Division by zero");
  const float scaleX = static_cast<float>(static_cast<double>(screen.W) / screen.OW);
  const float scaleY = static_cast<float>(static_cast<double>(screen.H) / screen.OH);
  DrawImagePart(out, 0, 0, screen.OW, screen.OH, screen.DCPic(3).HDC(), scaleX, scaleY, kBlitCopy);
  screen.Window().Refresh();
}

// The screen cache keeps fewer screens from now on. The limit never becomes
// 0, which would mean no limit at all.
void LowerScreenLimit(int highestIndex) {
  app().shell.screenlimit = static_cast<int16_t>(std::clamp(highestIndex - 1, 1, 32767));
}

}  // namespace

bool LoadSkinPictures(const std::string& skinFolder, const std::string& skinFile, SkinForm& screen, bool silent,
                      const std::string& line3) {
  SkinLayerLoad load{skinFolder, skinFile, screen, SplitPictureList(line3), {}};
  if (!silent) {
    const std::string missing = MissingSkinPictures(skinFolder, load.names);
    if (!missing.empty()) {
      ShowPictureLoadError(skinFile, "Missing the following skin picture files:\r\n\r\n" + missing);
      return false;
    }
  }

  const int16_t fastmode = app().shell.fastmode;
  for (int layer = 0; layer < 3; ++layer) screen.PNG(layer, false);
  if (fastmode == -1) {
    LoadAlphaLayers(load);
  } else if (fastmode <= 0) {
    LoadBitmapLayers(load);
  } else {
    LoadBoxLayers(load);
  }
  SetIcons(load);

  if (load.notes.AnyFailed()) {
    WriteDebugLog("ERROR: Loading image file(s) for: " + skinFile + " (" + load.notes.LastText() + ")");
    if (load.notes.InvalidPicture() && fastmode >= 0) return false;
  }

  load.notes.Run([&] { DrawBaseOntoWindow(screen); });
  // With fastmode -1 the window's own surface, now holding the base, is
  // what the window is cut to.
  if (fastmode == -1 && app().shell.enableclipping) ShapeWindowFromPicture(screen);

  if (load.notes.OutOfDrawingMemory()) {
    const int highest = static_cast<int>(app().screen.Screens.size()) - 1;
    ShowPictureLoadError(skinFile,
                  "You've ran out of video resources!\r\n\r\nPlease set the screen limit to a number lower than: " +
                      std::to_string(highest));
    LowerScreenLimit(highest);
    return false;
  }
  return true;
}

}  // namespace dw
