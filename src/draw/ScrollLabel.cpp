#include "draw/ScrollLabel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <stdexcept>

#include "draw/OutOfVideoResources.h"
#include "draw/ScrollLines.h"
#include "draw/MemoryBitmap.h"
#include "platform/pixels/Blit.h"
#include "platform/forms/Desktop.h"
#include "platform/text/Font.h"
#include "platform/text/FontCache.h"
#include "platform/forms/Form.h"
#include "platform/forms/MessageBox.h"
#include "platform/Runtime.h"
#include "screen/LayerRef.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/Step.h"
#include "shell/Text.h"

namespace dw {

namespace {

constexpr std::string_view kStep = "lblScroll";
// The step of a moving text, and the slower one of vertical scrolling.
constexpr int kStepMs = 15;
constexpr int kVerticalStepMs = 80;
// The marquee starts slow and speeds up to one step every kStepMs.
constexpr int kMarqueeStartMs = 50;
// A new vertical text starts this far below the bottom edge.
constexpr int kEnterBelow = 10;

// The text the label starts with, and its font.
platform::FontSpec DefaultFont() {
  platform::FontSpec spec;
  spec.name = "Comic Sans MS";
  spec.size = 8.25;
  return spec;
}

// The first `most` characters (code points) of text; a broken byte counts
// as one character.
void CutToCharacters(std::string& text, std::size_t most) {
  std::size_t at = 0;
  for (std::size_t count = 0; at < text.size() && count < most; ++count) text::DecodeUtf8At(text, at);
  text.resize(at);
}

// Line feeds become spaces and carriage returns go.
std::string OneLine(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\r') continue;
    out.push_back(c == '\n' ? ' ' : c);
  }
  return out;
}

int32_t Magnitude(int16_t v) { return std::abs(static_cast<int32_t>(v)); }

// A text that has passed the start comes again one period (its extent and
// the gap) later. One period is one step back for every speed a text can
// keep up with; a faster one is brought into the period, so that the offset
// never runs off.
int32_t StartAgain(int32_t offset, int32_t extent, int32_t gap) {
  if (offset + extent >= 0) return offset;
  const int64_t period = static_cast<int64_t>(extent) + gap;
  int64_t next = static_cast<int64_t>(offset) + period;
  if (next + extent < 0 && period > 0) next = ((next + extent) % period + period) % period - extent;
  return static_cast<int32_t>(next);
}

// Where a still line of this width starts for an alignment.
int StillX(int16_t alignment, int32_t width, int32_t extent) {
  switch (alignment) {
    case 1:
      return width - extent - 1;
    case 2:
      return static_cast<int>(std::floor((width - extent) / 2.0));
    default:
      return 0;
  }
}

}  // namespace

ScrollLabel::ScrollLabel(platform::Form& owner, std::string name, int index)
    : Control(owner, std::move(name), index), font_(DefaultFont()), ScrollTimer(owner.GetDesktop().Loop(), kStepMs, false) {
  SetVisible(false);
  ScrollTimer.SetOnTimer([this] { ScrollTick(); });
  OnMouseDown = [this](int b, int s, float x, float y) { HandleMouseDown(b, s, x, y); };
  OnClick = [this] { HandleClick(); };
  OnGotFocus = [this] { HandleGotFocus(); };
}

ScrollLabel::~ScrollLabel() = default;

// ---- Caption ----

void ScrollLabel::SetCaption(std::string text) {
  if (text == caption_) return;
  CutToCharacters(text, kMostCaptionCharacters);
  textOffset_ = 0;
  caption_ = std::move(text);
  const platform::Font* face = Face();
  textExtent_ = face ? face->Measure(caption_).width : 0;
  if (Mode == 2) {
    caption_ = OneLine(caption_);
    if (face)
      wrappedLines_ = CutIntoLines(caption_, Width(), *face);
    else
      wrappedLines_ = {caption_};
    textExtent_ = LineHeight() * static_cast<int32_t>(wrappedLines_.size());
    textOffset_ = textExtent_ > Height() ? Height() + kEnterBelow : 0;
  }
  Step(kStep, [&] { ScrollTick(); });
  // The first movement comes a rest after the new text.
  ScrollTimer.SetEnabled(false);
  ScrollTimer.SetInterval(kRestMs);
  ScrollTimer.SetEnabled(true);
}

// ---- Font ----

void ScrollLabel::SetFontName(std::string name) { font_.name = std::move(name); }

void ScrollLabel::SetFontSize(int16_t points) { font_.size = points; }

void ScrollLabel::SetFontBold(bool on) { font_.bold = on; }

const platform::Font* ScrollLabel::Face() {
  if (face_ && faceSpec_.name == font_.name && faceSpec_.size == font_.size && faceSpec_.bold == font_.bold &&
      faceSpec_.italic == font_.italic && faceSpec_.underline == font_.underline &&
      faceSpec_.strikethrough == font_.strikethrough && faceSpec_.charset == font_.charset)
    return face_.get();
  faceSpec_ = font_;
  face_ = platform::FontCache::Get(font_);
  if (!face_) {
    WriteDebugLog("lblScroll: font \"" + font_.name + "\" cannot be opened; the default font is used");
    platform::FontSpec fallback = DefaultFont();
    fallback.charset = font_.charset;
    face_ = platform::FontCache::Get(fallback);
  }
  return face_.get();
}

int32_t ScrollLabel::LineHeight() {
  const platform::Font* face = Face();
  return face ? face->Measure("'g").height : 0;
}

int16_t ScrollLabel::TextHeight() const {
  // Measured on a copy: reading the height changes nothing of the label.
  auto face = platform::FontCache::Get(font_);
  if (!face) face = platform::FontCache::Get(DefaultFont());
  return face ? static_cast<int16_t>(face->Measure("'g").height) : 0;
}

// ---- Background ----

bool ScrollLabel::HasBackground() const { return BackgroundCopy != nullptr; }

void ScrollLabel::MakeTransparent(int32_t X, int32_t Y, platform::Hdc hdc) {
  parentX_ = X;
  parentY_ = Y;
  const int32_t w = Width(), h = Height();
  // A label of no area has nothing under it to keep.
  if (w <= 0 || h <= 0) return;
  try {
    if (hdc == 0) {
      const SkinForm* host = Host.Get();
      if (!host) throw std::runtime_error("the label is on no screen");
      hdc = host->DCPic(4).HDC();
    }
    const platform::Surface* from = platform::DeviceContext::SurfaceOf(hdc);
    if (!from) throw std::runtime_error("the screen has no picture layer 4");
    auto copy = std::make_unique<MemoryBitmap>();
    if (!copy->CreateAtSize(w, h, true)) throw std::runtime_error("no memory for the background");
    platform::Surface* saved = platform::DeviceContext::SurfaceOf(copy->HDC());
    if (!saved) throw std::runtime_error("no memory for the background");
    platform::Copy(*saved, 0, 0, *from, platform::Rect{X, Y, w, h});
    BackgroundCopy = std::move(copy);
    if (surface_.Width() == w && surface_.Height() == h) platform::Copy(surface_, 0, 0, *saved, platform::Rect{0, 0, w, h});
    Owner().Refresh(Bounds());
  } catch (const std::exception&) {
    OutOfVideoResources();
  }
}

void ScrollLabel::OutOfVideoResources() const { ShowOutOfVideoResources(); }

// ---- The animation step ----

void ScrollLabel::SwitchTimer() {
  bool on = false;
  if (Mode == 2)
    on = textExtent_ > Height();
  else if (Mode >= 0 && Mode <= 1)
    on = textExtent_ > Width();
  // Mode 3, and modes no label knows, stand still.
  ScrollTimer.SetEnabled(on);
}

void ScrollLabel::ScrollTick() {
  font_.charset = Charset;
  SwitchTimer();
  if (!Owner().Visible() && ScrollTimer.Enabled()) return;
  const int32_t w = Width(), h = Height();
  if (PicBuffer.Width() != w || PicBuffer.Height() != h) return;  // no memory for the buffer
  if (BackgroundCopy)
    if (const platform::Surface* saved = platform::DeviceContext::SurfaceOf(BackgroundCopy->HDC()))
      platform::Copy(PicBuffer, 0, 0, *saved, platform::Rect{0, 0, w, h});
  const platform::Font* face = Face();
  if (face) {
    if (!ScrollTimer.Enabled())
      PrintStill(*face);
    else if (Mode == 0)
      PingPongStep(*face);
    else if (Mode == 1)
      MarqueeStep(*face);
    else if (Mode == 2)
      VerticalStep(*face);
  }
  platform::Copy(surface_, 0, 0, PicBuffer, platform::Rect{0, 0, w, h});
  Owner().Refresh(Bounds());
  if (Mode == 2) ScrollTimer.SetInterval(kVerticalStepMs);
  if (Mode == 1) NextMarqueeInterval();
}

void ScrollLabel::Print(const platform::Font& face, int x, int y, const std::string& text) {
  face.DrawLine(PicBuffer, PicBuffer.Bounds(), x, y, text, platform::ArgbFromColour(foreColor_));
}

void ScrollLabel::PrintStill(const platform::Font& face) {
  if (Mode != 2) {
    Print(face, StillX(Alignment, Width(), textExtent_), 0, caption_);
    return;
  }
  // Wrapped lines that all fit: from the top, each at its own place.
  const int32_t lh = LineHeight();
  int32_t y = 0;
  for (const std::string& line : wrappedLines_) {
    if (y >= Height()) break;
    Print(face, StillX(Alignment, Width(), face.Measure(line).width), y, line);
    y += lh;
  }
}

void ScrollLabel::PingPongStep(const platform::Font& face) {
  ScrollTimer.SetInterval(kStepMs);
  Print(face, textOffset_, 0, caption_);
  // The swing turns where the text's left edge meets the control's left
  // edge and where the right edges meet, and rests there.
  const int32_t leftEnd = 0;
  const int32_t rightEnd = Width() - textExtent_;
  if (textOffset_ >= leftEnd) {
    Speed = static_cast<int16_t>(-std::min<int32_t>(Magnitude(Speed), INT16_MAX));
    ScrollTimer.SetInterval(kRestMs);
  } else if (textOffset_ <= rightEnd) {
    Speed = static_cast<int16_t>(std::min<int32_t>(Magnitude(Speed), INT16_MAX));
    ScrollTimer.SetInterval(kRestMs);
  }
  textOffset_ = std::clamp<int32_t>(textOffset_ + Speed, rightEnd, leftEnd);
}

void ScrollLabel::MarqueeStep(const platform::Font& face) {
  Print(face, textOffset_, 0, caption_);
  if (textExtent_ > Width()) Print(face, textOffset_ + textExtent_ + kMarqueeGap, 0, caption_);
  textOffset_ -= Magnitude(Speed);
  // The second copy takes the first one's place once the first has left.
  textOffset_ = StartAgain(textOffset_, textExtent_, kMarqueeGap);
}

void ScrollLabel::NextMarqueeInterval() {
  int interval = ScrollTimer.Interval();
  if (interval > kMarqueeStartMs) interval = kMarqueeStartMs;
  const double faster = interval - interval / 10.0;
  interval = faster > kStepMs ? static_cast<int>(std::nearbyint(faster)) : kStepMs;
  ScrollTimer.SetInterval(interval);
}

void ScrollLabel::VerticalStep(const platform::Font& face) {
  const int32_t lh = LineHeight();
  const int32_t h = Height();
  // The gap between the text's end and its beginning again: two lines.
  const int32_t gap = 2 * lh;
  const std::size_t count = wrappedLines_.size();
  int32_t y = textOffset_;
  std::size_t i = 0;
  while (i < count && y < -lh) {
    y += lh;
    ++i;
  }
  while (i < count && y < h + lh) {
    Print(face, 0, y, wrappedLines_[i]);
    y += lh;
    ++i;
  }
  if (y < h + lh) {
    y += gap;
    for (i = 0; i < count && y < h + lh; ++i) {
      Print(face, 0, y, wrappedLines_[i]);
      y += lh;
    }
  }
  textOffset_ -= Magnitude(Speed);
  textOffset_ = StartAgain(textOffset_, textExtent_, gap);
}

// ---- The control ----

void ScrollLabel::SetBounds(int x, int y, int w, int h) {
  Control::SetBounds(x, y, w, h);
  const platform::Rect r = Bounds();
  if (PicBuffer.Width() == r.w && PicBuffer.Height() == r.h) return;
  try {
    // The control's own background is black until a step draws.
    PicBuffer = platform::Surface(r.w, r.h, 0xFF000000u);
    surface_ = platform::Surface(r.w, r.h, 0xFF000000u);
  } catch (const std::exception&) {
    PicBuffer = platform::Surface();
    surface_ = platform::Surface();
    WriteDebugLog("lblScroll: no memory for a label of " + std::to_string(r.w) + " x " + std::to_string(r.h));
  }
}

void ScrollLabel::Paint(platform::Surface& target) const {
  const platform::Rect r = Bounds();
  if (surface_.Width() != r.w || surface_.Height() != r.h || r.Empty()) return;
  platform::Copy(target, r.x, r.y, surface_, platform::Rect{0, 0, r.w, r.h});
}

void ScrollLabel::Unloading() { ScrollTimer.SetEnabled(false); }

// ---- Presses and focus ----

void ScrollLabel::HandleMouseDown(int button, int shift, float x, float y) {
  // A press that took the focus raised Click already; its click does not.
  pressFocused_ = focusClicked_;
  focusClicked_ = false;
  if (ParentMouseDown)
    ParentMouseDown(button, shift, x + static_cast<float>(parentX_), y + static_cast<float>(parentY_));
}

void ScrollLabel::HandleClick() {
  Owner().SetFocusedControl(nullptr);
  Owner().SetFocus();
  const bool raised = pressFocused_;
  pressFocused_ = false;
  if (!raised && Click) Click();
}

void ScrollLabel::HandleGotFocus() {
  // The screen keeps the focus: the label hands it back at once.
  Owner().SetFocusedControl(nullptr);
  Owner().SetFocus();
  focusClicked_ = true;
  if (Click) Click();
}

}  // namespace dw
