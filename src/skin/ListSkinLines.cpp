/*
 * Turns the list lines of a skin into settings of the screen's touch lists. Each entry point
 * splits its line, picks the list it concerns and does nothing when the screen has no such list.
 * The size lines share one routine, steered by a table of field positions per layout, while the
 * two look lines have code of their own. Lines act in the order they come: the display mode in
 * force when a size line is read decides whether that line also becomes a zone without gestures.
 */
#include "skin/ListSkinLines.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

#include "command/Variables.h"
#include "platform/forms/Form.h"
#include "screen/ItemFields.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/Text.h"
#include "touchlist/TouchList.h"

namespace dw {

namespace {

using Fields = std::vector<std::string_view>;
// Field 0 holds the line's code, never a property, so 0 is free to mean "not set".
constexpr size_t kNone = 0;

// Where a size line keeps each property; kNone: the line does not set it.
struct SizeLayout {
  // A colour entry is the first of three fields in a row. In the playlist layout, for example, the
  // file colour at 5 takes fields 5, 6 and 7.
  size_t dir, file, selBack, sel, transparency, fontSize, fontName, alignment;
  bool fileFromDir;  // the file colour copies the folder colour
};

constexpr SizeLayout kCustomOrBrowser{5, kNone, 11, 14, 17, 18, 19, kNone, true};  // 20 fields
constexpr SizeLayout kPlaylist{kNone, 5, 14, 17, 20, 21, 22, kNone, false};        // 23 fields
constexpr SizeLayout kBrowser{11, 14, 17, 20, 23, 24, 25, kNone, false};           // 26 fields
constexpr SizeLayout kPhone{kNone, 5, 11, 14, 17, 18, 19, 20, false};              // P line

// A number field: the number the text begins with, rounded; nothing when
// there is no field or the value does not fit.
std::optional<int32_t> Number32(const Fields& f, size_t i) {
  auto v = items::Leading(items::Field(f, i));
  return v ? num::ToInt32(*v) : std::nullopt;
}
std::optional<int16_t> Number16(const Fields& f, size_t i) {
  auto v = items::Leading(items::Field(f, i));
  return v ? num::ToInt16(*v) : std::nullopt;
}

// Trimmed, first and last characters dropped.
std::optional<std::string> Quoted(const Fields& f, size_t i) { return items::Unquoted(items::Trimmed(items::Field(f, i))); }

void SetColour(int32_t& colour, const Fields& f, size_t first) {
  if (auto c = items::ColourOf(items::Field(f, first), items::Field(f, first + 1), items::Field(f, first + 2))) colour = *c;
}

// One edge of the list's place.
void SetEdge(TouchList& list, const Fields& f, size_t i) {
  auto v = items::Whole32(items::Field(f, i));
  if (!v) return;
  // The bounds are read afresh for each edge, so one unreadable field leaves that edge as it was.
  // With only field 3 readable, as 200, the width becomes 200 and the rest stays.
  platform::Rect r = list.Bounds();
  int* edges[] = {&r.x, &r.y, &r.w, &r.h};
  *edges[i - 1] = *v;
  list.SetBounds(r.x, r.y, r.w, r.h);
}

// The list counts as shown once its size line has been handled, even if no field could be read. A
// look line that sets the fast mode later adds no zone for this line.
void ApplySizeLine(SkinForm& screen, TouchList& list, bool& shown, const std::string& line, const SizeLayout& at) {
  const Fields f = items::SplitFields(line);
  for (size_t i = 1; i <= 4; ++i) SetEdge(list, f, i);
  if (at.dir != kNone) SetColour(list.DirRGB, f, at.dir);
  // Must follow the folder colour's own step. If that colour was unreadable, the file colour still
  // takes the folder colour the list already had.
  if (at.fileFromDir) list.FileRGB = list.DirRGB;
  if (at.file != kNone) SetColour(list.FileRGB, f, at.file);
  SetColour(list.SelBackRGB, f, at.selBack);
  SetColour(list.SelRGB, f, at.sel);
  // A field reading true gives an opaque list.
  if (auto field = items::Field(f, at.transparency))
    if (auto on = num::ParseSwitch(*field, app().shell.DecimalComma)) list.Transparency = !*on;
  if (auto field = items::Field(f, at.fontSize)) {
    std::string size(*field);
    if (app().shell.DecimalComma) std::replace(size.begin(), size.end(), '.', ',');
    if (auto v = items::Whole32(size)) list.FSize = std::to_string(*v);
  }
  if (auto name = Quoted(f, at.fontName)) list.Fname = *name;
  if (at.alignment != kNone)
    if (auto a = Number16(f, at.alignment)) list.Alignment = *a;
  // A fast-mode list is a zone where no gesture starts; the same line twice adds it once.
  if (list.DisplayMode == 3) screen.NGs.Add(line);
  shown = true;
}

void ApplyBrowserLook(TouchList& list, const std::string& line) {
  const Fields f = items::SplitFields(line);
  if (auto v = Number16(f, 1)) list.Alignment = *v;
  if (auto v = Number16(f, 2)) {
    list.DisplayMode = *v;
    // The fast mode falls back to 0 where it is not allowed; other mode numbers are kept as read.
    if (list.DisplayMode == 3 && !SurfaceModeAllowed()) list.DisplayMode = 0;
  }
  if (auto v = Number32(f, 3)) list.IconWidth = *v;
  if (auto v = Number32(f, 4)) list.IconHeight = *v;
  // Unlike the other fields, a missing tag still changes the list: it becomes "DEFAULT", as does
  // one that is empty after its variables are expanded.
  std::string tag = Quoted(f, 5).value_or("");
  ExpandVariables(tag);
  list.Tag = tag.empty() ? "DEFAULT" : tag;
  if (auto types = Quoted(f, 6)) {
    std::string expanded = *types;
    list.FileTypes = ExpandVariables(expanded);
  }
  if (auto field = items::Trimmed(items::Field(f, 7)))
    if (auto on = num::ParseSwitch(*field, app().shell.DecimalComma)) list.ShowExt = *on ? 1 : 0;
}

// "RGB" and hexadecimal digits: the digits as one number, no byte swap.
std::optional<int32_t> HexColour(std::string_view field) {
  if (field.size() <= 3) return std::nullopt;
  // The first three characters are dropped unchecked. "RGBFF0000" leaves FF0000, which gives
  // 16711680.
  const std::string_view digits = field.substr(3);
  uint32_t value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
  // The digits must run to the end of the field and fit 32 bits, so "RGB12G4" or nine significant
  // digits give no colour.
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return static_cast<int32_t>(value);
}

bool IsColourForm(std::string_view field) { return text::IStartsWith(field, "RGB"); }

}  // namespace

void ApplyListSLine(SkinForm& screen, const std::string& line) {
  const Fields f = items::SplitFields(line);
  if (f.empty()) return;
  // Tested before the field count, so a look line is never taken for a size line, however many
  // fields it has.
  if (text::IEquals(f.front(), "SD")) {
    if (screen.DL) ApplyBrowserLook(*screen.DL, line);
    return;
  }
  switch (f.size()) {
    case 20: {
      // Two lists share the 20-field layout; the line's first two characters tell them apart.
      const bool custom = line.size() >= 2 && text::IEquals(std::string_view(line).substr(0, 2), "SC");
      TouchList* list = custom ? screen.CL : screen.DL;
      if (list) ApplySizeLine(screen, *list, custom ? screen.ShowCL : screen.ShowDL, line, kCustomOrBrowser);
      break;
    }
    case 23:
      if (screen.PL) ApplySizeLine(screen, *screen.PL, screen.ShowPL, line, kPlaylist);
      break;
    case 26:
      if (screen.DL) ApplySizeLine(screen, *screen.DL, screen.ShowDL, line, kBrowser);
      break;
    default: break;  // no list line has this many fields
  }
}

void ApplyPhoneListLine(SkinForm& screen, const std::string& line) {
  if (screen.PB) ApplySizeLine(screen, *screen.PB, screen.ShowPB, line, kPhone);
}

void ApplyListLookLine(SkinForm& screen, const std::string& line) {
  const Fields f = items::SplitFields(line);
  auto name = items::Field(f, 1);
  TouchList* list = name ? screen.Window().FindAs<TouchList>(*name) : nullptr;
  if (!list) return;
  // Set as soon as the list is found, even when no later field can be read.
  list->DisplayMode = 3;
  if (auto back = items::Field(f, 2)) {
    // Field 2 decides how field 3 is read: both as colours, or both as picture names. Without
    // field 2, field 3 is passed over too.
    if (IsColourForm(*back)) {
      if (auto c = HexColour(*back)) list->BackRGB = *c;
      if (auto lines = items::Field(f, 3))
        if (auto c = HexColour(*lines)) list->LineColor = *c;
    } else {
      list->UnSelBMP = std::string(*back);
      if (auto sel = items::Field(f, 3)) list->SelBMP = std::string(*sel);
    }
  }
  if (auto end = items::Field(f, 4)) list->EndBMP = std::string(*end);
  if (auto v = Number16(f, 5)) list->UseLimit = *v;
  // The field is in hundredths: 150 gives a force of 1.5.
  if (auto v = items::Leading(items::Field(f, 6))) list->DragForce = *v / 100.0;
  if (auto v = Number32(f, 7)) list->MaxSpeed = *v;
}

bool SurfaceModeAllowed() {
  auto v = app().shell.Variables.Get("usedx");
  if (!v) return true;
  return num::ParseSwitch(*v, app().shell.DecimalComma).value_or(true);
}

}  // namespace dw
