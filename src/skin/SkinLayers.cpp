#include "skin/SkinLayers.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "draw/GdiWrapper.h"
#include "draw/MemoryBitmap.h"
#include "platform/forms/PictureBox.h"
#include "platform/pictures/PicturePrefetch.h"
#include "screen/ShapeWindowFromPicture.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/Numbers.h"
#include "shell/Text.h"
#include "skin/PictureList.h"
#include "skin/ScaledBlits.h"
#include "skin/SkinBackground.h"

namespace dw {
namespace {

using platform::PictureError;

// Layer numbers and the picture-line positions they come from.
constexpr int kOff = 0, kDown = 1, kOn = 2, kEmpty = 3, kOut = 4;
constexpr size_t kBaseName = 1, kOffName = 2, kOnName = 3, kDownName = 4;

const std::string& NameAt(const std::vector<std::string>& names, size_t n) {
  static const std::string none;
  return n >= 1 && n <= names.size() ? names[n - 1] : none;
}

bool RestLookIsBase(const std::vector<std::string>& names) {
  return names.size() >= 2 && text::IEquals(names[0], names[1]);
}

bool WaitScreenSkipsLooks(const std::string& skinFile, const std::vector<std::string>& names) {
  return text::IEquals(skinFile, "wait.skin") && names.size() != 4;
}

// A size on the shown scale: whole numbers in, the nearest whole pixel out.
int32_t ShownSize(int32_t own, int32_t shown, int32_t design) {
  if (design == 0) throw std::domain_error("Division by zero");
  const auto size = num::ToInt32(static_cast<double>(own) * shown / design);
  if (!size) throw std::overflow_error("Overflow");
  return *size;
}

// Loads a picture of the skin folder into bitmap (scaled to w x h with
// fastmode -1, -1 keeping the picture's own size). False, noted, on failure.
bool LoadInto(SkinLayerLoad& load, MemoryBitmap& bitmap, const std::string& name, int32_t& w, int32_t& h) {
  const auto path = SkinPicturePath(load.skinFolder, name);
  const PictureError error = path ? bitmap.FromFile(*path, w, h) : PictureError::FileNotFound;
  load.notes.Note(error);
  return error == PictureError::None;
}

// The plain modes have no PNG reader; the load that follows fails as an
// invalid picture.
void LogPlainPng(const std::string& name) {
  if (NamesDotPng(name)) WriteDebugLog("ERROR: Sorry without GDI+ (Fastmode=-1) .png Not Supported (" + name + ")");
}

// Layer 4 draws straight onto the window's surface, which it does not own.
void MakeOutLayer(SkinForm& screen) {
  auto out = std::make_shared<MemoryBitmap>();
  out->SetHDC(screen.hDC());
  screen.DCPic(kOut, out);
}

void ShapeIfClipping(SkinForm& screen) {
  if (app().shell.enableclipping) ShapeWindowFromPicture(screen);
}

// ---- fastmode -1 ----

// True when every pixel covers what is under it.
bool Opaque(const platform::Surface& pixels) {
  uint32_t all = 0xFFFFFFFFu;
  const uint32_t* p = pixels.Data();
  const std::size_t n = static_cast<std::size_t>(pixels.Width()) * static_cast<std::size_t>(pixels.Height());
  for (std::size_t k = 0; k < n; ++k) all &= p[k];
  return (all >> 24) == 0xFFu;
}

// The PNG base at its own size pw x ph over the background, as a new bitmap
// reporting pw x ph.
std::shared_ptr<MemoryBitmap> ComposePngBase(SkinLayerLoad& load) {
  auto base = std::make_shared<MemoryBitmap>();
  MemoryBitmap png;  // scratch, released on return
  int32_t pw = -1, ph = -1;
  if (!LoadInto(load, png, load.Name(kBaseName), pw, ph)) return base;
  const SkinBackground background = ChooseSkinBackground();
  // An opaque base hides a background fill whole: the decoded picture is
  // the layer, with no second full-size picture to fill and draw into.
  if (background.File.empty() && png.IMG && Opaque(png.IMG->Pixels())) {
    base->IMG = std::move(png.IMG);
    base->HasPicture = true;
    base->SetWidth(pw);
    base->SetHeight(ph);
    GdiWrapperOrStandIn().BindToImage(base->HDC());
    app().draw.GdiWrapperHandle = base->HDC();
    return base;
  }
  bool filled = false;
  if (!background.File.empty()) {
    int32_t w = pw, h = ph;
    const PictureError error = base->FromFile(background.File, w, h);
    load.notes.Note(error);  // an unreadable background falls back to the fill
    filled = error == PictureError::None;
  }
  if (!filled) {
    if (!base->CreateAtSize(pw, ph)) {
      load.notes.Note(PictureError::OutOfMemory);
      return base;
    }
    int32_t w = -1, h = -1;
    base->Fill(background.Fill, 0, 0, w, h);
  }
  base->SetWidth(pw);
  base->SetHeight(ph);
  GdiWrapperOrStandIn().BindToImage(base->HDC());
  app().draw.GdiWrapperHandle = base->HDC();
  DrawBitmap(base->HDC(), 0, 0, pw, ph, png, kBlitCopy);
  return base;
}

std::shared_ptr<MemoryBitmap> LoadAlphaPicture(SkinLayerLoad& load, const std::string& name, int32_t w, int32_t h) {
  auto bitmap = std::make_shared<MemoryBitmap>();
  LoadInto(load, *bitmap, name, w, h);
  return bitmap;
}

// A button look at the base's shown size; its PNG flag follows its name.
void LoadAlphaLook(SkinLayerLoad& load, int layer, const std::string& name, int32_t w, int32_t h) {
  load.screen.DCPic(layer, LoadAlphaPicture(load, name, w, h));
  load.screen.PNG(layer, NamesPng(name));
}

// ---- plain modes ----

std::shared_ptr<MemoryBitmap> LoadPlainBitmap(SkinLayerLoad& load, const std::string& name) {
  LogPlainPng(name);
  auto bitmap = std::make_shared<MemoryBitmap>();
  int32_t w = -1, h = -1;
  LoadInto(load, *bitmap, name, w, h);
  return bitmap;
}

// Gives picture box `box` the picture of name; a box whose picture cannot be
// read is left empty.
void GiveBoxPicture(SkinLayerLoad& load, int box, const std::string& name) {
  LogPlainPng(name);
  platform::PictureBox& target = load.screen.LoadPic(box);
  const auto path = SkinPicturePath(load.skinFolder, name);
  platform::PictureLoad picture =
      path ? platform::LoadPicture(*path, platform::PictureMode::KeyColour) : platform::PictureLoad{};
  if (!path) picture.error = PictureError::FileNotFound;
  load.notes.Note(picture.error);
  target.SetPicture(picture.Ok() ? std::move(picture.picture) : platform::Surface{});
}

}  // namespace

const std::string& SkinLayerLoad::Name(size_t n) const { return NameAt(names, n); }

bool SkinLayerLoad::BaseIsRestLook() const { return RestLookIsBase(names); }

bool SkinLayerLoad::SkipsButtonLooks() const { return WaitScreenSkipsLooks(skinFile, names); }

std::vector<std::string> AlphaLayerFiles(const std::string& skinFolder, const std::string& skinFile,
                                         const std::vector<std::string>& names) {
  std::vector<size_t> layers{kBaseName};
  if (!WaitScreenSkipsLooks(skinFile, names)) {
    if (!RestLookIsBase(names)) layers.push_back(kOffName);
    layers.push_back(kDownName);
    layers.push_back(kOnName);
  }
  std::vector<std::string> files;
  for (size_t n : layers)
    if (auto path = SkinPicturePath(skinFolder, NameAt(names, n))) files.push_back(MemoryBitmap::PicturePath(*path));
  return files;
}

void LoadAlphaLayers(SkinLayerLoad& load) {
  SkinForm& screen = load.screen;
  // Decoding is most of a first visit: the layers decode side by side while
  // the steps below take them in their order, errors and notes unchanged.
  const platform::PicturePrefetch prefetch(AlphaLayerFiles(load.skinFolder, load.skinFile, load.names),
                                          platform::PictureMode::Alpha);
  auto base = std::make_shared<MemoryBitmap>();
  load.notes.Run([&] {
    const std::string& name = load.Name(kBaseName);
    base = NamesPng(name) ? ComposePngBase(load) : LoadAlphaPicture(load, name, -1, -1);
    screen.DCPic(kEmpty, base);
  });
  // The base's pixels at the shown size; it keeps reporting its own size.
  // Without a base the looks keep their own size.
  int32_t w = -1, h = -1;
  load.notes.Run([&] {
    if (!base->IMG) return;
    const int32_t shownW = ShownSize(base->Width(), screen.W, screen.OW);
    const int32_t shownH = ShownSize(base->Height(), screen.H, screen.OH);
    if (shownW <= 0 || shownH <= 0) throw std::invalid_argument("Invalid procedure call or argument");
    base->ResizeIMG(shownW, shownH);
    if (base->IMG->Width() != shownW || base->IMG->Height() != shownH) load.notes.Note(PictureError::OutOfMemory);
    w = shownW;
    h = shownH;
  });
  if (!load.SkipsButtonLooks()) {
    load.notes.Run([&] {
      if (load.BaseIsRestLook()) {
        screen.DCPic(kOff, base);
        screen.PNG(kOff, false);
      } else {
        LoadAlphaLook(load, kOff, load.Name(kOffName), w, h);
      }
    });
    load.notes.Run([&] { LoadAlphaLook(load, kDown, load.Name(kDownName), w, h); });
    load.notes.Run([&] { LoadAlphaLook(load, kOn, load.Name(kOnName), w, h); });
  }
  // The window is shaped once the base is on it, after the layers are drawn.
  load.notes.Run([&] { MakeOutLayer(screen); });
}

void LoadBitmapLayers(SkinLayerLoad& load) {
  SkinForm& screen = load.screen;
  const bool looks = !load.SkipsButtonLooks();
  std::shared_ptr<MemoryBitmap> off;
  if (looks) {
    load.notes.Run([&] {
      off = LoadPlainBitmap(load, load.Name(kOffName));
      screen.DCPic(kOff, off);
    });
    load.notes.Run([&] { screen.DCPic(kDown, LoadPlainBitmap(load, load.Name(kDownName))); });
    load.notes.Run([&] { screen.DCPic(kOn, LoadPlainBitmap(load, load.Name(kOnName))); });
  }
  load.notes.Run([&] {
    screen.DCPic(kEmpty, off && load.BaseIsRestLook() ? off : LoadPlainBitmap(load, load.Name(kBaseName)));
    ShapeIfClipping(screen);
  });
  load.notes.Run([&] { MakeOutLayer(screen); });
}

void LoadBoxLayers(SkinLayerLoad& load) {
  SkinForm& screen = load.screen;
  for (int box = kOff; box <= kEmpty; ++box) load.notes.Run([&] { screen.LoadPic(box); });
  const bool looks = !load.SkipsButtonLooks();
  if (looks) {
    load.notes.Run([&] { GiveBoxPicture(load, kOff, load.Name(kOffName)); });
    load.notes.Run([&] { GiveBoxPicture(load, kDown, load.Name(kDownName)); });
    load.notes.Run([&] { GiveBoxPicture(load, kOn, load.Name(kOnName)); });
  }
  load.notes.Run([&] {
    if (looks && load.BaseIsRestLook()) {
      screen.LoadPic(kEmpty).SetPicture(screen.LoadPic(kOff).Picture());
    } else {
      GiveBoxPicture(load, kEmpty, load.Name(kBaseName));
    }
    ShapeIfClipping(screen);
  });
}

}  // namespace dw
