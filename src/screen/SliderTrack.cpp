/*
 * Converts between design units, shown pixels and slider values for one track. Value builds on
 * Offset and Length, which both go through Scaled, while the thumb place, breadth and pixel
 * rectangle apply the scale factor themselves. Nothing is changed after construction, so the calls
 * can come in any order.
 */
#include "screen/SliderTrack.h"

#include "shell/Numbers.h"

namespace dw {

namespace {
constexpr double kFull = 65536.0;
}  // namespace

// The slider record is copied, so later changes to it do not reach this track.
SliderTrack::SliderTrack(const SliderItem& slider, int32_t W, int32_t OW, int32_t H, int32_t OH)
    : s_(slider), W_(W), OW_(OW), H_(H), OH_(OH) {}

std::optional<double> SliderTrack::Scaled(int64_t value, int32_t shown, int32_t design) {
  if (design == 0) return std::nullopt;
  return static_cast<double>(value * shown) / design;
}

std::optional<double> SliderTrack::Start() const {
  return s_.Vertical ? Scaled(s_.Top, H_, OH_) : Scaled(s_.Left, W_, OW_);
}

std::optional<double> SliderTrack::Length() const {
  return s_.Vertical ? Scaled(s_.Height, H_, OH_) : Scaled(s_.Width, W_, OW_);
}

std::optional<double> SliderTrack::Offset(double p) const {
  if (s_.Vertical) {
    // The sum is made in 64 bits, so a large Top plus Height cannot overflow.
    const auto bottom = Scaled(int64_t{s_.Top} + s_.Height, H_, OH_);
    if (!bottom) return std::nullopt;
    return *bottom - p;
  }
  const auto left = Scaled(s_.Left, W_, OW_);
  if (!left) return std::nullopt;
  return p - *left;
}

std::optional<int32_t> SliderTrack::Value(double p) const {
  const auto offset = Offset(p);
  const auto length = Length();
  if (!offset || !length || *length == 0) return std::nullopt;
  // With the left edge at 20 and a length of 400 pixels, place 120 gives 100 * 65536 / 400 =
  // 16384.
  return num::ToInt32(*offset * kFull / *length);
}

std::optional<int32_t> SliderTrack::ThumbPlace(int32_t v) const {
  if (OW_ == 0 || OH_ == 0) return std::nullopt;
  const double value = v;
  if (s_.Vertical) {
    const double t = static_cast<double>(H_) / OH_;
    // The thumb travels the height less its own size, upwards as the value grows: height 200,
    // thumb 20, top 10 and value 16384 give 135 + 10 = 145 before scaling.
    return num::ToInt32(((kFull - value) * (static_cast<double>(s_.Height) - s_.ThumbSize) / kFull + s_.Top) * t);
  }
  const double sc = static_cast<double>(W_) / OW_;
  return num::ToInt32(((static_cast<double>(s_.Width) - s_.ThumbSize) * value / kFull + s_.Left) * sc);
}

std::optional<int32_t> SliderTrack::Breadth() const {
  if (OW_ == 0 || OH_ == 0) return std::nullopt;
  return s_.Vertical ? num::ToInt32(s_.Width * (static_cast<double>(W_) / OW_))
                     : num::ToInt32(s_.Height * (static_cast<double>(H_) / OH_));
}

std::optional<WorkRectangle> SliderTrack::Pixels() const {
  if (OW_ == 0 || OH_ == 0) return std::nullopt;
  const double sc = static_cast<double>(W_) / OW_, t = static_cast<double>(H_) / OH_;
  const auto l = num::ToInt32(s_.Left * sc), tp = num::ToInt32(s_.Top * t);
  // The far edge is scaled as a whole, not as left plus a scaled width, so tracks that touch in
  // the design still touch after rounding.
  const auto r = num::ToInt32((static_cast<double>(s_.Left) + s_.Width) * sc);
  const auto b = num::ToInt32((static_cast<double>(s_.Top) + s_.Height) * t);
  if (!l || !tp || !r || !b) return std::nullopt;
  return WorkRectangle{*l, *tp, *r, *b};
}

}  // namespace dw
