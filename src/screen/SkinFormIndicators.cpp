// Indicators: each asks for its state at most every 0.2 s and shows layer 2
// (on, or a picture drawn into it) or layer 3 (off) in its rectangle.
// Blinking indicators (code ending ":b") alternate while on. Pictures are
// loaded only when an indicator's state text changes.
//
// The gate is measured on the steady clock, so it needs no reset at
// midnight.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "draw/Flash.h"
#include "draw/MemoryBitmap.h"
#include "platform/Runtime.h"
#include "screen/IndicatorGates.h"
#include "screen/ItemFields.h"
#include "screen/SkinFormParts.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/Step.h"
#include "shell/Text.h"
#include "skin/ScaledBlits.h"
#include "values/DateTimeText.h"

namespace dw {

namespace {

constexpr std::string_view kUpdateStep = "UpdateIndicators";
constexpr std::string_view kDrawStep = "DrawInd";
constexpr auto kIndicatorGate = std::chrono::milliseconds(200);
constexpr int kOnLayer = 2;
constexpr int kIndicatorEmptyLayer = 3;
constexpr int kIndicatorOutLayer = 4;
// A wide screen counts a picture's height this much more when fitting it.
constexpr double kWideScreenHeight = 1.25;

std::optional<int32_t> Whole(double v) { return num::ToInt32(v); }

// The code an indicator item stores, without its quotes, lower-cased.
std::string BareCode(const IndicatorItem& ind) { return text::ToLower(items::Unquoted(ind.Code).value_or("")); }

// The part of a state that tells what to show: a picture-file stamp is cut
// at its "file;".
std::string ShownPart(const std::string& state) {
  const size_t at = state.find("file;");
  return at == std::string::npos ? state : state.substr(0, at);
}

// The indicator's rectangle copied from layer L into layer 4 and brought
// onto the window; the screen's movies hear the code as on or off.
void ShowIndicatorLayer(SkinForm& f, const IndicatorItem& ind, int L, const std::string& code) {
  if (f.OW != 0 && f.OH != 0) {
    const auto sx = static_cast<float>(static_cast<double>(f.W) / f.OW);
    const auto sy = static_cast<float>(static_cast<double>(f.H) / f.OH);
    // The base goes under a PNG's transparent parts.
    if (L == kOnLayer && f.IsPNG(kOnLayer))
      Step(kUpdateStep, [&] {
        DrawImagePart(f.DCPic(kIndicatorOutLayer).HDC(), ind.Left, ind.Top, ind.Width, ind.Height, f.DCPic(kIndicatorEmptyLayer).HDC(),
                      sx, sy, kBlitCopy);
      });
    Step(kUpdateStep, [&] {
      DrawImagePart(f.DCPic(kIndicatorOutLayer).HDC(), ind.Left, ind.Top, ind.Width, ind.Height, f.DCPic(L).HDC(), sx, sy,
                    kBlitCopy);
    });
    const double fx = static_cast<double>(f.W) / f.OW, fy = static_cast<double>(f.H) / f.OH;
    const auto left = Whole(ind.Left * fx), right = Whole((static_cast<double>(ind.Left) + ind.Width) * fx);
    const auto top = Whole(ind.Top * fy), bottom = Whole((static_cast<double>(ind.Top) + ind.Height) * fy);
    if (left && right && top && bottom) {
      app().screen.WorkRect = WorkRectangle{*left, *top, *right, *bottom};
      f.Redraw(*left, *top, *right - *left, *bottom - *top);
    }
  }
  const std::string name = text::ToUpper(code);
  for (size_t i = 1; i < f.SF.size(); ++i)
    if (f.SF[i]) Step(kUpdateStep, [&] { f.SF[i]->SetVar(name, L == kOnLayer ? "ON" : "OFF"); });
}

// A picture of pw x ph fitted into the indicator's rectangle (design
// pixels): stretched over it, or with KeepAspect kept in proportion and
// centred along the other direction.
struct FitRect {
  double left = 0, top = 0, width = 0, height = 0;
};

std::optional<FitRect> FitPicture(const IndicatorItem& ind, double pw, double ph) {
  FitRect r{static_cast<double>(ind.Left), static_cast<double>(ind.Top), static_cast<double>(ind.Width),
            static_cast<double>(ind.Height)};
  if (!ind.KeepAspect) return r;
  if (app().shell.screentype != 0) ph *= kWideScreenHeight;
  if (pw <= 0 || ph <= 0 || r.width <= 0 || r.height <= 0) return std::nullopt;
  if (pw / ph < r.width / r.height) {
    const auto w = num::RoundHalfEven(r.height * pw / ph);
    const auto l = w ? num::RoundHalfEven(r.left + (ind.Width - *w) / 2) : std::nullopt;
    if (!w || !l) return std::nullopt;
    r.width = *w;
    r.left = *l;
  } else {
    const auto h = num::RoundHalfEven(r.width * ph / pw);
    const auto t = h ? num::RoundHalfEven(r.top + (ind.Height - *h) / 2) : std::nullopt;
    if (!h || !t) return std::nullopt;
    r.height = *h;
    r.top = *t;
  }
  return r;
}

}  // namespace

void SkinForm::UpdateIndicators() {
  Parts& parts = *parts_;
  if (!app().runtime) return;
  const platform::SteadyTime now = app().runtime->Loop().Now();
  IndicatorGate& gate = IndicatorGateOf(self_);
  if (gate.LastIndicatorTime && now - *gate.LastIndicatorTime < kIndicatorGate) return;
  gate.LastIndicatorTime = now;
  gate.BlinkPhase = !gate.BlinkPhase;
  const bool blinkPhase = gate.BlinkPhase;
  if (Tag != app().screen.CurScreen) return;

  for (size_t k = 1; k < parts.Indicators.size(); ++k) {
    std::string code = BareCode(parts.Indicators[k]);
    int layer = -1;
    if (code.ends_with(":b")) {
      code.resize(code.size() - 2);
      if (parts.Indicators[k].State == "True") layer = blinkPhase ? kIndicatorEmptyLayer : kOnLayer;
    }
    std::optional<std::string> state;
    const auto& hook = app().screen.Hooks.GetIndicatorState;
    if (hook) Step(kUpdateStep, [&] { state = hook(code, self_); });
    // The state's own call may have drawn into the layers, never resized the table.
    if (k >= parts.Indicators.size()) break;
    if (state && *state != parts.Indicators[k].State) {
      parts.Indicators[k].State = *state;
      const std::string shown = ShownPart(*state);
      if (shown != "False" && shown != "True" && !IsDateOrTimeText(shown))
        Step(kUpdateStep, [&] { DrawInd(code, shown); });
      layer = shown == "False" ? kIndicatorEmptyLayer : kOnLayer;
    }
    if (layer >= 0) ShowIndicatorLayer(*this, parts.Indicators[k], layer, code);
  }
}

std::string SkinForm::GetIndState(const std::string& s) const {
  const Parts& parts = *parts_;
  const std::string wanted = "\"" + s + "\"";
  std::string state;
  for (size_t k = 1; k < parts.Indicators.size(); ++k)
    if (text::ToLower(parts.Indicators[k].Code) == wanted) state = parts.Indicators[k].State;
  return state;
}

void SkinForm::DrawInd(const std::string& s, const std::string& Fname, bool /*force*/) {
  Parts& parts = *parts_;
  const std::string wanted = "\"" + s + "\"";
  const bool gdiPlus = app().shell.fastmode == -1;
  for (size_t k = 1; k < parts.Indicators.size(); ++k) {
    if (text::ToLower(parts.Indicators[k].Code) != wanted) continue;
    const IndicatorItem ind = parts.Indicators[k];
    if (OW == 0 || OH == 0) continue;
    const double fx = static_cast<double>(W) / OW, fy = static_cast<double>(H) / OH;
    // The fade-out of the old picture (fadeimages, ":f") waits for the fade
    // window; the new picture is drawn at once.

    // Clear: layers 2 and 3 are held at the shown size in the GDI+ mode, at
    // the design size otherwise.
    Step(kDrawStep, [&] {
      const float sx = gdiPlus ? static_cast<float>(fx) : 1.0f, sy = gdiPlus ? static_cast<float>(fy) : 1.0f;
      DrawImagePart(DCPic(kOnLayer).HDC(), ind.Left, ind.Top, ind.Width, ind.Height, DCPic(kIndicatorEmptyLayer).HDC(), sx,
                    sy, kBlitCopy);
    });

    Step(kDrawStep, [&] {
      MemoryBitmap picture;
      int32_t w = -1, h = -1;
      if (picture.FromFile(Fname, w, h) != platform::PictureError::None || !picture.HasPicture) return;
      const auto fit = FitPicture(ind, picture.Width(), picture.Height());
      if (!fit || picture.Width() <= 0 || picture.Height() <= 0) return;
      const double scaleX = gdiPlus ? fx : 1.0, scaleY = gdiPlus ? fy : 1.0;
      const auto x = Whole(fit->left * scaleX), y = Whole(fit->top * scaleY);
      const auto cx = Whole(fit->width * scaleX), cy = Whole(fit->height * scaleY);
      if (!x || !y || !cx || !cy) return;
      DrawBitmap(DCPic(kOnLayer).HDC(), *x, *y, *cx, *cy, picture, kBlitKeyColour);
    });
  }
}

}  // namespace dw
