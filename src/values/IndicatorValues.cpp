#include "values/IndicatorValues.h"

#include <memory>
#include <optional>

#include "extensions/PluginManager.h"
#include "extensions/Weather.h"
#include "playback/mixer/Mixer.h"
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
  Services.plugins.PluginIndicatorState = PluginIndicatorState;
  // The mute switches as the mixer table holds them: written at each touch
  // of a switch and read again from the device with the table.
  Services.mixer.MuteState = [](int32_t line) -> std::optional<int32_t> {
    const std::optional<bool> muted = GetSourceMute(line);
    if (!muted) return std::nullopt;
    return *muted ? 1 : 0;
  };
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
