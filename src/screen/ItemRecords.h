#pragma once
// The records of a screen's item tables. Rectangles are in design pixels;
// texts taken from skin lines keep their double quotes. A field that its
// line did not give stays 0, empty or false.
#include <cstdint>
#include <string>

namespace dw {

// One per B or K line, and one per slider (its touch area).
struct ButtonItem {
  std::string Id{};  // the item code, lower case
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  std::string Command{};     // run on release, in its double quotes
  std::string SecondText{};  // "&..." runs at touch-down, "@..." on hold; a slider's number
  int16_t NormalChar = 0;  // keyboard keys: typed without shift
  int16_t ShiftedChar = 0; // keyboard keys: typed with shift
  int16_t KeyNumber = 0;   // keyboard keys: read by nothing

  bool operator==(const ButtonItem&) const = default;
};

// One per L line.
struct LabelItem {
  std::string Id{};
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t Colour = 0;  // red + green * 256 + blue * 65536
  int16_t FontSize = 0;  // points at design size
  std::string FontName{};  // quoted, maybe with ":B" for bold
  std::string Code{};      // value code, quoted
  std::string Mode{};      // look and format, quoted

  bool operator==(const LabelItem&) const = default;
};

// One per slider line.
struct SliderItem {
  int32_t Left = 0;  // the track
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  bool Vertical = false;
  std::string Style{};  // a style number or a quoted picture name; empty when its picture is missing
  int32_t ThumbSize = 0;
  std::string Code{};
  std::string Extra{};
  int32_t LastValue = 0;  // -1 until first drawn
  // Drawn in its disabled look: it shows the mixer and there is none.
  bool NoMixer = false;

  bool operator==(const SliderItem&) const = default;
};

// One per I, J or M line.
struct IndicatorItem {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  std::string Code{};  // quoted, without its ":a" and ":f" marks
  bool KeepAspect = false;
  bool Fade = false;
  std::string State{};  // what was drawn last

  bool operator==(const IndicatorItem&) const = default;
};

}  // namespace dw
