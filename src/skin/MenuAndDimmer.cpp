#include "skin/MenuAndDimmer.h"

#include <cstdlib>
#include <string>

#include "platform/forms/Form.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/Step.h"

namespace dw {

void SetDimmerLevel(int level, bool force) {
  auto& skin = app().skin;
  DimmerWindow& dimmer = app().draw.Dimmer;
  if (level > 85 || level < 0 || dimmer.ErrorShown()) return;
  if (app().screen.CurScreen == "video_player.skin" && app().shell.builtinvideo) {
    dimmer.Hide();
    skin.LastDimmer = -1;
    return;
  }
  if (level == skin.LastDimmer && !force) return;
  skin.LastDimmer = static_cast<int16_t>(level);
  if (level == 0) {
    dimmer.Hide();
  } else {
    skin.dimmerlevel = static_cast<int16_t>(level);
    Step("SetDimmerLevel", [&] {
      const auto& slots = app().screen.Screens;
      if (slots.empty() || !slots[0].Get()) throw std::runtime_error("no main menu screen");
      const auto& menu = slots[0]->Window();
      dimmer.Move(menu.Left(), menu.Top(), menu.Width(), menu.Height());
    });
    dimmer.SetOpacity(level * 255 / 100);
    dimmer.SetClickThrough(true);
    dimmer.SetTopMost();
    dimmer.Show();
  }
  app().shell.Variables.Set("dimmerlevel", std::to_string(skin.dimmerlevel));
}

void PlaceMenuForm(bool resize, SkinForm& screen) {
  if (!resize) return;
  auto& window = screen.Window();
  // Each step is skipped on its own when a size it divides by is missing.
  Step("PlaceMenuForm", [&] {
    auto base = screen.DCPic(3);
    // Sizes and places are whole pixels: quotients round halves to even.
    auto w = screen.OW ? num::ToInt32(static_cast<double>(screen.W) * base.Width() / screen.OW) : std::nullopt;
    auto h = screen.OH ? num::ToInt32(static_cast<double>(screen.H) * base.Height() / screen.OH) : std::nullopt;
    if (w) window.SetBounds(window.Left(), window.Top(), *w, window.Height());
    if (h) window.SetBounds(window.Left(), window.Top(), window.Width(), *h);
  });
  // In 64 bits: a fixed place of INT_MIN has no 32-bit magnitude, and an
  // offset near the limit added to the centring would wrap.
  using platform::ClampToInt;
  if (screen.PosX < 0 && screen.PosY < 0) {
    window.Move(window.Left(), ClampToInt(-int64_t{screen.PosY}));
    window.Move(ClampToInt(-int64_t{screen.PosX}), window.Top());
  } else {
    if (auto top = num::ToInt32((screen.H - window.Height()) / 2.0))
      window.Move(window.Left(), ClampToInt(int64_t{*top} + screen.PosY));
    if (auto left = num::ToInt32((screen.W - window.Width()) / 2.0))
      window.Move(ClampToInt(int64_t{*left} + screen.PosX), window.Top());
  }
}

}  // namespace dw
