/*
 * Answers the built-in indicator codes of a skin: each code leads to a small rule that writes the
 * words "True" or "False", or a picture path, into the query's result. FindBuiltinIndicator looks
 * the code up in one table of plain function pointers, and the caller then runs the rule with its
 * query. The rules read the program's shared state through app() and reach phone, mixer, player,
 * radio and navigation through the links in indicatorValues().Services. A rule without an answer
 * either leaves q.result as it came or throws IndicatorStepSkipped. Most rules only read, but
 * ManualNumber stores a phone number and Online queues a command.
 */
#include "values/BuiltinIndicators.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unordered_map>

#include "platform/forms/TextBox.h"
#include "platform/system/FolderWatch.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/Paths.h"
#include "shell/Text.h"
#include "touchlist/TouchList.h"
#include "navigation/gps/GpsState.h"
#include "values/IndicatorValues.h"

namespace dw {

namespace {

// Bound of a believable speed in Overspeed: anything above it counts as 0, and exactly 500 gives
// no answer either.
constexpr double kTopSpeed = 500;
// FmBand compares strictly, so a frequency of 1710 itself still reads False.
constexpr int16_t kFmLowestFrequency = 1710;

// These accessors return references to the live objects, so a rule sees the values of the moment
// it is asked.
IndicatorServices& Services() { return indicatorValues().Services; }
const GpsState& Navigation() { return app().navigation.gps; }
const RadioState& Radio() { return app().radio; }

// The spelling matters: Online compares its result with "True" to choose its command.
void TrueWhen(IndicatorQuery& q, bool condition) { q.result = condition ? "True" : "False"; }

// Throws instead of returning null, so callers can use the reference without a check of their own.
SkinForm& Screen(const IndicatorQuery& q) {
  SkinForm* s = q.screen.Get();
  if (!s) throw IndicatorStepSkipped("no screen");
  return *s;
}

// The two texts are simply joined, so skinpath has to end with its own separator.
std::string SkinPicture(std::string_view name) { return app().shell.skinpath + std::string(name); }

// A file at path, its letters matched whatever their case.
bool PathExistsAnyCase(const std::string& path) {
  const auto found = paths::Resolve(paths::ToSlashes(path));
  return found && paths::FileExists(*found);
}

// ---- Phone link ----

template <std::function<std::string()> IndicatorPhoneLink::*Number>
void NumberKnown(IndicatorQuery& q) {
  TrueWhen(q, !Ask(Services().phone.*Number).empty());
}

// The link's field is a template argument, so each instance is an ordinary function that fits the
// table's function pointer type; a lambda capturing the field would not.
template <std::function<bool()> IndicatorPhoneLink::*Flag>
void PhoneFlag(IndicatorQuery& q) {
  TrueWhen(q, Ask(Services().phone.*Flag));
}

// The first text box whose tag reads true, or is no truth value at all,
// gives the number typed by hand, which the phone link dials; tags reading
// false are passed over.
void ManualNumber(IndicatorQuery& q) {
  SkinForm& s = Screen(q);
  // A reference to the shared contact number, not a copy: asking for this indicator changes what
  // the phone side reads.
  std::string& field = app().phone.ContactField;
  // With the tags "false" and "true" in that order, the second box supplies the number. Null
  // entries are passed over, and the search ends at the first box taken, even if its text is
  // empty.
  for (const platform::TextBox* box : s.txt) {
    if (!box) continue;
    const auto on = num::ParseSwitch(box->Tag, app().shell.DecimalComma);
    if (on && !*on) continue;
    field = box->Text();
    break;
  }
  // When no box qualified, the field still holds its earlier number, and that number decides the
  // answer.
  TrueWhen(q, !field.empty());
}

// States other than 1, 2 and 3 all show the empty picture, so this rule sets a picture for
// whatever number comes back.
void SmsStatus(IndicatorQuery& q) {
  switch (Ask(Services().phone.SmsSendState)) {
    case 1: q.result = SkinPicture("smssending.gif"); break;
    case 2: q.result = SkinPicture("smssent.gif"); break;
    case 3: q.result = SkinPicture("smsnotsent.gif"); break;
    default: q.result = SkinPicture("smsempty.gif"); break;
  }
}

// ---- Navigation and GPS ----

void Direction(IndicatorQuery& q) {
  IndicatorNavigationLink& nav = Services().navigation;
  const auto& mapMonkeyOn = app().command.Hooks.MapMonkeyOn;
  // The returned value is dropped. The picture name is read from the GPS state below, after this
  // call, so whatever the call stores there is already seen.
  if (mapMonkeyOn && mapMonkeyOn()) Ask(nav.ManeuverPicture);
  // The name is a picture of the skin, as the compass points are: a bare
  // name would be looked for in the program's working folder, not drawn.
  const std::string& picture = Navigation().ManeuverPic;
  // Without a name q.result stays as it came; joining an empty name would give the bare skin
  // folder.
  if (!picture.empty()) q.result = SkinPicture(picture);
}

// Sorts whole degrees into eight sectors. North wraps round zero, so it is tested first with two
// bounds; each later test relies on the ones before it and needs only an upper bound. For example
// 337 and 22 give N, 23 gives NE, 292 to 336 give NW. A heading that does not convert to a whole
// number skips the step.
std::string CompassSector(double heading) {
  const auto degrees = num::ToInt32(heading);
  if (!degrees) throw IndicatorStepSkipped("heading");
  const int32_t d = *degrees;
  if (d > 336 || d < 23) return "N";
  if (d <= 67) return "NE";
  if (d <= 111) return "E";
  if (d <= 157) return "SE";
  if (d <= 202) return "S";
  if (d <= 247) return "SW";
  if (d <= 291) return "W";
  return "NW";
}

// The heading is looked at only while the GPS data is valid; otherwise the picture is NA.JPG.
void Heading(IndicatorQuery& q) {
  const GpsState& gps = Navigation();
  const std::string sector = gps.GPSValid ? CompassSector(gps.GPSHeading) : "NA";
  q.result = SkinPicture(sector + ".JPG");
}

// A missing speedatt variable skips the step, while one that cannot be read as a switch counts as
// off. The mute state is asked for only when the switch is on.
void GpsVolume(IndicatorQuery& q) {
  const auto speedatt = app().shell.Variables.Get("speedatt");
  if (!speedatt) throw IndicatorStepSkipped("speedatt");
  const bool on = num::ParseSwitch(*speedatt, app().shell.DecimalComma).value_or(false);
  TrueWhen(q, on && !Ask(Services().navigation.SpeedMuted) && Navigation().GPSValid);
}

// In mode 2 the state alone decides; mode 3 also needs valid GPS data; other modes read False.
// Both callers depend on gammamode and differ only in the state they pass.
void AutoState(IndicatorQuery& q, int16_t state) {
  switch (app().shell.gammamode) {
    case 2: TrueWhen(q, state == 2); break;
    case 3: TrueWhen(q, state == 2 && Navigation().GPSValid); break;
    default: q.result = "False"; break;
  }
}
void GpsGamma(IndicatorQuery& q) { AutoState(q, app().shell.AutoGammaState); }
void GpsSkin(IndicatorQuery& q) { AutoState(q, app().shell.AutoSkinState); }

// On while the map's scale follows the speed.
void MapAutoZoom(IndicatorQuery& q) { TrueWhen(q, app().shell.mapautozoom); }

// Writes a result only for speeds strictly between 0 and 500. With a limit of 130, a speed of 130
// gives True and 129 gives False, while 0 or 620 leaves q.result untouched.
void Overspeed(IndicatorQuery& q) {
  double speed = Navigation().GPSSpeed;
  if (speed < 0 || speed > kTopSpeed) speed = 0;
  if (speed > 0 && speed < kTopSpeed) TrueWhen(q, speed >= app().shell.overspeed);
}

void IgIndicator(IndicatorQuery& q) { TrueWhen(q, Ask(Services().navigation.IGIndicator)); }

// ---- Weather ----

void WeatherIcon(IndicatorQuery& q) {
  IndicatorWeatherLink& weather = Services().weather;
  // Until the weather is loaded q.result is left alone, as it is for an empty picture path below.
  if (!Ask(weather.WeatherLoaded)) return;
  // The code itself is passed on, which lets one rule serve all the day, night and moon icon
  // codes.
  const std::string picture = Ask(weather.WeatherIconPaths, q.lower);
  if (!picture.empty()) q.result = picture;
}

// ---- Player and mixer ----

// The player's state lamp is asked for on every indicator refresh, many
// times a second: which picture a state has is kept for the skin folder
// until an entry of that folder changes.
struct StatusPictures {
  // The skin folder the kept pictures belong to; a different skinpath makes them all stale.
  std::string folder;
  // From the path without its ending to the file found. An empty text is kept too and means that
  // neither file was there.
  std::unordered_map<std::string, std::string> picture;
  platform::FolderWatch watch;
  // The folder is watched: without a watch every question looks again.
  bool watching = false;
};

// base.png or base.gif as the file system has it, "" when neither is there.
std::string FindStatusPicture(const std::string& base) {
  // The png wins when both exist. The path returned is base plus the lower-case ending, whatever
  // case the file on disk has.
  if (PathExistsAnyCase(base + ".png")) return base + ".png";
  if (PathExistsAnyCase(base + ".gif")) return base + ".gif";
  return {};
}

// Keeps its finds in a static shared by every call. The stale entries must go before the lookup: a
// new folder drops them together with the old watch, and a change reported by the watch drops them
// alone.
std::string StatusPicture(const std::string& base) {
  static StatusPictures known;
  const std::string& folder = app().shell.skinpath;
  if (folder != known.folder) {
    // Recorded before the watch is tried, so a folder that cannot be watched is not tried again on
    // each refresh; it is simply searched every time until skinpath changes.
    known.folder = folder;
    known.picture.clear();
    known.watch.Clear();
    const auto found = paths::Resolve(paths::ToSlashes(folder));
    known.watching = found && known.watch.Add(*found);
  } else if (known.watching && known.watch.TakeChangeOf({})) {
    known.picture.clear();
  }
  // Without a watch nothing would ever clear a kept picture, so none is kept.
  if (!known.watching) return FindStatusPicture(base);
  const auto it = known.picture.find(base);
  if (it != known.picture.end()) return it->second;
  // A miss is stored like a find, so an absent picture costs one search until the folder changes.
  return known.picture[base] = FindStatusPicture(base);
}

void PlayerStatus(IndicatorQuery& q) {
  const auto& label = app().command.Hooks.LabelText;
  // The hook's text for "status" is the picture's name without its ending. When no such file
  // exists q.result becomes empty, unlike in Direction, which leaves it alone.
  q.result = StatusPicture(SkinPicture(label ? label("status", "") : std::string()));
}

// Lit while the equaliser is off, the reverse of the flag asked for; AutoEqOff turns its flag
// round in the same way.
void EqualiserOff(IndicatorQuery& q) { TrueWhen(q, !Ask(Services().player.EQEnabled)); }
void AutoEqOff(IndicatorQuery& q) { TrueWhen(q, !Ask(Services().player.AutoEQ)); }

template <bool SettingsValues::*Setting>
void SettingOn(IndicatorQuery& q) {
  TrueWhen(q, app().shell.*Setting);
}

// Tells a line the mixer cannot answer for, which skips the step, from one that answers 0, which
// reads False. Any other state is muted.
void LineMuted(IndicatorQuery& q, int32_t line) {
  const auto state = Ask(Services().mixer.MuteState, line);
  if (!state) throw IndicatorStepSkipped("no such mixer line");
  TrueWhen(q, *state != 0);
}
void MasterMuted(IndicatorQuery& q) { LineMuted(q, std::abs(int32_t{app().shell.mastervolmap})); }

// A source the mixer does not have reads line 0.
template <int16_t TouchServices::*Line>
void SourceMuted(IndicatorQuery& q) {
  LineMuted(q, app().screen.Touch.*Line);
}

// These three hand over the path as it is, so an empty path replaces whatever q.result held.
void AlbumArt(IndicatorQuery& q) { q.result = app().values.AlbumArtPath; }
void CoverArt(IndicatorQuery& q) { q.result = Ask(Services().player.CoverArtPath); }
void ViewerPicture(IndicatorQuery& q) { q.result = Ask(Services().player.ViewerPicture); }

// ---- Radio ----

template <std::function<bool()> IndicatorRadioLink::*Flag>
void RadioFlag(IndicatorQuery& q) {
  TrueWhen(q, Ask(Services().radio.*Flag));
}

template <std::function<std::string()> IndicatorRadioLink::*Text>
void RadioText(IndicatorQuery& q) {
  TrueWhen(q, !Ask(Services().radio.*Text).empty());
}

// A counter of 0 already counts as scanning; only a negative one reads False.
void Scanning(IndicatorQuery& q) { TrueWhen(q, Radio().ScanCounter >= 0); }

void Stereo(IndicatorQuery& q) {
  // In radio mode 1 the link is asked and only the answer 1 means stereo; other modes use the flag
  // kept in the radio state.
  if (app().shell.radiomode == 1) TrueWhen(q, Ask(Services().radio.get_stereo) == 1);
  else TrueWhen(q, Radio().RadioStereo);
}

void FmBand(IndicatorQuery& q) { TrueWhen(q, app().radio.RadioFreq > kFmLowestFrequency); }
void ProgrammeType(IndicatorQuery& q) { TrueWhen(q, Radio().RDSPTY); }

// ---- On-screen keyboard and lists ----

void Shift(IndicatorQuery& q) { TrueWhen(q, app().command.ShiftState == 1); }
// Shift and lock are two values of one state, so their indicators are never both True.
void ShiftLock(IndicatorQuery& q) { TrueWhen(q, app().command.ShiftState == 2); }

// Used as a template argument, so each list code gets its own plain function for the table.
enum class ListName { PL, DL, PB, CL };

// The list when the screen has it; nullptr otherwise.
const TouchList* ScreenList(const IndicatorQuery& q, ListName which) {
  const SkinForm& s = Screen(q);
  switch (which) {
    // The pointer is used only while its flag is set, and may still be null; callers test the
    // result.
    case ListName::PL: return s.ShowPL ? s.PL : nullptr;
    case ListName::DL: return s.ShowDL ? s.DL : nullptr;
    case ListName::PB: return s.ShowPB ? s.PB : nullptr;
    case ListName::CL: return s.ShowCL ? s.CL : nullptr;
  }
  return nullptr;
}

// These texts must equal the names the list controls carry, because ListActive compares them.
constexpr std::string_view NameOf(ListName which) {
  switch (which) {
    case ListName::PL: return "PL";
    case ListName::DL: return "DL";
    case ListName::PB: return "PB";
    case ListName::CL: return "CL";
  }
  return "";
}

// Rows are hidden above.
template <ListName Which>
void ListAtTop(IndicatorQuery& q) {
  // True means the list can still scroll up, so it reads False at the very top. A list the screen
  // lacks leaves q.result untouched.
  if (const TouchList* list = ScreenList(q, Which)) TrueWhen(q, list->TopLine() > 0);
}

// Rows are hidden below.
template <ListName Which>
void ListAtBottom(IndicatorQuery& q) {
  if (const TouchList* list = ScreenList(q, Which))
    TrueWhen(q, int64_t{list->TopLine()} + list->Lines() <= list->Max());
}

template <ListName Which>
void ListActive(IndicatorQuery& q) {
  if (!ScreenList(q, Which)) return;
  const TouchList* current = Screen(q).CurrControl;
  // The focused control is matched by name, not by pointer; with no focused control the answer is
  // False.
  TrueWhen(q, current && current->Name() == NameOf(Which));
}

// ---- Connectivity ----

void Online(IndicatorQuery& q) {
  TrueWhen(q, Ask(Services().Online));
  std::string& last = indicatorValues().LastOnlineState;
  // Stops here while the state is unchanged, so repeated refreshes queue one command per change,
  // not one per question.
  if (q.result == last) return;
  app().command.CommandQueue.Add(q.result == "True" ? "\"ONLINE\"" : "\"OFFLINE\"");
  // Must follow every queued command; otherwise the next refresh would see the same change and
  // queue it again.
  last = q.result;
}

// Built once, on the first call. The keys are views of string literals, which last as long as the
// program, so nothing is copied. A new key must be in lower case, since the lookup is exact.
const std::unordered_map<std::string_view, IndicatorRule>& Table() {
  static const std::unordered_map<std::string_view, IndicatorRule> table = {
      {"inumber_home_rozed", NumberKnown<&IndicatorPhoneLink::ContactPhoneHome>},
      {"inumber_work_rozed", NumberKnown<&IndicatorPhoneLink::ContactPhoneWork>},
      {"inumber_mobil_rozed", NumberKnown<&IndicatorPhoneLink::ContactPhoneMobil>},
      {"inumber_fax_rozed", NumberKnown<&IndicatorPhoneLink::ContactFax>},
      {"inumber_other_rozed", NumberKnown<&IndicatorPhoneLink::ContactPhoneOther>},
      {"inumber_manual_rozed", ManualNumber},
      {"missed_call_rozed", PhoneFlag<&IndicatorPhoneLink::MissedCallFlag>},
      {"battery_charging_rozed", PhoneFlag<&IndicatorPhoneLink::BatteryCharging>},
      {"phone_connected_rozed", PhoneFlag<&IndicatorPhoneLink::PhoneLinkUp>},
      {"headset_connected_rozed", PhoneFlag<&IndicatorPhoneLink::HSPConnected>},
      {"sms_arrived_rozed", PhoneFlag<&IndicatorPhoneLink::IncomingSmsFlag>},
      {"incoming_call_rozed", PhoneFlag<&IndicatorPhoneLink::IncomingCallFlag>},
      {"smsstatus", SmsStatus},

      {"direction", Direction},
      {"heading", Heading},
      {"gpsvol", GpsVolume},
      {"gpsgamma", GpsGamma},
      {"gpsskin", GpsSkin},
      {"overspeed", Overspeed},
      {"mapautozoom", MapAutoZoom},
      {"igind", IgIndicator},

      {"w0dayicon", WeatherIcon},
      {"w1dayicon", WeatherIcon},
      {"w2dayicon", WeatherIcon},
      {"w3dayicon", WeatherIcon},
      {"w4dayicon", WeatherIcon},
      {"w0nighticon", WeatherIcon},
      {"w1nighticon", WeatherIcon},
      {"w2nighticon", WeatherIcon},
      {"w3nighticon", WeatherIcon},
      {"w4nighticon", WeatherIcon},
      {"wicon", WeatherIcon},
      {"wmoonicon", WeatherIcon},

      {"status", PlayerStatus},
      {"toggleeq", EqualiserOff},
      {"winamppreampmute", EqualiserOff},
      {"autoeq", AutoEqOff},
      {"repeat", SettingOn<&SettingsValues::audiorepeat>},
      {"shuffle", SettingOn<&SettingsValues::audioshuffle>},
      {"shufflevideo", SettingOn<&SettingsValues::videoshuffle>},
      {"voice", SettingOn<&SettingsValues::voice>},
      {"mute", MasterMuted},
      {"mastermute", MasterMuted},
      {"wavemute", SourceMuted<&TouchServices::MixerWaveLine>},
      {"linemute", SourceMuted<&TouchServices::MixerLineInLine>},
      {"cdmute", SourceMuted<&TouchServices::MixerCDLine>},
      {"auxmute", SourceMuted<&TouchServices::MixerAuxLine>},
      {"synthmute", SourceMuted<&TouchServices::MixerSynthLine>},
      {"albumart", AlbumArt},
      {"coverart", CoverArt},
      {"picture", ViewerPicture},

      {"xmmute", RadioFlag<&IndicatorRadioLink::XMIsMuted>},
      {"srmute", RadioFlag<&IndicatorRadioLink::SRIsMuted>},
      {"scanmode", Scanning},
      {"surf", Scanning},
      {"scan", RadioFlag<&IndicatorRadioLink::ScanOn>},
      {"local", RadioFlag<&IndicatorRadioLink::LocalMode>},
      // Lets a skin show the preset mode's switch as on or off.
      {"presetmode", RadioFlag<&IndicatorRadioLink::PresetModeOn>},
      {"stereo", Stereo},
      {"hdactive", RadioFlag<&IndicatorRadioLink::HDActiveState>},
      {"fmam", FmBand},
      {"tp", RadioFlag<&IndicatorRadioLink::RDSTP>},
      {"ta", RadioFlag<&IndicatorRadioLink::RDSTA>},
      {"af", RadioFlag<&IndicatorRadioLink::RDSAF>},
      {"pty", ProgrammeType},
      {"radiorecord", RadioText<&IndicatorRadioLink::SharkRecText>},
      {"radiomute", RadioText<&IndicatorRadioLink::SharkMuteText>},

      {"shift", Shift},
      {"shiftlock", ShiftLock},
      {"caps", ShiftLock},
      {"toppl", ListAtTop<ListName::PL>},
      {"topdl", ListAtTop<ListName::DL>},
      {"toppb", ListAtTop<ListName::PB>},
      {"topcl", ListAtTop<ListName::CL>},
      {"bottompl", ListAtBottom<ListName::PL>},
      {"bottomdl", ListAtBottom<ListName::DL>},
      {"bottompb", ListAtBottom<ListName::PB>},
      {"bottomcl", ListAtBottom<ListName::CL>},
      {"activepl", ListActive<ListName::PL>},
      {"activedl", ListActive<ListName::DL>},
      {"activepb", ListActive<ListName::PB>},
      {"activecl", ListActive<ListName::CL>},

      {"online", Online},
  };
  return table;
}

}  // namespace

// The pointer returned refers to a plain function without state, so a caller may keep it and use
// it for later queries.
IndicatorRule FindBuiltinIndicator(std::string_view lowerCode) {
  const auto& table = Table();
  const auto it = table.find(lowerCode);
  return it == table.end() ? nullptr : it->second;
}

}  // namespace dw
