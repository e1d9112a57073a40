// The fast display mode's drawing: the rows are painted once onto a list
// surface twice as tall as the list, scrolling shifts that surface onto
// itself, and every frame that shows something new puts the visible window
// of it on screen: straight from the list surface when the rows are opaque,
// through the list's frame over the screen's picture when they are
// transparent, and sliding between the old and the new list after a refill.
#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>

#include "platform/pixels/Blit.h"
#include "platform/pixels/Blend.h"
#include "platform/forms/Form.h"
#include "platform/pictures/Picture.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/Paths.h"
#include "shell/Text.h"
#include "touchlist/ItemText.h"
#include "touchlist/TouchList.h"

namespace dw {

namespace {

// The colour that lets the screen show through the rows.
constexpr uint32_t kKey = platform::kKeyRgb;
constexpr uint32_t kOpaque = 0xFF000000u;
// Icons are cut out along their black.
constexpr uint32_t kIconKey = 0x000000;
// A slide moves this many pixels a frame.
constexpr int kSlideStep = 50;

// Why the fast mode could not start: the error's number and description
// for the log line.
struct InitDXError : std::runtime_error {
  InitDXError(int n, const std::string& description) : std::runtime_error(description), number(n) {}
  int number;
};

InitDXError InvalidArgument() { return InitDXError(5, "Invalid procedure call or argument"); }

int PictureErrorNumber(platform::PictureError e) {
  switch (e) {
    case platform::PictureError::FileNotFound: return 53;
    case platform::PictureError::OutOfMemory: return 7;
    case platform::PictureError::InvalidArgument: return 5;
    default: return 481;
  }
}

// A surface of that size; sizes of 0 cannot hold a row.
platform::Surface NewSurface(int w, int h, uint32_t fill = kOpaque) {
  if (w <= 0 || h <= 0) throw InvalidArgument();
  return platform::Surface(w, h, fill);
}

platform::Surface LoadFile(const std::string& path) {
  platform::PictureLoad load = platform::LoadPicture(path, platform::PictureMode::KeyColour);
  if (!load.Ok()) throw InitDXError(PictureErrorNumber(load.error), platform::PictureErrorText(load.error));
  return std::move(load.picture);
}

// A picture file scaled to w x h.
platform::Surface LoadScaled(const std::string& path, int w, int h) {
  const platform::Surface file = LoadFile(path);
  platform::Surface s = NewSurface(w, h);
  platform::Stretch(s, s.Bounds(), file, file.Bounds(), platform::StretchMode::Nearest);
  return s;
}

// An icon file at its own size, cut out along black. Parts the file itself
// marks transparent come out in the key colour; they are cut out too.
platform::Surface LoadIcon(const std::string& path) {
  platform::Surface icon = LoadFile(path);
  for (int y = 0; y < icon.Height(); ++y) {
    uint32_t* row = icon.Row(y);
    for (int x = 0; x < icon.Width(); ++x)
      if (platform::RgbOf(row[x]) == kKey) row[x] = kOpaque | kIconKey;
  }
  return icon;
}

// A file of the skin folder (never outside it); nullopt when it is missing.
std::optional<std::string> SkinFile(const std::string& name) {
  if (name.empty()) return std::nullopt;
  auto found = paths::Resolve(paths::ToSlashes(name), app().shell.skinpath, true);
  if (!found || !paths::FileExists(*found)) return std::nullopt;
  return found;
}

std::optional<std::string> ExistingFile(const std::string& path) {
  if (path.empty()) return std::nullopt;
  auto found = paths::Resolve(paths::ToSlashes(path));
  if (!found || !paths::FileExists(*found)) return std::nullopt;
  return found;
}

bool IsTransparentRowPicture(const std::string& name) { return text::IEquals(name, "TRANSPARENT.BMP"); }

// The icon stretched with its colour key to w x h at (x, y), from the
// icon's top-left corner with the size of `size` (both icons are drawn at
// the media icon's size), cut to the icon.
void DrawIcon(platform::Surface& dst, int x, int y, int w, int h, const platform::Surface& icon,
              const platform::Surface& size) {
  if (w <= 0 || h <= 0 || icon.Empty()) return;
  const platform::Rect src = platform::Rect{0, 0, size.Width(), size.Height()}.Intersect(icon.Bounds());
  if (src.Empty()) return;
  platform::ColourKeyBlit(dst, platform::Rect{x, y, w, h}, icon, src, kIconKey, platform::StretchMode::Nearest);
}

int Round(double v) {
  const double r = std::nearbyint(v);
  return r > 1e9 ? 1000000000 : r < -1e9 ? -1000000000 : static_cast<int>(r);
}

}  // namespace

int32_t TouchList::SwapRGB(int32_t colour) {
  const uint32_t c = static_cast<uint32_t>(colour);
  return static_cast<int32_t>(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
}

bool TouchList::Init() {
  try {
    BuildFastSurfaces();
  } catch (const InitDXError& e) {
    WriteDebugLog("Error on InitDX: " + std::to_string(e.number) + " " + e.what());
    return false;
  } catch (const platform::OutOfDrawingMemory&) {
    WriteDebugLog("Error on InitDX: 7 Out of memory");
    return false;
  } catch (const std::exception& e) {
    WriteDebugLog("Error on InitDX: 5 " + std::string(e.what()));
    return false;
  }
  DrawList(0);
  QueueEvent("SCRL");
  if (!unloaded_) TimerUpdate.SetEnabled(true);
  return true;
}

void TouchList::BuildFastSurfaces() {
  if (!hFont) throw InvalidArgument();
  platform::FontOptions plain;
  plain.antialias = false;
  Fast.TextFont = platform::Font::Open(listFont_, plain);
  if (!Fast.TextFont) throw InvalidArgument();
  Fast.TextHeightPx = static_cast<int16_t>(std::clamp(hFont->Measure("0'g").height, 0, 32767));
  Fast.ListSurface = {};
  Fast.Frame = {};
  Fast.FrameInList = false;
  Fast.FrameMerges = false;
  // New surfaces go to the display whole.
  Fast.RowsChanged.AddAll();
  Fast.UnderChanged = true;

  const int w = Bounds().w, h = Bounds().h;
  Fast.ListSurface = NewSurface(w, 2 * h);
  Fast.SlideSurface = NewSurface(2 * w, h);
  Fast.Frame = NewSurface(w, h);

  Fast.UseRowPics = false;
  if (!UnSelBMP.empty() && !SelBMP.empty()) Fast.UseRowPics = SkinFile(SelBMP) && SkinFile(UnSelBMP);
  if (Fast.UseRowPics) {
    if (IconHeight == 0) IconHeight = Fast.TextHeightPx;
    if (IconWidth == 0) IconWidth = Fast.TextHeightPx;
  }

  View.Target = -1;
  const int64_t rowHeight = Fast.UseRowPics ? int64_t{IconHeight} + 4 : int64_t{Fast.TextHeightPx} + 4;
  if (rowHeight < 1 || rowHeight > 32767) throw InvalidArgument();
  View.RowHeight = static_cast<int16_t>(rowHeight);
  const int64_t lastRow = h / rowHeight + 1;
  if (lastRow > 32767) throw InvalidArgument();
  View.LastRow = static_cast<int16_t>(lastRow);
  Fast.TextTop = static_cast<int16_t>((rowHeight - Fast.TextHeightPx) / 2);
  Fast.Overhang = static_cast<double>(rowHeight * lastRow - 1 - h);

  if (Fast.UseRowPics) {
    LoadRowPictures(w);
    return;
  }
  if (!View.LaidOut) {
    // The skin gives colours red first; the surfaces take pixel values.
    BackRGB = SwapRGB(BackRGB);
    LineColor = SwapRGB(LineColor);
    if (EndBMP.size() >= 4 && text::IEquals(std::string_view(EndBMP).substr(EndBMP.size() - 4), ".bmp")) EndBMP.clear();
    View.HasEndRow = !EndBMP.empty();
  }
  if (BackRGB == static_cast<int32_t>(kKey)) Transparency = true;
  ShowIcons = ShowIcons && FastIconsAvailable();
  if (ShowIcons) LoadPlainIcons();
}

bool TouchList::FastIconsAvailable() const { return ExistingFile(folderIco_) && ExistingFile(mediaIco_); }

void TouchList::LoadRowPictures(int w) {
  const int rh = View.RowHeight;
  const bool transparentRows = IsTransparentRowPicture(UnSelBMP);
  auto selected = [&] { return LoadScaled(*SkinFile(SelBMP), w, rh); };
  auto other = [&] { return transparentRows ? NewSurface(w, rh, kOpaque | kKey) : LoadScaled(*SkinFile(UnSelBMP), w, rh); };
  Fast.RowPics[1] = selected();
  if (transparentRows) Transparency = true;
  Fast.RowPics[2] = other();
  BackRGB = static_cast<int32_t>(platform::RgbOf(Fast.RowPics[2].Pixel(0, rh - 1)));
  ShowIcons = ShowIcons && FastIconsAvailable();
  if (ShowIcons) {
    Fast.RowPics[3] = selected();
    Fast.RowPics[4] = other();
    const platform::Surface media = LoadIcon(*ExistingFile(mediaIco_));
    const platform::Surface folder = LoadIcon(*ExistingFile(folderIco_));
    const int y = (rh - IconHeight) / 2;
    for (int i : {1, 2}) DrawIcon(Fast.RowPics[static_cast<size_t>(i)], 1, y, IconWidth, IconHeight, media, media);
    for (int i : {3, 4}) DrawIcon(Fast.RowPics[static_cast<size_t>(i)], 1, y, IconWidth, IconHeight, folder, folder);
  }
  View.HasEndRow = false;
  if (auto end = SkinFile(EndBMP)) {
    Fast.RowPics[0] = LoadScaled(*end, w, rh);
    View.HasEndRow = true;
  }
}

void TouchList::LoadPlainIcons() {
  Fast.RowPics[1] = LoadIcon(*ExistingFile(folderIco_));
  Fast.RowPics[2] = LoadIcon(*ExistingFile(mediaIco_));
}

void TouchList::RefreshWinRect() {
  const platform::Rect r = Bounds();
  Fast.WinRect = platform::Rect{Owner().Left() + r.x, Owner().Top() + r.y, r.w, r.h};
}

void TouchList::DrawList(int32_t firstItem) {
  if (Fast.ListSurface.Empty() || View.RowHeight < 1) return;
  ++Fast.ListsDrawn;
  const int32_t rh = View.RowHeight;
  const int64_t n = int64_t{Max()} + 1;
  const int64_t cycle = n + (View.HasEndRow ? 1 : 0);
  Fast.Velocity = 0;
  Fast.Offset = (View.LastRow + 1.0) * rh;
  Fast.FrameStale = true;
  Fast.RowsTop = 0;
  if (n <= View.LastRow) {
    Fast.ListSurface.Fill(kOpaque | static_cast<uint32_t>(BackRGB));
    ListRowsChanged(0, Fast.ListSurface.Height());
  } else if (UseLimit != 0 && firstItem > n - View.LastRow) {
    firstItem = static_cast<int32_t>(n - View.LastRow);
    Fast.Offset += Fast.Overhang;
  }
  // A first item outside the cycle would leave TopItem naming no row.
  firstItem = static_cast<int32_t>(std::clamp<int64_t>(firstItem, 0, std::max<int64_t>(cycle - 1, 0)));
  View.BottomItem = firstItem - 1;
  View.TopItem = firstItem;
  while (Round(Fast.Offset) >= rh) {
    ++View.BottomItem;
    const bool pastEnd = View.BottomItem >= View.LastRow && View.BottomItem > n - 1;
    if (pastEnd && View.BottomItem > n - 1 + (View.HasEndRow ? 1 : 0)) View.BottomItem = 0;
    ShiftListSurface(true, true);
    const bool endRow = View.BottomItem >= View.LastRow && View.BottomItem > n - 1;
    if (endRow) DrawLine(View.LastRow, false, {}, true);
    else if (const std::string* item = ItemAt(View.BottomItem)) DrawLine(View.LastRow, View.BottomItem == value_, *item);
    Fast.Offset -= rh;
  }
  if (!Owner().Visible()) return;
  RefreshWinRect();
  try {
    Present();
  } catch (const std::exception&) {
    // The next frame rebuilds what failed.
    ReInit = true;
  }
}

void TouchList::ShiftListSurface(bool up, bool copy) {
  const int rh = View.RowHeight;
  const int w = Fast.ListSurface.Width();
  Fast.FrameStale = true;
  // Rows 0 to LastRow are shown; the lowest place where they still fit.
  const int64_t span = (int64_t{View.LastRow} + 1) * rh;
  const int64_t lowest = Fast.ListSurface.Height() - span;
  int& top = Fast.RowsTop;
  if (copy || lowest < rh) {
    // The row below them moves up with them, so that a row left undrawn
    // keeps the background, never a copy of the row above it.
    top = 0;
    if (up) {
      platform::CopyWithin(Fast.ListSurface, platform::Rect{0, rh, w, static_cast<int>(span)}, 0, 0);
      ListRowsChanged(0, static_cast<int>(span));
    } else {
      platform::CopyWithin(Fast.ListSurface, platform::Rect{0, 0, w, View.LastRow * rh}, 0, rh);
      ListRowsChanged(rh, rh + View.LastRow * rh);
    }
    return;
  }
  // A scroll draws every row it brings in: moving where the rows lie is
  // enough until they reach an edge, and then they are copied to the other.
  if (up) {
    if (top + rh <= lowest) {
      top += rh;
      return;
    }
    platform::CopyWithin(Fast.ListSurface, platform::Rect{0, top + rh, w, View.LastRow * rh}, 0, 0);
    ListRowsChanged(0, View.LastRow * rh);
    top = 0;
  } else {
    if (top >= rh) {
      top -= rh;
      return;
    }
    const int bottom = static_cast<int>(lowest);
    platform::CopyWithin(Fast.ListSurface, platform::Rect{0, top, w, View.LastRow * rh}, 0, bottom + rh);
    ListRowsChanged(bottom + rh, bottom + rh + View.LastRow * rh);
    top = bottom;
  }
}

void TouchList::DrawLine(int32_t row, bool selected, std::string_view text, bool endRow) {
  platform::Surface& list = Fast.ListSurface;
  const int32_t rh = View.RowHeight;
  if (list.Empty() || rh < 1) return;
  ++Fast.RowsDrawn;
  Fast.FrameStale = true;
  const int64_t y0 = int64_t{Fast.RowsTop} + int64_t{row} * rh;
  if (y0 < 0 || y0 >= list.Height()) return;
  const int y = static_cast<int>(y0);
  ListRowsChanged(y, static_cast<int>(std::min<int64_t>(y0 + rh, list.Height())));
  const int w = list.Width();
  const bool folderLike = !endRow && IsFolderType(text.substr(0, 3));

  std::string_view shown;
  size_t index = 0;
  if (endRow) {
    if (!Fast.UseRowPics) shown = EndBMP;
  } else {
    index = (folderLike && ShowIcons ? 3 : 1) + (selected ? 0 : 1);
    const size_t lf = text.find('\n');
    shown = lf != std::string_view::npos ? text.substr(lf + 1) : text.substr(std::min<size_t>(3, text.size()));
  }
  const int32_t colour = selected ? SelRGB : folderLike ? DirRGB : FileRGB;
  const int tx = ShowIcons ? IconWidth + 5 : 2;
  const platform::Rect rowRect{0, y, w, rh};

  if (Fast.UseRowPics) {
    const platform::Surface& pic = Fast.RowPics[index];
    platform::Copy(list, 0, y, pic, pic.Bounds());
    if (endRow) return;
  } else {
    // Without row pictures the selected row has its own back colour too: a
    // selection told by the text colour alone can vanish into the back.
    const uint32_t back = static_cast<uint32_t>(selected && !endRow ? SwapRGB(SelBackRGB) : BackRGB);
    platform::FillRect(list, platform::Rect{0, y, w, rh - 1}, kOpaque | back);
    if (!endRow && ShowIcons) {
      const platform::Surface& icon = Fast.RowPics[folderLike ? 1 : 2];
      DrawIcon(list, 1, y + (rh - IconHeight) / 2, IconWidth, IconHeight, icon, Fast.RowPics[2]);
    }
  }
  if (const platform::Font* font = Transparency ? Fast.TextFont.get() : hFont.get())
    font->DrawLine(list, rowRect, tx, Fast.TextTop + y, shown, platform::ArgbFromColour(static_cast<uint32_t>(colour)));
  if (!Fast.UseRowPics)
    platform::FillRect(list, platform::Rect{0, y + rh - 1, w, 1}, kOpaque | static_cast<uint32_t>(LineColor));
}

void TouchList::Present() {
  const int w = Bounds().w, h = Bounds().h;
  platform::Surface& frame = Fast.Frame;
  platform::Surface& slide = Fast.SlideSurface;
  // A list resized since its surfaces were made starts afresh.
  if (frame.Width() != w || frame.Height() != h || slide.Width() != 2 * w || slide.Height() != h ||
      Fast.ListSurface.Width() != w || Fast.ListSurface.Height() != 2 * h)
    throw std::runtime_error("the list's size changed");
  const platform::Rect v{0, Fast.RowsTop + Round(Fast.Offset), w, h};
  const bool keyed = Transparency;
  const bool sliding = View.SlideDir != 0;
  // The visible rows onto the slide surface at x, over the screen's picture
  // when they are transparent.
  auto rowsOnto = [&](int x) {
    if (keyed) {
      platform::Copy(slide, x, 0, Background, platform::Rect{0, 0, w, h});
      platform::ColourKeyCopy(slide, x, 0, Fast.ListSurface, v, kKey);
    } else {
      platform::Copy(slide, x, 0, Fast.ListSurface, v);
    }
  };
  if (View.SlideDir > 0) {
    rowsOnto(w);
    platform::Copy(frame, 0, 0, slide, platform::Rect{View.SlidePos, 0, w, h});
    const int next = View.SlidePos + kSlideStep;
    View.SlidePos = static_cast<int16_t>(std::min(next, 32767));
    if (next >= w) View.SlideDir = 0;
  } else if (View.SlideDir < 0) {
    rowsOnto(0);
    platform::Copy(frame, 0, 0, slide, platform::Rect{View.SlidePos + w, 0, w, h});
    const int next = View.SlidePos - kSlideStep;
    View.SlidePos = static_cast<int16_t>(std::max(next, -32768));
    if (next <= -w) View.SlideDir = 0;
  }
  // Opaque rows in place need no copy: the list surface's window is shown.
  // Transparent ones are put over the screen's picture when the frame is
  // read; a display showing the list as its layer never reads it.
  Fast.FrameInList = !sliding && !keyed;
  Fast.FrameMerges = !sliding && keyed;
  Fast.MergePending = Fast.FrameMerges;
  ++Fast.FramesPresented;
  // A step of a slide is followed by the list itself, changed or not.
  Fast.FrameStale = sliding;
  Fast.ShownOffset = v.y;
  Owner().Refresh(Bounds());
}

void TouchList::PresentChanges() {
  const bool sameWindow = Fast.RowsTop + Round(Fast.Offset) == Fast.ShownOffset && View.SlideDir == 0;
  const bool sameSize = Fast.Frame.Width() == Bounds().w && Fast.Frame.Height() == Bounds().h;
  // A list at rest costs nothing: no copy, no damage, no composing.
  if (Fast.FrameStale || !sameWindow || !sameSize) Present();
}

void TouchList::ListRowsChanged(int top, int bottom) {
  Fast.FrameStale = true;
  Fast.MergePending = true;
  Fast.RowsChanged.Add(top, bottom);
}

void TouchList::MergeRows() const {
  Fast.MergePending = false;
  platform::Surface& frame = Fast.Frame;
  const int w = frame.Width(), h = frame.Height();
  const platform::ConstSurfaceView rows = Fast.ListSurface.View(platform::Rect{0, Fast.ShownOffset, w, h});
  if (!platform::ColourKeyOver(frame, rows, Background, kKey)) {
    // What there is of the picture, cut to the frame, then the rows.
    platform::Copy(frame, 0, 0, Background, platform::Rect{0, 0, w, h});
    platform::ColourKeyCopy(frame, 0, 0, rows, rows.Bounds(), kKey);
  }
}

platform::ConstSurfaceView TouchList::ShownFrame() const {
  if (!Fast.FrameInList) {
    if (Fast.FrameMerges && Fast.MergePending) MergeRows();
    return Fast.Frame;
  }
  const platform::Rect window{0, Fast.ShownOffset, Fast.Frame.Width(), Fast.Frame.Height()};
  // A window the surface does not hold whole (it was rebuilt smaller) shows nothing.
  if (window.Intersect(Fast.ListSurface.Bounds()) != window) return {};
  return Fast.ListSurface.View(window);
}

bool TouchList::TakeLayer(platform::DisplayLayer& layer) {
  if (!FastMode() || !Visible() || View.SlideDir != 0 || !(Fast.FrameInList || Fast.FrameMerges)) return false;
  const platform::Rect r = Bounds();
  const platform::Rect window{0, Fast.ShownOffset, r.w, r.h};
  if (r.Empty() || Fast.Frame.Width() != r.w || Fast.Frame.Height() != r.h ||
      !Fast.ListSurface.Bounds().Contains(window))
    return false;
  const bool keyed = Fast.FrameMerges;
  if (keyed && (Background.Width() != r.w || Background.Height() != r.h)) return false;
  layer.picture = Fast.ListSurface.View();
  layer.source = window;
  layer.keyRgb = keyed ? std::optional<uint32_t>(kKey) : std::nullopt;
  layer.under = keyed ? Background.View() : platform::ConstSurfaceView{};
  layer.underChanged = keyed && Fast.UnderChanged;
  Fast.RowsChanged.MoveTo(layer.changed);
  Fast.UnderChanged = false;
  return true;
}

void TouchList::TakeSlidePicture(bool in) {
  const platform::ConstSurfaceView shown = ShownFrame();
  const int w = Fast.Frame.Width();
  if (shown.Empty() || shown.Width() != w || Fast.SlideSurface.Width() != 2 * w) return;
  platform::Copy(Fast.SlideSurface, in ? 0 : w, 0, shown, shown.Bounds());
}

void TouchList::ShowFastPage(const std::string& page) {
  const std::string* item = ItemAt(value_);
  if (!item) return;
  const std::string text = GetType(value_) + "\n" + page;
  const int64_t wrapped = int64_t{Max()} + 1 < View.LastRow ? 0 : WrappedRows();
  if (0 < wrapped && wrapped <= View.LastRow && value_ <= wrapped)
    DrawLine(static_cast<int32_t>(View.LastRow + value_ - wrapped + 1), true, text);
  if (View.TopItem <= value_ && value_ <= int64_t{View.TopItem} + View.LastRow)
    DrawLine(value_ - View.TopItem, true, text);
}

}  // namespace dw
