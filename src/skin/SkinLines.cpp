/*
 * Sorts a skin line by its first letters into a kind and hands it to the code that applies that
 * kind. Classifying changes nothing and depends on the text alone, except that SurfaceModeAllowed
 * decides whether an "IL" line is a list look. Dispatching keeps no state of its own between
 * lines, so lines take effect in the order the caller passes them. The style and app frame lines
 * are carried out here; the other kinds go to the screen's own methods or to separate handlers.
 */
#include "skin/SkinLines.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/forms/PictureBox.h"
#include "screen/ItemFields.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/Text.h"
#include "skin/ListSkinLines.h"
#include "skin/PassedOnLines.h"
#include "skin/PictureSkinLines.h"
#include "skin/ScrollingTextLine.h"
#include "skin/SkinOptions.h"
#include "skin/SkinText.h"
#include "skin/TimerWheelLines.h"
#include "skin/WindowSkinLines.h"

namespace dw {

namespace {

// Counts every field of the line, the leading code included.
constexpr size_t kSliderFields = 15;
constexpr int32_t kSkinLinesLargestColour = 0xFFFFFF;

SkinLineKind ClassifyI(std::string_view line) {
  // When surface mode is not allowed, an "IL" line matches none of the tests below and ends as an
  // indicator. The four prefixes differ in their second letter, so their order does not matter.
  if (text::IStartsWith(line, "IL") && SurfaceModeAllowed()) return SkinLineKind::ListLook;
  if (text::IStartsWith(line, "IMG")) return SkinLineKind::Picture;
  if (text::IStartsWith(line, "IDL")) return SkinLineKind::IdleTime;
  if (text::IStartsWith(line, "INC")) return SkinLineKind::Include;
  return SkinLineKind::Indicator;
}

SkinLineKind ClassifyS(std::string_view line) {
  const auto fields = items::SplitFields(line);
  // A slider needs exactly this many fields and a first field other than "SD"; with 14 or 16
  // fields the line is a list look.
  if (!text::IEquals(fields.front(), "SD") && fields.size() == kSliderFields) return SkinLineKind::Slider;
  return SkinLineKind::ListLook;
}

// The frame's colour: a sum that is no colour leaves it unchanged.
void SetFrameColour(platform::PictureBox& frame, int64_t colour) {
  // The sum arrives in 64 bits, so a large field times its factor is still exact here and is
  // refused instead of wrapping into a valid colour.
  if (colour < 0 || colour > kSkinLinesLargestColour) return;
  frame.SetBackColour(static_cast<uint32_t>(colour));
}

// colour + field x factor, the field read as a whole number.
void AddToFrameColour(platform::PictureBox& frame, std::optional<std::string_view> field, int64_t factor) {
  // Starts from the colour the frame has now, so successive calls add up. With colour 10, field 2
  // and factor 256 the result is 522.
  if (auto part = items::Whole32(field)) SetFrameColour(frame, int64_t{frame.BackColour()} + *part * factor);
}

// A design value scaled to shown pixels and rounded, halves to even.
std::optional<int32_t> Shown(std::optional<std::string_view> field, int32_t shown, int32_t design) {
  // A field of 100 with a design width of 640 shown at 320 gives 50. A result that does not fit 32
  // bits gives no value, and the caller then leaves that edge alone.
  auto v = items::Leading(field);
  auto scaled = v ? items::Scaled(*v, shown, design) : std::nullopt;
  return scaled ? num::ToInt32(*scaled) : std::nullopt;
}

void AddStyleLine(SkinForm& screen, std::string_view line) {
  const auto fields = items::SplitFields(line);
  if (auto name = items::Unquoted(items::Field(fields, 1))) screen.AddStyle(*name);
}

}  // namespace

SkinLineKind ClassifySkinLine(std::string_view line) {
  // Also guards front() below, which needs a character. Only this test trims: a line that starts
  // with a blank before its letter falls to the default and counts as a comment.
  if (text::TrimSpaces(line).empty()) return SkinLineKind::Blank;
  switch (text::ToUpperAscii(line.front())) {
    case '/': return SkinLineKind::Option;
    case 'B':
    case 'K': return SkinLineKind::Button;
    case 'L': return SkinLineKind::Label;
    case 'N': return text::IStartsWith(line, "NG") ? SkinLineKind::GestureZone : SkinLineKind::Comment;
    case 'A': return SkinLineKind::AppFrame;
    case 'Y': return SkinLineKind::Style;
    case 'S': return ClassifyS(line);
    case 'P': return SkinLineKind::PhoneList;
    case 'I': return ClassifyI(line);
    case 'F': return SkinLineKind::Flash;
    case 'J':
    case 'M': return SkinLineKind::PictureIndicator;
    case 'T': return SkinLineKind::TimerWheelTextbox;
    case 'R': return SkinLineKind::ScrollingLabel;
    case 'C': return SkinLineKind::CutRect;
    case 'V': return SkinLineKind::Opacity;
    case 'X': return SkinLineKind::PlugIn;
    default: return SkinLineKind::Comment;
  }
}

void DispatchSkinLine(SkinForm& screen, const SkinSource& source, SkinText& text, std::string& line) {
  switch (ClassifySkinLine(line)) {
    case SkinLineKind::Option: ApplySkinOption(screen, source, text, line); break;
    case SkinLineKind::Button: screen.AddBtn(line); break;
    case SkinLineKind::Label: screen.Addlbl(line); break;
    // A zone already there is refused as a duplicate key.
    case SkinLineKind::GestureZone: screen.NGs.Add(line); break;
    case SkinLineKind::AppFrame: PlaceAppFrame(screen, line); break;
    case SkinLineKind::Style: AddStyleLine(screen, line); break;
    case SkinLineKind::Slider: screen.AddSldr(line); break;
    case SkinLineKind::Include: IncludeLine(text, source, line); break;
    case SkinLineKind::ListLook:
      // Both "I" and "S" lines can be list looks, so the first letter is looked at again to choose
      // the handler.
      if (text::ToUpperAscii(line.front()) == 'I') ApplyListLookLine(screen, line);
      else ApplyListSLine(screen, line);
      break;
    case SkinLineKind::PhoneList: ApplyPhoneListLine(screen, line); break;
    case SkinLineKind::Indicator: screen.AddInd(line); break;
    case SkinLineKind::Picture: ApplyPictureLine(screen, line); break;
    case SkinLineKind::IdleTime: ApplyIdleLine(screen, line); break;
    case SkinLineKind::Flash: screen.AddFlash(line); break;
    case SkinLineKind::PictureIndicator: AddPictureIndicatorLine(screen, source.file, line); break;
    case SkinLineKind::TimerWheelTextbox: ApplyTLine(screen, source.file, line); break;
    case SkinLineKind::ScrollingLabel: ApplyScrollingTextLine(screen, line); break;
    case SkinLineKind::CutRect: ApplyCutLine(screen, line); break;
    case SkinLineKind::Opacity: ApplyOpacityLine(screen, line); break;
    case SkinLineKind::PlugIn: ApplyPlugInLine(line); break;
    // Blank lines and comments change nothing.
    default: break;
  }
}

void PlaceAppFrame(SkinForm& screen, const std::string& line) {
  // Stored before the box is looked up, so the screen keeps the line even when it has no picture
  // box 5.
  screen.AppWindow = line;
  const auto f = items::SplitFields(line);
  platform::PictureBox* frame = screen.Pic(5);
  if (!frame) return;
  const int32_t w = screen.W, h = screen.H, ow = screen.OW, oh = screen.OH;
  // Each edge on its own: a missing field or a zero design size skips it.
  if (auto v = Shown(items::Field(f, 1), w, ow)) frame->Move(*v, frame->Bounds().y);
  // Bounds are read afresh for each edge, so an edge set by an earlier step is kept.
  if (auto v = Shown(items::Field(f, 2), h, oh)) frame->Move(frame->Bounds().x, *v);
  if (auto v = Shown(items::Field(f, 3), w, ow))
    frame->SetBounds(frame->Bounds().x, frame->Bounds().y, *v, frame->Bounds().h);
  if (auto v = Shown(items::Field(f, 4), h, oh))
    frame->SetBounds(frame->Bounds().x, frame->Bounds().y, frame->Bounds().w, *v);
  // The frame has no border of its own to take away.
  if (auto red = items::Field(f, 5); red && !red->empty())
    if (auto v = items::Whole32(red)) SetFrameColour(*frame, *v);
  // Red has to come first because it replaces the colour, while green and blue are added to it.
  // Fields 16, 32 and 48 give 16, then 8208, then 3153936, which is 0x302010. A part whose sum is
  // out of range is left out and the others still count.
  AddToFrameColour(*frame, items::Field(f, 6), 256);
  AddToFrameColour(*frame, items::Field(f, 7), 65536);
  frame->ZOrder();
}

}  // namespace dw
