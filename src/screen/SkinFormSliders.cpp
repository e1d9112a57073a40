// Drawing the sliders: each slider whose value changed is drawn again over
// its track (background layer, style picture, thumb) and only its track is
// brought onto the window; every slider's value goes to the screen's Flash
// movies on every refresh. A slider of the mixer without a mixer shows its
// disabled look.
#include <memory>

#include "draw/Flash.h"
#include "draw/MemoryBitmap.h"
#include "platform/pixels/Blend.h"
#include "platform/pixels/DeviceContext.h"
#include "screen/StepPictureFiles.h"
#include "screen/SkinFormParts.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/Paths.h"
#include "shell/Step.h"
#include "shell/Text.h"
#include "skin/ScaledBlits.h"
#include "values/GetSliderValue.h"

namespace dw {

namespace {

constexpr const char* kSkinFormSlidersStep = "UpdateSliders";
constexpr int kSliderOnLayer = 2;
constexpr int kEmptyLayer = 3;
constexpr int kOutLayer = 4;
constexpr uint32_t kKeyColour = 0xFF00FF;
// Half-opaque black, premultiplied: a disabled slider's shade.
constexpr uint32_t kDisabledShade = 0x80000000u;
constexpr double kSliderFull = 65536.0;
// Twenty step pictures numbered 0 to 19 cover the scale.
constexpr int32_t kStepPictureSpan = 3277;

std::string SkinPath(const std::string& name) { return paths::ToSlashes(app().shell.skinpath + name); }

// A width or height of the key-coloured part: never below 0 (a Fill with
// -1 would mean the whole picture).
int32_t Extent(std::optional<int32_t> v) { return v && *v > 0 ? *v : 0; }

}  // namespace

SliderTrack SkinForm::Parts::Track(int n) const {
  return SliderTrack(Sliders[static_cast<size_t>(n)], owner.W, owner.OW, owner.H, owner.OH);
}

std::string SkinForm::Parts::SliderCode(int n) const {
  const std::string& code = Sliders[static_cast<size_t>(n)].Code;
  return code.size() < 2 ? std::string() : text::ToLower(code.substr(1, code.size() - 2));
}

int SkinForm::Parts::FocusedSlider() const {
  if (FocusIndex < 1 || static_cast<size_t>(FocusIndex) >= Buttons.size()) return 0;
  const auto n = num::ToInt32(num::LeadingNumber(Buttons[static_cast<size_t>(FocusIndex)].SecondText));
  return n.value_or(0);
}

void SkinForm::UpdateSliders() {
  Parts& parts = *parts_;
  if (Tag != app().screen.CurScreen) return;
  if (const auto& read = app().values.Sliders.ReadMixer) Step(kSkinFormSlidersStep, read);
  for (size_t i = 1; i < parts.Sliders.size(); ++i) {
    const int n = static_cast<int>(i);
    const std::string code = parts.SliderCode(n);
    SliderReading reading;
    Step(kSkinFormSlidersStep, [&] { reading = ReadSliderValue(code, parts.Sliders[i].Vertical); });
    if (i >= parts.Sliders.size()) break;
    const int32_t v = reading.value;
    if (v != parts.Sliders[i].LastValue || reading.noMixer != parts.Sliders[i].NoMixer) {
      parts.Sliders[i].NoMixer = reading.noMixer;
      parts.PaintSlider(n, v);
      parts.Sliders[i].LastValue = v;
    }
    const std::string name = text::ToUpper(code), value = std::to_string(v);
    for (size_t m = 1; m < SF.size(); ++m)
      if (SF[m]) Step(kSkinFormSlidersStep, [&] { SF[m]->SetVar(name, value); });
  }
}

void SkinForm::Parts::PaintSlider(int n, int32_t v) {
  const auto rect = Track(n).Pixels();
  if (!rect) return;
  Step(kSkinFormSlidersStep, [&] { DrawSliderBackground(n); });
  if (Sliders[static_cast<size_t>(n)].NoMixer) {
    Step(kSkinFormSlidersStep, [&] { DrawSliderDisabled(n); });
  } else {
    Step(kSkinFormSlidersStep, [&] { DrawSliderStyle(n, v); });
    Step(kSkinFormSlidersStep, [&] { DrawSliderThumb(n, v); });
  }
  app().screen.WorkRect = *rect;
  Step(kSkinFormSlidersStep, [&] { owner.Redraw(rect->Left, rect->Top, rect->Right - rect->Left, rect->Bottom - rect->Top); });
}

// The focused slider shows the lit layer behind it, any other the base.
void SkinForm::Parts::DrawSliderBackground(int n) {
  const SliderItem& s = Sliders[static_cast<size_t>(n)];
  const int layer = FocusedSlider() == n ? kSliderOnLayer : kEmptyLayer;
  const auto sx = static_cast<float>(static_cast<double>(owner.W) / owner.OW);
  const auto sy = static_cast<float>(static_cast<double>(owner.H) / owner.OH);
  const platform::Hdc out = owner.DCPic(kOutLayer).HDC();
  // A PNG layer is transparent where it has no look: the base goes first.
  if (layer == kSliderOnLayer && owner.IsPNG(kSliderOnLayer))
    DrawImagePart(out, s.Left, s.Top, s.Width, s.Height, owner.DCPic(kEmptyLayer).HDC(), sx, sy, kBlitCopy);
  DrawImagePart(out, s.Left, s.Top, s.Width, s.Height, owner.DCPic(layer).HDC(), sx, sy, kBlitCopy);
}

// The disabled look: the empty track, neither fill nor thumb, half dark.
void SkinForm::Parts::DrawSliderDisabled(int n) {
  const auto rect = Track(n).Pixels();
  platform::Surface* out = platform::DeviceContext::SurfaceOf(owner.DCPic(kOutLayer).HDC());
  if (!rect || !out) return;
  platform::BlendFillRect(*out, platform::Rect::Make(rect->Left, rect->Top, rect->Right - rect->Left, rect->Bottom - rect->Top),
                          kDisabledShade);
}

void SkinForm::Parts::DrawSliderStyle(int n, int32_t v) {
  const SliderItem& s = Sliders[static_cast<size_t>(n)];
  if (s.Style.empty() || static_cast<size_t>(n) >= SliderStylePics.size()) return;
  const auto style = num::RoundHalfEven(num::LeadingNumber(s.Style));
  if (!style || *style > static_cast<double>(Styles.size() - 1)) return;
  std::unique_ptr<MemoryBitmap>& pic = SliderStylePics[static_cast<size_t>(n)];
  if (s.Style.starts_with('"')) {
    // A fill picture is read afresh and its empty part keyed out.
    auto fresh = std::make_unique<MemoryBitmap>();
    int32_t w = -1, h = -1;
    fresh->FromFile(SkinPath(s.Style.size() >= 2 ? s.Style.substr(1, s.Style.size() - 2) : std::string()), w, h);
    if (fresh->HasPicture) {
      const double pw = fresh->Width(), ph = fresh->Height();
      if (s.Vertical) {
        int32_t fw = fresh->Width(), fh = Extent(num::ToInt32(ph * (kSliderFull - v) / kSliderFull));
        if (fh > 0) fresh->Fill(kKeyColour, 0, 0, fw, fh);
      } else {
        const auto x = num::ToInt32(v * pw / kSliderFull);
        int32_t fw = Extent(num::ToInt32((kSliderFull - v) * pw / kSliderFull)), fh = fresh->Height();
        if (x && fw > 0) fresh->Fill(kKeyColour, *x, 0, fw, fh);
      }
    }
    pic = std::move(fresh);
  } else {
    // A step picture is read only when its number changes.
    const std::string path =
        SkinPath(StepPictureName(Styles[static_cast<size_t>(*style)], v / kStepPictureSpan));
    if (!pic || pic->Tag != path) {
      auto fresh = std::make_unique<MemoryBitmap>();
      int32_t w = -1, h = -1;
      fresh->FromFile(path, w, h);
      fresh->Tag = path;
      pic = std::move(fresh);
    }
  }
  const auto rect = Track(n).Pixels();
  if (!rect || !pic->HasPicture) return;
  DrawBitmap(owner.DCPic(kOutLayer).HDC(), rect->Left, rect->Top, rect->Right - rect->Left, rect->Bottom - rect->Top, *pic,
             kBlitKeyColour);
}

// The thumb's length along the track is its size as written; its breadth is
// the track's, scaled.
void SkinForm::Parts::DrawSliderThumb(int n, int32_t v) {
  if (static_cast<size_t>(n) >= SliderThumbPics.size() || !SliderThumbPics[static_cast<size_t>(n)]) return;
  const SliderItem& s = Sliders[static_cast<size_t>(n)];
  MemoryBitmap& thumb = *SliderThumbPics[static_cast<size_t>(n)];
  const SliderTrack track = Track(n);
  const auto place = track.ThumbPlace(v);
  const auto breadth = track.Breadth();
  if (!place || !breadth) return;
  if (s.Vertical) thumb.Top = *place;
  else thumb.Left = *place;
  if (!thumb.HasPicture) return;
  const platform::Hdc out = owner.DCPic(kOutLayer).HDC();
  if (s.Vertical) DrawBitmap(out, thumb.Left, thumb.Top, *breadth, s.ThumbSize, thumb, kBlitKeyColour);
  else DrawBitmap(out, thumb.Left, thumb.Top, s.ThumbSize, *breadth, thumb, kBlitKeyColour);
}

}  // namespace dw
