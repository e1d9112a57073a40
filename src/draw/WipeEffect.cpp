/*
 * Answers every question about a wipe from its number, a position and the window's size, and keeps
 * no running state, so the caller owns the position. That position begins at Start, moves by Speed
 * in the sense of Direction, and is drawn through Visible and TopShift while Runs holds. The
 * switches must agree for each number: a rising position needs an upper limit in Runs, a falling
 * one a lower limit.
 */
#include "draw/WipeEffect.h"

#include "shell/Numbers.h"

namespace dw {
namespace {

// Edges of the visible part are whole pixels, halves to even.
int64_t Pixel(double value) {
  const auto rounded = num::RoundHalfEven(value);
  return rounded ? static_cast<int64_t>(*rounded) : 0;
}

}  // namespace

std::optional<WipeEffect> WipeEffect::For(int16_t effect) {
  // The constructor is private, so this check lets the default branches below stand for the
  // remaining numbers.
  if (effect < 1 || effect > 9) return std::nullopt;
  return WipeEffect(effect);
}

int64_t WipeEffect::Start(int sw, int sh) const {
  switch (effect_) {
    case 1:
    case 9:
      // On a window 5 pixels high or less this is not above 0, so Runs is false at once.
      return int64_t{sh} - 5;
    case 2:
    case 4:
    case 8:
      return 5;
    case 3:
    case 6:
      return sw;
    case 5:
      return sh;
    default:  // 7
      return 0;
  }
}

bool WipeEffect::Runs(int64_t pos, int sw, int sh) const {
  switch (effect_) {
    case 1:
    case 3:
    case 9:
      return pos > 0;
    case 2:
    case 8:
      return pos < sh;
    case 4:
      return pos < sw;
    case 5:
      return pos > sh / 2.0;
    case 6:
      return pos > sw / 2.0;
    default:  // 7
      // At 50 percent opposite edges meet and nothing is left.
      return pos < 50;
  }
}

platform::Rect WipeEffect::Visible(int64_t pos, int sw, int sh) const {
  using platform::Rect;
  switch (effect_) {
    case 1:
    case 9:
      return Rect::FromEdges(0, 0, sw, pos);
    case 2:
    case 8:
      return Rect::FromEdges(0, pos, sw, sh);
    case 3:
      return Rect::FromEdges(0, 0, pos, sh);
    case 4:
      return Rect::FromEdges(pos, 0, sw, sh);
    case 5:
      // With sh 480, position 300 leaves rows 180 to 300; below 240 the edges would cross.
      return Rect::FromEdges(0, sh - pos, sw, pos);
    case 6:
      return Rect::FromEdges(sw - pos, 0, pos, sh);
    default: {  // 7: the percentage taken off every side
      const double p = static_cast<double>(pos);
      return Rect::FromEdges(Pixel(p * sw / 100), Pixel(p * sh / 100), Pixel(sw - sw / 100.0 * p),
                             Pixel(sh - sh / 100.0 * p));
    }
  }
}

int WipeEffect::Direction() const {
  switch (effect_) {
    case 2:
    case 4:
    case 7:
    case 8:
      return 1;
    default:
      return -1;
  }
}

double WipeEffect::Speed() const {
  switch (effect_) {
    case 1:
    case 2:
    case 5:
      return 500;
    case 3:
    case 4:
    case 6:
      return 900;
    case 7:
      return 100;
    default:  // 8, 9
      return 700;
  }
}

int64_t WipeEffect::TopShift(int64_t pos, int sh) const {
  // The shift cancels the clipping: at 100 row 100 is the first visible one and lands where the
  // window's top began.
  if (effect_ == 8) return -pos;
  if (effect_ == 9) return sh - pos;
  return 0;
}

}  // namespace dw
