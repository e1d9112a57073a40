#include "shell/App.h"

#include "screen/IndicatorGates.h"
#include "shell/SystemState.h"
#include "values/IndicatorValues.h"

namespace dw {
namespace {

// The App in use, at hand for app(): nearly every step of the program asks
// for it (every label code on every refresh), so it costs one load, not a
// guarded static each time. Set with each new App; cleared once the App
// itself is gone at exit.
App* gCurrentApp = nullptr;

struct AppInstance {
  // Declared first, so it runs after the App has been destroyed: while the
  // App's members go away app() still answers the App, as before.
  struct ForgetCurrent {
    ~ForgetCurrent() { gCurrentApp = nullptr; }
  } forget;
  std::unique_ptr<App> app;
};

AppInstance& Instance() {
  static AppInstance instance;
  return instance;
}

}  // namespace

App& app() {
  if (gCurrentApp) return *gCurrentApp;
  std::unique_ptr<App>& p = Instance().app;
  if (!p) p = std::make_unique<App>();
  gCurrentApp = p.get();
  return *p;
}

void ResetApp() {
  std::unique_ptr<App> fresh = std::make_unique<App>();
  // The old App's members, destroyed below, already find the new one.
  gCurrentApp = fresh.get();
  Instance().app = std::move(fresh);
  ResetSystemState();
  ResetIndicatorValues();
  ResetIndicatorGates();
}

}  // namespace dw
