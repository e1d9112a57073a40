// Every label code family of the system in its place in the table. Rows and
// prefix slots whose work is not built yet are left empty and contribute
// nothing until their owner fills them.
#include <string>
#include <string_view>

#include "shell/App.h"
#include "values/ClockCodes.h"
#include "values/LabelFamilies.h"
#include "values/ListCodes.h"
#include "values/NavigationCodes.h"
#include "values/PhoneCodes.h"
#include "values/PlayerCodes.h"
#include "values/RadioCodes.h"
#include "values/SatelliteCodes.h"
#include "values/ProgramCodes.h"
#include "values/SensorCodes.h"
#include "values/WeatherCodes.h"

namespace dw {

namespace {

bool Begins(std::string_view lower, std::string_view prefix) { return lower.substr(0, prefix.size()) == prefix; }

// "sld;" code: the slider's position as a horizontal slider shows it.
std::string SliderValue(const LabelPart& part) {
  const auto& get = app().values.Labels.GetSliderValue;
  if (!get) return {};
  return std::to_string(get(part.lower.substr(4), false));
}

// "pluginmgr|" key "|" name: the plug-in manager's answer.
std::string PluginManagerValue(const LabelPart& part) {
  const auto& info = app().values.Labels.PluginManagerInfo;
  return info ? info(part.lower) : std::string();
}

}  // namespace

LabelFamilies BuiltInLabelFamilies() {
  LabelFamilies f;
  RegisterPhoneCodes(f);
  RegisterClockCodes(f);
  RegisterProgramCodes(f);
  RegisterListCodes(f);
  RegisterPlayerCodes(f);
  RegisterPlayerPrefixCodes(f);
  RegisterWeatherCodes(f);
  RegisterRadioCodes(f);
  RegisterSatelliteCodes(f);
  RegisterNavigationCodes(f);
  RegisterSensorCodes(f);
  f.SetPrefix(
      LabelPrefix::Slider, [](std::string_view lower) { return Begins(lower, "sld;"); }, SliderValue);
  f.SetPrefix(
      LabelPrefix::PluginManager, [](std::string_view lower) { return Begins(lower, "pluginmgr|"); },
      PluginManagerValue);
  return f;
}

}  // namespace dw
