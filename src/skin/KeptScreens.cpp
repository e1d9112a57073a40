#include "skin/KeptScreens.h"

#include <algorithm>
#include <string>

#include "platform/forms/Form.h"
#include "screen/SkinForm.h"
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
                              const SkinForm* screen = h.Get();
                              if (!screen) return true;
                              if (!drop(*screen)) return false;
                              UnloadScreen(h);
                              return true;
                            }),
             kept.end());
}

}  // namespace

void KeepScreen(ScreenHandle screen) {
  SkinForm* s = screen.Get();
  if (!s) return;
  const std::string program = s->AppName;
  FreeKept([&](const SkinForm& other) { return other.AppName == program; });
  Step("KeepScreen", [&] { s->Window().Hide(); });
  Step("KeepScreen", [&] { s->ReleaseForKeeping(); });
  Kept().push_back(screen);
}

void FreeLostKeptScreens() {
  const auto& find = app().skin.Switch.FindAppWindow;
  FreeKept([&](const SkinForm& screen) {
    // A finder that fails cannot tell the program is gone: the screen stays.
    bool found = true;
    if (find) Step("FindAppWindow", [&] { found = find(screen.AppName); });
    return !found;
  });
}

void FreeKeptScreens() {
  FreeKept([](const SkinForm&) { return true; });
}

}  // namespace dw
