#include "playback/EmbeddedApps.h"

#include <optional>
#include <vector>

#include "platform/loop/EventLoop.h"
#include "platform/Runtime.h"
#include "playback/source/SourceScreens.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/AppWindows.h"
#include "shell/Numbers.h"
#include "shell/Text.h"

namespace dw {
namespace {

using appwindows::GetWindowCaption;
using appwindows::SetForeground;

// Brings the window forward and types the keys; a part of the notation
// that means nothing is skipped with one line.
void TypeInto(platform::WindowHandle window, const std::string& keys) {
  SetForeground(window);
  appwindows::TypeKeys(window, keys);
}

// Field i of the window line scaled to shown pixels and offset, rounded
// once the whole expression is worked out; none for a missing field or a
// design size of 0.
std::optional<int32_t> Scaled(const std::vector<std::string_view>& fields, std::size_t i, int32_t shown, int32_t design,
                              double offset) {
  if (i >= fields.size() || design == 0) return std::nullopt;
  const double value = num::LeadingNumber(fields[i]) * shown / design + offset;
  return num::ToInt32(value);
}

}  // namespace

void PlaceAppWindow(SkinForm& screen) {
  if (app().runtime) app().runtime->Loop().DoEvents();
  if (screen.AppName.empty()) return;
  const std::vector<std::string_view> fields = text::SplitAt(screen.AppWindow, ',');
  if (!screen.Window().Visible()) return;
  auto left = Scaled(fields, 1, screen.W, screen.OW, 1.0 + screen.PosX);
  auto top = Scaled(fields, 2, screen.H, screen.OH, 1.0 + screen.PosY);
  auto width = Scaled(fields, 3, screen.W, screen.OW, 0);
  auto height = Scaled(fields, 4, screen.H, screen.OH, 0);
  if (!left || !top || !width || !height) return;
  appwindows::EmbedAppWindow(screen.AppName, *left, *top, *width, *height, screen.hWnd().id);
}

void SendKeysToApp(const std::string& keys) {
  const uint64_t navigation = app().screen.Services.navigation.IGuidanceWnd;
  if (text::ToLower(app().shell.gpsname) == "iguidance" && app().screen.CurScreen.find("gps") != std::string::npos) {
    TypeInto(navigation, keys);
    return;
  }
  const uint64_t outside = app().command.ExtAppWnd;
  if (outside != 0 && !GetWindowCaption(outside).empty()) TypeInto(outside, keys);
}

}  // namespace dw
