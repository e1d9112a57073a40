// Automatic day and night: the day/night state from the clock or the GPS
// position, then the dimmer or the gamma for it, then the day or night skin
// folder. Switching the folder unloads every screen, this one included, so
// the refresh ends after a switch.
#include <cstdint>
#include <string>

#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Step.h"
#include "values/ScreenRefresh.h"

namespace dw {

namespace {

constexpr const char* kScreenRefreshDayNightStep = "UpdateScreen";
constexpr int16_t kAutomatic = 2;

bool UsesGps(int16_t gammamode) { return gammamode == 3 || gammamode == 5; }
bool UsesClock(int16_t gammamode) { return gammamode == 2 || gammamode == 4; }
bool UsesDimmer(int16_t gammamode) { return gammamode == 4 || gammamode == 5; }
bool UsesGamma(int16_t gammamode) { return gammamode == 2 || gammamode == 3; }

}  // namespace

bool ScreenRefresh::DayAndNight() {
  const SettingsValues& s = app().shell;
  RefreshState& state = app().values.Refresh;
  RefreshServices& services = state.Services;
  const bool gammaAuto = s.AutoGammaState == kAutomatic && s.autogammamode < 2;
  const bool skinAuto = s.AutoSkinState == kAutomatic && s.autoskinmode < 2;
  if (!gammaAuto && !skinAuto) return true;

  // Minutes into a sunrise or sunset; 0 outside one or when not computed.
  int32_t minutes = 0;
  if (services.UpdateDayNight) {
    const GpsState& gps = app().navigation.gps;
    if (UsesGps(s.gammamode))
      Step(kScreenRefreshDayNightStep, [&] { minutes = services.UpdateDayNight(gps.GPSLon, gps.GPSLat, s.gpsgammamodeoffset); });
    else if (UsesClock(s.gammamode))
      Step(kScreenRefreshDayNightStep, [&] { minutes = services.UpdateDayNight(0, 0, s.gpsgammamodeoffset); });
  }

  if (s.gammamode > 1 && gammaAuto) {
    if (UsesDimmer(s.gammamode)) {
      int16_t& level = app().skin.dimmerlevel;
      if (state.DayNight == "day" && s.dimmerday >= 0) level = s.dimmerday;
      if (state.DayNight == "night" && s.dimmernight >= 0) level = s.dimmernight;
      // Unchanged levels are ignored by the dimmer itself.
      Step(kScreenRefreshDayNightStep, [&] {
        if (Screen().OnDesktop() && services.SetDimmerLevel) services.SetDimmerLevel(level, false);
      });
    } else if (UsesGamma(s.gammamode) && services.BlendGamma) {
      Step(kScreenRefreshDayNightStep, [&] {
        const GammaTriple day{s.gammadayred, s.gammadaygreen, s.gammadayblue};
        const GammaTriple night{s.gammanightred, s.gammanightgreen, s.gammanightblue};
        const GammaTriple g = services.BlendGamma(day, night, minutes);
        if (services.SetGamma) services.SetGamma(g.red, g.green, g.blue);
      });
    }
  }
  if (Gone()) return false;

  if (s.gammamode > 1 && skinAuto && !s.nightskin.empty() && services.ChangeSkin) {
    // "sunrise" and "sunset" keep the folder that is in use.
    const char* which = nullptr;
    if (state.DayNight == "night" && s.nightskin != s.skinpath) which = "nightskin";
    if (state.DayNight == "day" && s.dayskin != s.skinpath) which = "dayskin";
    bool switched = false;
    if (which) Step(kScreenRefreshDayNightStep, [&] { switched = services.ChangeSkin(which, Screen()); });
    if (switched) return false;
  }
  return true;
}

}  // namespace dw
