// The list's own surface: the copy of the screen under it taken once, the
// measuring and drawing font, the row labels and icons painted over the
// copy, and the places where the fast display mode and the media library
// plug in.
#include <algorithm>
#include <exception>

#include "draw/OutOfVideoResources.h"
#include "platform/pixels/Blit.h"
#include "platform/forms/Desktop.h"
#include "platform/pixels/DeviceContext.h"
#include "platform/text/FontCache.h"
#include "platform/forms/Form.h"
#include "platform/pixels/PixelLoops.h"
#include "platform/pictures/Picture.h"
#include "platform/Runtime.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/Paths.h"
#include "shell/Text.h"
#include "touchlist/DiskNames.h"
#include "touchlist/ItemText.h"
#include "touchlist/TouchList.h"
#include "values/CoverPicture.h"

namespace dw {

namespace {

constexpr int kIconW = 28, kIconH = 24;
constexpr uint32_t kFolderYellow = 0xFFE0B040, kFolderEdge = 0xFF9A7420;
constexpr uint32_t kMediaBlue = 0xFF3C78D8, kMediaWhite = 0xFFFFFFFF;

// The pictures a row icon shows when the skin folder brings none: a folder
// with its tab, and a page with a note on it.
platform::Surface BuiltInFolderPicture() {
  platform::Surface s(kIconW, kIconH, 0xFFFF00FF);
  platform::FillRect(s, platform::Rect{2, 3, 10, 4}, kFolderEdge);
  platform::FillRect(s, platform::Rect{1, 6, 26, 16}, kFolderYellow);
  platform::FrameRect(s, platform::Rect{1, 6, 26, 16}, 1, kFolderEdge);
  return s;
}

platform::Surface BuiltInMediaPicture() {
  platform::Surface s(kIconW, kIconH, 0xFFFF00FF);
  platform::FillRect(s, platform::Rect{5, 1, 18, 22}, kMediaBlue);
  platform::FillRect(s, platform::Rect{15, 5, 2, 11}, kMediaWhite);
  platform::FillRect(s, platform::Rect{10, 13, 6, 5}, kMediaWhite);
  return s;
}

// A picture file as a plain picture; nullopt when it cannot be read.
std::optional<platform::Surface> PictureFrom(const std::string& path) {
  auto found = paths::Resolve(path);
  if (!found) return std::nullopt;
  platform::PictureLoad load = platform::LoadPicture(*found, platform::PictureMode::KeyColour);
  if (!load.Ok()) return std::nullopt;
  return std::move(load.picture);
}

// The skin folder's picture of that name, the ".gif" before the ".ico".
std::string SkinIconPath(const std::string& base, const std::string& current) {
  const std::string& skin = app().shell.skinpath;
  std::string chosen = current;
  for (const char* ext : {".ico", ".gif"}) {
    auto found = paths::Resolve(paths::Join(skin, base + ext));
    if (found && paths::FileExists(*found)) chosen = *found;
  }
  return chosen;
}

// The composed picture of the screen the list sits on; nullptr when it has
// none (no video memory was left for it).
const platform::Surface* HostPicture(const TouchList& list) {
  if (!list.Host) return &list.Owner().Picture();
  const SkinForm* host = list.Host.Get();
  if (!host) return nullptr;
  try {
    const LayerRef layer = host->DCPic(4);
    return layer.Empty() ? nullptr : platform::DeviceContext::SurfaceOf(layer.HDC());
  } catch (const std::exception&) {
    return nullptr;
  }
}

void PaintRowLabel(platform::Surface& target, const platform::Label& label, const platform::Font* font) {
  if (!label.Visible()) return;
  if (!label.TransparentBack()) platform::FillRect(target, label.Bounds(), platform::ArgbFromColour(label.BackColour()));
  if (font)
    platform::DrawText(target, *font, label.Caption(), label.Bounds(), platform::ArgbFromColour(label.ForeColour()),
                       label.Align(), false);
}

}  // namespace

bool TouchList::PrepareDrawing(int32_t x, int32_t y) {
  constexpr std::string_view kBold = ":b";
  if (Fname.size() >= kBold.size() && text::IEquals(std::string_view(Fname).substr(Fname.size() - kBold.size()), kBold)) {
    listFont_.bold = true;
    Fname.resize(Fname.size() - kBold.size());
  }
  listFont_.name = Fname;
  if (auto size = num::StrictNumber(FSize, app().shell.DecimalComma)) listFont_.size = static_cast<float>(*size);
  listFont_.charset = Charset;

  hFont = platform::FontCache::Get(listFont_);
  if (!hFont) return false;
  const platform::Surface* host = HostPicture(*this);
  if (!host || host->Width() <= 0 || host->Height() <= 0) return false;
  try {
    Background = platform::Surface(Bounds().w, Bounds().h);
  } catch (const std::exception&) {
    return false;
  }
  platform::Copy(Background, 0, 0, *host, platform::Rect{x, y, Bounds().w, Bounds().h});
  Fast.FrameStale = true;
  Fast.MergePending = true;
  Fast.UnderChanged = true;
  return true;
}

void TouchList::OutOfVideoResources() { ShowOutOfVideoResources(); }

std::optional<platform::ConstSurfaceView> TouchList::CoveringPixels() const {
  const platform::Rect r = Bounds();
  if (r.w <= 0 || r.h <= 0 || !FastMode()) return std::nullopt;
  const platform::ConstSurfaceView frame = ShownFrame();
  if (frame.Width() != r.w || frame.Height() != r.h) return std::nullopt;
  return frame;
}

void TouchList::Paint(platform::Surface& target) const {
  const platform::Rect r = Bounds();
  if (r.w <= 0 || r.h <= 0) return;
  // The fast mode has composed its frame already.
  if (const auto frame = CoveringPixels()) {
    platform::Copy(target, r.x, r.y, *frame, frame->Bounds());
    return;
  }
  platform::Surface surface(r.w, r.h);
  // Before the copy is taken the form's own picture shows through.
  if (Background.Width() == r.w && Background.Height() == r.h)
    platform::Copy(surface, 0, 0, Background, platform::Rect{0, 0, r.w, r.h});
  else
    platform::Copy(surface, 0, 0, target, r);
  for (const RowIcon& icon : RowIcons) icon.Paint(surface);
  for (const auto& label : RowLabels) PaintRowLabel(surface, *label, hFont.get());
  platform::Copy(target, r.x, r.y, surface, platform::Rect{0, 0, r.w, r.h});
}

void TouchList::LoadIconPictures() {
  folderIco_ = SkinIconPath("Folder", folderIco_);
  mediaIco_ = SkinIconPath("Media", mediaIco_);
  FolderPicture = BuiltInFolderPicture();
  MediaPicture = BuiltInMediaPicture();
  if (!folderIco_.empty())
    if (auto p = PictureFrom(folderIco_)) FolderPicture = std::move(*p);
  if (!mediaIco_.empty())
    if (auto p = PictureFrom(mediaIco_)) MediaPicture = std::move(*p);
}

void TouchList::SetRowIcon(int32_t row, int32_t item) {
  RowIcon& icon = RowIcons[static_cast<size_t>(row)];
  const std::string type = GetType(item);
  if (IsFolderType(type)) {
    const SkinForm* host = Host.Get();
    if (DisplayMode != 0 && host) {
      // A folder row keeps its name on disk as its value (the text it shows
      // is re-cased); other rows are matched to the disk by what they show.
      const std::string& row = items_[static_cast<size_t>(item)];
      const std::string shown = type == "DIR" ? std::string(SplitItem(row).value) : row.substr(type.size());
      const std::string folder = FindOnDisk(path_, shown).value_or(path_ + shown);
      if (auto name = FirstCoverFile(folder, host->CoverImage)) {
        const std::string cover = folder + "/" + *name;
        if (auto picture = PictureFrom(cover)) {
          icon.Tag = cover;
          icon.Picture = std::move(*picture);
          icon.Visible = true;
          return;
        }
      }
    }
    if (icon.Tag != type) {
      icon.Picture = FolderPicture;
      icon.Tag = type;
    }
  } else if (icon.Tag != type) {
    icon.Picture = MediaPicture;
    icon.Tag = type;
  }
  icon.Visible = true;
}

void TouchList::SetRowCaption(int32_t row, const std::string& caption) {
  if (row >= 0 && static_cast<size_t>(row) < RowLabels.size()) RowLabels[static_cast<size_t>(row)]->SetCaption(caption);
}

void TouchList::ClearRowIcons() {
  for (RowIcon& icon : RowIcons) {
    icon.Visible = false;
    icon.Tag.clear();
  }
  Changed();
}

void TouchList::UnhighlightRow() {
  if (View.SelRow < 0 || static_cast<size_t>(View.SelRow) >= RowLabels.size()) return;
  platform::Label& label = *RowLabels[static_cast<size_t>(View.SelRow)];
  label.SetTransparentBack(true);
  label.SetForeColour(static_cast<uint32_t>(RowColour(View.SelRow)));
}

int32_t TouchList::TextWidth(std::string_view text) {
  if (!hFont) return 0;
  return hFont->Measure(text).width + 2;
}

}  // namespace dw
