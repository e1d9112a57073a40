#include "skin/TimerWheelLines.h"

#include <initializer_list>
#include <string_view>
#include <vector>

#include "draw/TouchWheel.h"
#include "platform/pixels/Rect.h"
#include "screen/ItemFields.h"
#include "screen/SkinForm.h"
#include "shell/Text.h"
#include "skin/PictureSkinLines.h"

namespace dw {

namespace {

using Fields = std::vector<std::string_view>;

// A wheel line: the code, the place, nine press and nine hold commands.
// Zone commands hold no comma, so the count alone tells a wheel line.
constexpr size_t kWheelFields = 23;
// The GPS location screen's line gives a button and a label from its
// fields up to 18.
constexpr size_t kLocationFields = 19;
constexpr const char* kLocationScreen = "mappoint_gps_location.skin";

bool IsTimerLine(const Fields& f) {
  return !f.empty() && f[0].size() >= 3 && text::IEquals(f[0].substr(0, 3), "TMR");
}

// code followed by the fields named, joined by commas.
std::string Joined(std::string code, const Fields& f, std::initializer_list<size_t> picks) {
  for (size_t i : picks) {
    code += ',';
    code += f[i];
  }
  return code;
}

// The one wheel of the screen takes the line: no gesture starts on it, its
// place (design pixels, scaled at the first show) comes from fields 1 to 4,
// each on its own, and its Tag keeps the line for the zone commands.
void ApplyWheelLine(SkinForm& screen, const std::string& line, const Fields& f) {
  screen.NGs.Add(line);  // a line already there stays once
  TouchWheel& wheel = screen.LoadWheel();
  platform::Rect b = wheel.Bounds();
  if (auto v = items::Whole32(items::Field(f, 1))) b.x = *v;
  if (auto v = items::Whole32(items::Field(f, 2))) b.y = *v;
  if (auto v = items::Whole32(items::Field(f, 3))) b.w = *v;
  if (auto v = items::Whole32(items::Field(f, 4))) b.h = *v;
  wheel.SetBounds(b.x, b.y, b.w, b.h);
  wheel.Tag = line;
  screen.ShowTW = true;
}

// The GPS location screen shows the line as a button (place, command
// field 17, second text field 18) and a label (place, colour fields 9 to
// 11, font size 15, font 16, code 17, mode 18).
void ApplyLocationLine(SkinForm& screen, const Fields& f) {
  if (f.size() < kLocationFields) return;
  screen.AddBtn(Joined("BXX", f, {1, 2, 3, 4, 17, 18}));
  std::string label = Joined("LXX", f, {1, 2, 3, 4, 9, 10, 11, 15, 16, 17, 18});
  screen.Addlbl(label);
}

}  // namespace

void ApplyTLine(SkinForm& screen, const std::string& skinFile, const std::string& line) {
  const Fields f = items::SplitFields(line);
  if (IsTimerLine(f)) {
    if (auto v = SecondsField(line)) screen.TIMESet = *v;
  } else if (f.size() == kWheelFields) {
    ApplyWheelLine(screen, line, f);
  } else if (text::ToLower(skinFile) == kLocationScreen) {
    ApplyLocationLine(screen, f);
  } else {
    screen.AddTextbox(line);
  }
}

}  // namespace dw
