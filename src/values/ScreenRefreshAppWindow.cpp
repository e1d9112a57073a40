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
#include "screen/AppWindowPlace.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/Step.h"
#include "shell/Text.h"
#include "values/ScreenRefresh.h"

namespace dw {

namespace {

constexpr const char* kScreenRefreshAppWindowStep = "UpdateScreen";

}  // namespace

void ScreenRefresh::PlaceAppWindow() {
  SkinForm& s = Screen();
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
    SkinForm& f = Screen();
    const platform::Rect place = AppWindowPlace(f);
    // The web browser screen places its window itself.
    if (app().screen.CurScreen != "wbrowser.skin" && services.EmbedAppWindow)
      services.EmbedAppWindow(f.AppName, place.x, place.y, place.w, place.h, f.hWnd());
  });
  if (Gone()) return;
  Step(kScreenRefreshAppWindowStep, [&] { ShowAppWindow(Screen().AppName, !Screen().Window().Visible()); });
}

}  // namespace dw
