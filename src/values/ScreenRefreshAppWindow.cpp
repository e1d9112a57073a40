// The embedded program window: kept over its rectangle of the screen while
// the work area keeps the size the heartbeat recorded, and kept shown. Two
// programs get a little care of their own: one whose sound needs the wave
// volume written again, one whose warning box is confirmed.
#include <cstdint>
#include <optional>
#include <string_view>
#include <stdexcept>
#include <string>
#include <vector>

#include "command/words/ScreenChangeSteps.h"
#include "platform/forms/Form.h"
#include "screen/frmSkin.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/Step.h"
#include "shell/Text.h"
#include "values/ScreenRefresh.h"

namespace dw {

namespace {

constexpr const char* kScreenRefreshAppWindowStep = "UpdateScreen";

// A design coordinate in screen pixels: v x shown / design, rounded halves
// to even. Raises when the design size is 0 or the result does not fit.
int32_t Scaled(double v, int32_t shown, int32_t design) {
  if (design == 0) throw std::invalid_argument("no design size");
  const std::optional<int32_t> r = num::ToInt32(v * shown / design);
  if (!r) throw std::out_of_range("embedded window place out of range");
  return *r;
}

// A scaled coordinate moved by the screen's offset; raises past 32 bits.
int32_t Offset(int32_t v, int32_t by) {
  const int64_t r = int64_t{v} + by;
  if (r < INT32_MIN || r > INT32_MAX) throw std::out_of_range("embedded window place out of range");
  return static_cast<int32_t>(r);
}

}  // namespace

void ScreenRefresh::PlaceAppWindow() {
  frmSkin& s = Screen();
  if (s.AppName.empty() || s.AppWindow.empty()) return;
  // While the work area changes size the heartbeat moves windows itself.
  const HeartbeatState& beat = app().screen.Heartbeat;
  if (ScreenSize{beat.ScreenWidth, beat.ScreenHeight} != beat.KnownScreenSize) return;
  RefreshServices& services = app().values.Refresh.Services;
  const std::string name = text::ToLower(s.AppName);

  if (name == "viamichelin" && services.ApplySourceVolume)
    Step(kScreenRefreshAppWindowStep, [&] { services.ApplySourceVolume(app().mixer.MixerWaveLine); });
  if (name == "routis" && services.GetWindowCaption) {
    Step(kScreenRefreshAppWindowStep, [&] {
      const platform::WindowHandle window = app().command.ExtAppWnd;
      if (services.GetWindowCaption(window) != "Warning") return;
      if (services.SetForeground) services.SetForeground(window);
      if (services.SendKeysToApp) services.SendKeysToApp(window, "{ENTER}");
    });
  }
  if (Gone()) return;

  Step(kScreenRefreshAppWindowStep, [&] {
    frmSkin& f = Screen();
    // "code,x,y,w,h": fewer fields place nothing.
    const std::vector<std::string_view> fields = text::SplitAt(f.AppWindow, ',');
    if (fields.size() < 5) throw std::invalid_argument("AppWindow has fewer than five fields");
    const int32_t left = Offset(Scaled(num::LeadingNumber(fields[1]), f.W, f.OW), f.PosX);
    const int32_t top = Offset(Scaled(num::LeadingNumber(fields[2]), f.H, f.OH), f.PosY);
    const int32_t width = Scaled(num::LeadingNumber(fields[3]), f.W, f.OW);
    const int32_t height = Scaled(num::LeadingNumber(fields[4]), f.H, f.OH);
    // The web browser screen places its window itself.
    if (app().screen.CurScreen != "wbrowser.skin" && services.EmbedAppWindow)
      services.EmbedAppWindow(f.AppName, left, top, width, height, f.hWnd());
  });
  if (Gone()) return;
  Step(kScreenRefreshAppWindowStep, [&] { ShowAppWindow(Screen().AppName, !Screen().Window().Visible()); });
}

}  // namespace dw
