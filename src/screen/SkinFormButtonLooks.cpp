// How a button looks while touched: its rectangle on the screen, the layer
// copied over it (normal, pressed, lit), a slider's parts on top of its
// touch area, and bringing just that rectangle onto the window.
#include <cmath>

#include "draw/MemoryBitmap.h"
#include "screen/SkinFormParts.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/Text.h"
#include "skin/ScaledBlits.h"

namespace dw {

namespace {

// Layer 3 is the base that goes under PNG layers and sliders; layer 4 is the target of all
// painting here.
constexpr int kEmptyLayer = 3;
constexpr int kOutLayer = 4;

// A whole-pixel value, halves to even; none when it does not fit.
std::optional<int32_t> Pixel(double v) { return num::ToInt32(v); }

}  // namespace

// Maps a design rectangle to shown edges, or gives none when either design size is 0, which would
// be a division by zero. The right edge is scaled from x + w, not from a scaled width, so items
// that share a design edge share the shown one. With OW 800 and W 1200, x 10 and w 50 give edges
// 15 and 90.
std::optional<SkinForm::Parts::Edges> SkinForm::Parts::ScaledEdges(int32_t x, int32_t y, int32_t w, int32_t h) const {
  if (owner.OW == 0 || owner.OH == 0) return std::nullopt;
  // Whole products, floating quotients kept at single precision.
  auto sx = [&](int64_t v) { return static_cast<float>(static_cast<double>(v * owner.W) / owner.OW); };
  auto sy = [&](int64_t v) { return static_cast<float>(static_cast<double>(v * owner.H) / owner.OH); };
  return Edges{sx(x), sy(y), sx(static_cast<int64_t>(x) + w), sy(static_cast<int64_t>(y) + h)};
}

// All four edges count as inside, so a point on the border between two touching items is held by
// both.
bool SkinForm::Parts::Holds(int32_t x, int32_t y, int32_t w, int32_t h, float X, float Y) const {
  const auto e = ScaledEdges(x, y, w, h);
  return e && e->left <= X && X <= e->right && e->top <= Y && Y <= e->bottom;
}

bool SkinForm::Parts::InButton(int i, float X, float Y) const {
  if (i < 1 || static_cast<size_t>(i) >= Buttons.size()) return false;
  const ButtonItem& b = Buttons[static_cast<size_t>(i)];
  return Holds(b.Left, b.Top, b.Width, b.Height, X, Y);
}

// Each edge is rounded on its own, halves to even (2.5 becomes 2, 3.5 becomes 4). The result holds
// right and bottom edges, not a width and height.
std::optional<WorkRectangle> SkinForm::Parts::ButtonPixels(int i) const {
  if (i < 1 || static_cast<size_t>(i) >= Buttons.size()) return std::nullopt;
  const ButtonItem& b = Buttons[static_cast<size_t>(i)];
  const auto e = ScaledEdges(b.Left, b.Top, b.Width, b.Height);
  if (!e) return std::nullopt;
  const auto l = Pixel(e->left), t = Pixel(e->top), r = Pixel(e->right), bt = Pixel(e->bottom);
  if (!l || !t || !r || !bt) return std::nullopt;
  return WorkRectangle{*l, *t, *r, *bt};
}

bool SkinForm::Parts::IsSliderButton(int i) const {
  if (i < 1 || static_cast<size_t>(i) >= Buttons.size()) return false;
  const std::string& command = Buttons[static_cast<size_t>(i)].Command;
  // The command is stored in double quotes, so the comparison starts at character 1; seven
  // characters are the quote plus the six letters.
  return command.size() >= 7 && text::ToUpper(command.substr(1, 6)) == "SLIDER";
}

// Changes layer 4 only; RedrawButton must follow for the window to show it.
void SkinForm::Parts::PaintButtonLayer(int i, int L) {
  if (i < 1 || static_cast<size_t>(i) >= Buttons.size() || owner.OW == 0 || owner.OH == 0) return;
  const ButtonItem b = Buttons[static_cast<size_t>(i)];
  const auto sx = static_cast<float>(static_cast<double>(owner.W) / owner.OW);
  const auto sy = static_cast<float>(static_cast<double>(owner.H) / owner.OH);
  const platform::Hdc out = owner.DCPic(kOutLayer).HDC();
  // A PNG layer is transparent where the button has no look: the base
  // goes under it first.
  if (owner.IsPNG(L))
    DrawImagePart(out, b.Left, b.Top, b.Width, b.Height, owner.DCPic(kEmptyLayer).HDC(), sx, sy, kBlitCopy);
  DrawImagePart(out, b.Left, b.Top, b.Width, b.Height, owner.DCPic(L).HDC(), sx, sy, kBlitCopy);
}

// Draws the track picture first and the thumb over it, at the slider's LastValue. A slider marked
// NoMixer gets its disabled look instead.
void SkinForm::Parts::PaintSliderParts(int n) {
  if (n < 1 || static_cast<size_t>(n) >= Sliders.size() || owner.OW == 0 || owner.OH == 0) return;
  const SliderItem s = Sliders[static_cast<size_t>(n)];
  if (s.NoMixer) {
    DrawSliderDisabled(n);
    return;
  }
  const SliderTrack track = Track(n);
  const platform::Hdc out = owner.DCPic(kOutLayer).HDC();
  const MemoryBitmap* style =
      static_cast<size_t>(n) < SliderStylePics.size() ? SliderStylePics[static_cast<size_t>(n)].get() : nullptr;
  if (!s.Style.empty() && style) {
    if (const auto r = track.Pixels())
      DrawBitmap(out, r->Left, r->Top, r->Right - r->Left, r->Bottom - r->Top, *style, kBlitKeyColour);
  }
  const MemoryBitmap* thumb = owner.SliderThumbPic(n);
  if (!thumb || !thumb->HasPicture) return;
  const auto place = track.ThumbPlace(s.LastValue);
  const auto breadth = track.Breadth();
  if (!place || !breadth) return;
  // ThumbPlace runs along the track: it is the top of a vertical thumb and the left of a
  // horizontal one, so ThumbSize and breadth change places too.
  if (s.Vertical) DrawBitmap(out, thumb->Left, *place, *breadth, s.ThumbSize, *thumb, kBlitKeyColour);
  else DrawBitmap(out, *place, thumb->Top, s.ThumbSize, *breadth, *thumb, kBlitKeyColour);
}

// A slider's touch area shows the base with the slider drawn on it; any
// other button its normal layer.
void SkinForm::Parts::PaintNormalLook(int i) {
  if (!IsSliderButton(i)) {
    PaintButtonLayer(i, 0);
    return;
  }
  const ButtonItem& b = Buttons[static_cast<size_t>(i)];
  if (owner.OW == 0 || owner.OH == 0) return;
  // The base wipes the thumb drawn earlier; without it a moved thumb would leave its old picture
  // behind.
  DrawImagePart(owner.DCPic(kOutLayer).HDC(), b.Left, b.Top, b.Width, b.Height, owner.DCPic(kEmptyLayer).HDC(),
                static_cast<float>(static_cast<double>(owner.W) / owner.OW),
                static_cast<float>(static_cast<double>(owner.H) / owner.OH), kBlitCopy);
  // SecondText begins with the slider's number; one too large for 16 bits becomes 0, which
  // PaintSliderParts ignores.
  PaintSliderParts(num::ToInt16(num::LeadingNumber(b.SecondText)).value_or(0));
}

void SkinForm::Parts::PaintHighlightLook(int i) {
  // The lit layer covers the whole touch area, so a slider's parts have to be drawn again after
  // it.
  PaintButtonLayer(i, 2);
  if (IsSliderButton(i))
    PaintSliderParts(num::ToInt16(num::LeadingNumber(Buttons[static_cast<size_t>(i)].SecondText)).value_or(0));
}

void SkinForm::Parts::RedrawButton(int i, bool SetWorkRect) {
  const auto r = ButtonPixels(i);
  // Without a rectangle, WorkRect keeps its earlier value and nothing is redrawn.
  if (!r) return;
  if (SetWorkRect) app().screen.WorkRect = *r;
  owner.Redraw(r->Left, r->Top, r->Right - r->Left, r->Bottom - r->Top);
}

}  // namespace dw
