#pragma once
// What the indicator states read of subsystems that are not built yet: the
// phone link, GPS and navigation, weather, player, mixer, radio, the
// Phidgets kit, the plug-in manager and the plug-ins. Every member starts
// empty; the subsystem that owns it installs it. An indicator whose rule
// needs an empty member skips that rule, so its state stays as the plug-in
// answers left it ("False" when none answered).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace dw {

// Installed by InstallPhoneValues (values/PhoneCodes.h) from the phone state.
struct IndicatorPhoneLink {
  // The selected contact's numbers.
  std::function<std::string()> ContactPhoneHome;
  std::function<std::string()> ContactPhoneWork;
  std::function<std::string()> ContactPhoneMobil;
  std::function<std::string()> ContactFax;
  std::function<std::string()> ContactPhoneOther;
  std::function<bool()> MissedCallFlag;
  std::function<bool()> BatteryCharging;
  std::function<bool()> PhoneLinkUp;
  std::function<bool()> HSPConnected;
  std::function<bool()> IncomingSmsFlag;
  std::function<bool()> IncomingCallFlag;
  // 1 sending, 2 sent, 3 not sent, anything else nothing to show.
  std::function<int32_t()> SmsSendState;
};

struct IndicatorNavigationLink {
  // Refreshes the maneuver picture, the fix's ManeuverPic, from the
  // navigation program (called only while the map program's link is on).
  // The fix itself is read where it lives, app().navigation.gps.
  std::function<void()> ManeuverPicture;
  // The speed-dependent volume has muted the sound.
  std::function<bool()> SpeedMuted;
  std::function<bool()> IGIndicator;
};

struct IndicatorWeatherLink {
  std::function<bool()> WeatherLoaded;
  // The icon picture for a weather icon code (lower case); "" for none.
  std::function<std::string(const std::string& code)> WeatherIconPaths;
};

struct IndicatorPlayerLink {
  std::function<bool()> EQEnabled;
  std::function<bool()> AutoEQ;
  std::function<std::string()> CoverArtPath;
  std::function<std::string()> ViewerPicture;
};

struct IndicatorMixerLink {
  // The mute state of the mixer line at a position of the line table (0 the
  // master line): not 0 muted. nullopt for a position outside the table.
  std::function<std::optional<int32_t>(int32_t line)> MuteState;
};

struct IndicatorRadioLink {
  std::function<bool()> XMIsMuted;
  std::function<bool()> SRIsMuted;
  std::function<bool()> ScanOn;
  std::function<bool()> LocalMode;
  // "next" and "prev" step through the presets.
  std::function<bool()> PresetModeOn;
  // The radio card library's stereo report (radiomode 1): 1 stereo.
  std::function<int32_t()> get_stereo;
  std::function<bool()> HDActiveState;
  std::function<bool()> RDSTP;
  std::function<bool()> RDSTA;
  std::function<bool()> RDSAF;
  std::function<std::string()> SharkRecText;
  std::function<std::string()> SharkMuteText;
};

struct IndicatorPhidgetsLink {
  // Inputs and outputs numbered from 0.
  std::function<bool(int32_t input)> InputState;
  std::function<bool(int32_t output)> OutputState;
};

// Plug-in index's answers for an indicator code, from the dispatcher's
// plug-in table (the one the plug-in manager fills).
std::string PluginTableReturnIndicator(int index, std::string& code);
std::string PluginTableReturnIndicatorEx(int index, std::string& code);

struct IndicatorPluginLink {
  // Plug-in index's answers for an indicator code (index as in the plug-in
  // table, from 1). A plug-in may rewrite the code; the built-in codes then
  // read it as it was left.
  std::function<std::string(int index, std::string& code)> ReturnIndicator = PluginTableReturnIndicator;
  std::function<std::string(int index, std::string& code)> ReturnIndicatorEx = PluginTableReturnIndicatorEx;
  // The plug-in manager's own state for a "pluginmgr|" code (lower case).
  std::function<std::string(const std::string& code)> PluginIndicatorState;
};

struct IndicatorServices {
  IndicatorPhoneLink phone;
  IndicatorNavigationLink navigation;
  IndicatorWeatherLink weather;
  IndicatorPlayerLink player;
  IndicatorMixerLink mixer;
  IndicatorRadioLink radio;
  IndicatorPhidgetsLink phidgets;
  IndicatorPluginLink plugins;
  // True while the machine has a default network route (the real probe
  // unless a test replaces it).
  std::function<bool()> Online;
};

}  // namespace dw
