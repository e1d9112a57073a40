/*
 * Gives the screen refresh its default links to the navigation, mixer, radio and skin code by
 * wrapping their functions in forwarders; services not listed here start empty.
 */
#include "navigation/daynight/DayNight.h"
#include "navigation/gps/PollGPS.h"
#include "navigation/sensors/PollSensors.h"
#include "playback/mixer/Mixer.h"
#include "playback/mixer/SpeedVolume.h"
#include "radio/Radio.h"
#include "shell/App.h"
#include "shell/Gamma.h"
#include "skin/ChangeSkin.h"
#include "skin/MenuAndDimmer.h"
#include "values/RefreshState.h"

namespace dw {

// The dw:: prefix is needed inside the lambdas, because the bare name would find the member of the
// same name instead of the free function.
RefreshServices::RefreshServices()
    : PollGPS([] { dw::PollGPS(); }),
      PollSensors([] { dw::PollSensors(); }),
      PollVoltageSensors([] { dw::PollVoltageSensors(); }),
      ApplySourceVolume([](int32_t position) { dw::ApplySourceVolume(position); }),
      UpdateSpeedVolume([] { dw::UpdateSpeedVolume(); }),
      UpdateDayNight([](double longitude, double latitude, int16_t offset) {
        // The day/night text is looked up in the shared refresh state at the call, not at
        // construction. BlendGamma is given the same text, so it works from the state last stored
        // there.
        return dw::UpdateDayNight(longitude, latitude, offset, app().values.Refresh.DayNight);
      }),
      BlendGamma([](const GammaTriple& day, const GammaTriple& night, int32_t minutes) {
        return dw::BlendGamma(day, night, minutes, app().shell.gpsgammamodeoffset, app().values.Refresh.DayNight);
      }),
      SetGamma([](int16_t red, int16_t green, int16_t blue) { dw::SetGamma(red, green, blue); }),
      SetDimmerLevel([](int level, bool force) { dw::SetDimmerLevel(level, force); }),
      ChangeSkin([](const std::string& which, SkinForm& screen) { return dw::ChangeSkin(which, screen, true); }),
      GetRadioArtPath([](int32_t frequency) { return dw::GetRadioArtPath(frequency); }) {}

}  // namespace dw
