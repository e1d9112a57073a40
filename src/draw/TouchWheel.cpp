#include "draw/TouchWheel.h"

#include <algorithm>
#include <cmath>

#include "platform/forms/Desktop.h"
#include "platform/forms/Form.h"
#include "platform/pixels/PixelLoops.h"
#include "platform/forms/Shape.h"

namespace dw {

namespace {
constexpr int kHoldMs = 100;
// The centre key's rim and the edge bands are this many pixels wide.
constexpr float kBand = 60;
// A release this close to the press is a key, not a turn.
constexpr float kClickSlack = 5;
// A hold ends for good once the finger is found this far from the press.
constexpr float kHoldSlack = 10;
constexpr int16_t kHoldTicks = 3;
constexpr int16_t kHoldCodes = 9;
constexpr double kMostStep = 2;
constexpr uint32_t kWheelWhite = 0xFFFFFF;

bool Finite(float x, float y) { return std::isfinite(x) && std::isfinite(y); }
}  // namespace

TouchWheel::TouchWheel(platform::Form& owner, std::string name, int index)
    : Control(owner, std::move(name), index), TimerDown(owner.GetDesktop().Loop(), kHoldMs, false) {
  TimerDown.SetOnTimer([this] { HoldTick(); });
  // A screen shows the wheel's picture itself: the control stays hidden.
  SetVisible(false);
}

void TouchWheel::SetBounds(int x, int y, int w, int h) {
  Control::SetBounds(x, y, w, h);
  const platform::Rect r = Bounds();
  if (r.w == surface_.Width() && r.h == surface_.Height()) return;
  surface_ = platform::Surface(r.w, r.h);
  surface_.Fill(platform::ArgbFromColour(0));
}

void TouchWheel::Paint(platform::Surface& target) const {
  const platform::Rect r = Bounds();
  platform::CopyRect(surface_, platform::Rect{0, 0, r.w, r.h}, target, r.x, r.y);
}

void TouchWheel::MakeTransparent(int32_t X, int32_t Y) {
  const platform::Rect r = Bounds();
  platform::CopyRect(Owner().Picture(), platform::Rect::Make(X, Y, r.w, r.h), surface_, 0, 0);
  Changed();
}

void TouchWheel::ShowCircles() {
  const platform::Rect r = Bounds();
  auto circle = [&](platform::Shape*& shape, const char* name, int inset) {
    if (!shape) {
      shape = &Owner().Add<platform::Shape>(Name() + name, Index());
      shape->SetKind(platform::ShapeKind::Circle);
      shape->SetBorderColour(kWheelWhite);
    }
    shape->SetBounds(r.x + inset, r.y + inset, r.w - 2 * inset, r.h - 2 * inset);
    shape->SetVisible(true);
  };
  circle(OutCircle, "OutCircle", 0);
  circle(InCircle, "InCircle", static_cast<int>(kBand));
}

void TouchWheel::Setup() {
  const platform::Rect r = Bounds();
  Radius = static_cast<float>(std::min(r.w, r.h)) / 2;
  CenterX = static_cast<float>(r.w) / 2;
  CenterY = static_cast<float>(r.h) / 2;
}

void TouchWheel::MouseDown(int /*Button*/, int /*Shift*/, float X, float Y) {
  if (!Finite(X, Y)) return;
  Pressed = true;
  PressX = LastX = X;
  PressY = LastY = Y;
  TimerDown.SetEnabled(true);
}

void TouchWheel::MouseMove(int /*Button*/, int /*Shift*/, float X, float Y) {
  if (!Pressed || !Finite(X, Y)) return;
  if (std::hypot(X - CenterX, Y - CenterY) >= Radius) {
    // Outside the circle nothing turns; the next point inside only records.
    Tracking = false;
    return;
  }
  if (Tracking) Turn(X, Y);
  LastX = X;
  LastY = Y;
  Tracking = true;
}

// The slope of the point seen from the centre tells where on the circle it
// lies; the squared distance moved sets the step, so a quick turn goes
// further. A step against the remembered direction only turns it round.
void TouchWheel::Turn(float x, float y) {
  double s = 0;
  if (x != CenterX) {
    s = std::fabs(std::floor((static_cast<double>(y) - CenterY) / (static_cast<double>(x) - CenterX) * 100));
    if (s > 0) s = std::log(s);
  }
  const double dx = static_cast<double>(x) - LastX, dy = static_cast<double>(y) - LastY;
  double step = std::min((dx * dx + dy * dy) / 100, kMostStep);
  const bool rising = (x > CenterX && y < CenterY) || (x < CenterX && y > CenterY);
  const bool falling = (x > CenterX && y > CenterY) || (x < CenterX && y < CenterY);
  if ((rising && LastSlope <= s) || (falling && LastSlope >= s)) step = -step;
  if (s != LastSlope) {
    if ((step > 0 && TurningUp) || (step < 0 && !TurningUp)) {
      value_ += step;
      if (value_ > max_) value_ = max_;
      if (value_ < min_) value_ = min_;
      LastSlope = s;
      if (auto change = Change) change();
      return;
    }
    TurningUp = step > 0;
  }
  LastSlope = s;
}

void TouchWheel::MouseUp(int /*Button*/, int /*Shift*/, float X, float Y) {
  Pressed = false;
  const int16_t held = HoldTicks;
  HoldTicks = 0;
  if (held == kHoldTicks || !Finite(X, Y)) return;
  if (std::fabs(X - PressX) > kClickSlack || std::fabs(Y - PressY) > kClickSlack) return;
  if (auto zone = Zone(X, Y)) RaiseClick(*zone);
}

void TouchWheel::HoldTick() {
  if (std::fabs(LastX - PressX) > kHoldSlack || std::fabs(LastY - PressY) > kHoldSlack) {
    TimerDown.SetEnabled(false);
    return;
  }
  if (!Pressed) return;
  HoldTicks = std::min<int16_t>(static_cast<int16_t>(HoldTicks + 1), kHoldTicks);
  if (HoldTicks < kHoldTicks) return;
  if (auto zone = Zone(LastX, LastY)) RaiseClick(static_cast<int16_t>(*zone + kHoldCodes));
}

void TouchWheel::RaiseClick(int16_t index) {
  // A copy: the screen's handler may replace it while it runs.
  if (auto click = Click) click(index);
}

std::optional<int16_t> TouchWheel::Zone(float x, float y) const {
  const platform::Rect r = Bounds();
  if (r.w <= 0 || r.h <= 0 || Radius <= 0 || !Finite(x, y)) return std::nullopt;
  const float w = static_cast<float>(r.w), h = static_cast<float>(r.h);
  const float d = std::hypot(x - CenterX, y - CenterY);
  if (d < Radius - kBand) return 4;
  if (d > Radius) {
    if (x < CenterX && y < CenterY) return 0;
    if (x > CenterX && y < CenterY) return 2;
    if (x < CenterX && y > CenterY) return 6;
    if (x > CenterX && y > CenterY) return 8;
  }
  const bool acrossMiddle = kBand < x && x < w - kBand;
  const bool downMiddle = kBand < y && y < h - kBand;
  if (y < kBand && acrossMiddle) return 1;
  if (y > h - kBand && acrossMiddle) return 7;
  if (x < kBand && downMiddle) return 3;
  if (x > w - kBand && downMiddle) return 5;
  return std::nullopt;
}

}  // namespace dw
