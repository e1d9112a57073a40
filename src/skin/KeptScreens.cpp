#include "skin/KeptScreens.h"

#include <algorithm>
#include <string>

#include "platform/forms/Form.h"
#include "screen/frmSkin.h"
#include "shell/App.h"
#include "shell/Step.h"

namespace dw {
namespace {

std::vector<ScreenHandle>& Kept() { return app().skin.KeptScreens; }

// Frees the kept screens for which drop answers true (and forgets those
// unloaded by anyone else meanwhile).
template <typename Pred>
void FreeKept(Pred drop) {
  auto& kept = Kept();
  kept.erase(std::remove_if(kept.begin(), kept.end(),
                            [&](const ScreenHandle& h) {
                              const frmSkin* screen = h.Get();
                              if (!screen) return true;
                              if (!drop(*screen)) return false;
                              UnloadScreen(h);
                              return true;
                            }),
             kept.end());
}

}  // namespace

void KeepScreen(ScreenHandle screen) {
  frmSkin* s = screen.Get();
  if (!s) return;
  const std::string program = s->AppName;
  FreeKept([&](const frmSkin& other) { return other.AppName == program; });
  Step("KeepScreen", [&] { s->Window().Hide(); });
  Step("KeepScreen", [&] { s->ReleaseForKeeping(); });
  Kept().push_back(screen);
}

void FreeLostKeptScreens() {
  const auto& find = app().skin.Switch.FindAppWindow;
  FreeKept([&](const frmSkin& screen) {
    // A finder that fails cannot tell the program is gone: the screen stays.
    bool found = true;
    if (find) Step("FindAppWindow", [&] { found = find(screen.AppName); });
    return !found;
  });
}

void FreeKeptScreens() {
  FreeKept([](const frmSkin&) { return true; });
}

}  // namespace dw
