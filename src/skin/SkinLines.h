#pragma once
// The lines of a skin file after the picture line: option lines begin with
// "/", every other line that is not blank goes to a handler chosen by its
// first character in upper case. This file tells the kinds apart and handles the
// buttons, labels, gesture-free zones, the program frame, styles, sliders,
// indicators, and hands the other kinds to the files of their handlers:
// list lines (ListSkinLines.h), picture and idle lines (PictureSkinLines.h),
// picture indicators and plug-ins (PassedOnLines.h), timers, the wheel and
// text boxes (TimerWheelLines.h), the scrolling text (ScrollingTextLine.h),
// window cuts and opacity (WindowSkinLines.h). Flash lines go to the
// screen whole.
#include <string>
#include <string_view>

namespace dw {

class SkinForm;
class SkinText;
struct SkinSource;

enum class SkinLineKind {
  Blank,             // nothing but blanks
  Option,            // begins with "/"
  Comment,           // any other first character, or an N line that is not NG
  Button,            // B or K
  Label,             // L
  GestureZone,       // NG
  AppFrame,          // A: where an outside program's window is embedded
  Style,             // Y
  Slider,            // S with exactly 15 fields, code field not "SD"
  ListLook,          // any other S line; IL while "usedx" is true
  PhoneList,         // P
  Picture,           // IMG
  IdleTime,          // IDL
  Include,           // INC
  Indicator,         // any other I line
  Flash,             // F
  PictureIndicator,  // J or M
  TimerWheelTextbox, // T
  ScrollingLabel,    // R
  CutRect,           // C
  Opacity,           // V
  PlugIn,            // X
};

SkinLineKind ClassifySkinLine(std::string_view line);

// Handles one line after the picture line of the screen being loaded, as
// read (not trimmed): blank lines are skipped, option lines applied, item
// lines handed to their handler. A label line's commas outside quotes
// become the character 0.
void DispatchSkinLine(SkinForm& screen, const SkinSource& source, SkinText& text, std::string& line);

// The A line: stores it in AppWindow and places and colours the program
// frame, box 5, each step on its own.
void PlaceAppFrame(SkinForm& screen, const std::string& line);

}  // namespace dw
