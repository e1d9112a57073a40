#include "values/IndicatorValues.h"

#include <memory>

#include "extensions/PluginManager.h"
#include "extensions/modWeather.h"
#include "shell/App.h"
#include "values/GetIndicatorState.h"
#include "values/OnlineProbe.h"

namespace dw {

namespace {
std::unique_ptr<IndicatorValues>& Instance() {
  static std::unique_ptr<IndicatorValues> instance;
  return instance;
}
}  // namespace

IndicatorValues::IndicatorValues() {
  Services.Online = [] { return HasDefaultRoute(); };
  Services.weather.WeatherLoaded = [] { return app().weather.WeatherLoaded; };
  Services.weather.WeatherIconPaths = WeatherIconPaths;
  Services.plugins.plgmgr_GetState = plgmgr_GetState;
}

IndicatorValues& indicatorValues() {
  auto& p = Instance();
  if (!p) p = std::make_unique<IndicatorValues>();
  return *p;
}

void ResetIndicatorValues() { Instance() = std::make_unique<IndicatorValues>(); }

void InstallIndicatorStates() {
  app().screen.Hooks.GetIndicatorState = [](const std::string& code, ScreenHandle screen) {
    return GetIndicatorState(code, screen);
  };
}

}  // namespace dw
