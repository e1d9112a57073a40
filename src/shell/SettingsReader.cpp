/*
 * Reads dw.ini line by line into the shell's typed fields and, as text, into its Variables
 * collection. LoadSettings splits a line into key and value, records the text in Variables, then
 * hands the line either to the key's own entry in SpecialHandlers or to the general Store. Work
 * that depends on more than one line waits for the end of the loop: the GPS server object, the
 * drive map warnings and the settling of folders. The state is the shared app().shell, so the
 * defaults, those of AddCollectionDefaults included, have to be in place before LoadSettings runs.
 */
#include "shell/SettingsReader.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Runtime.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "shell/Helpers.h"
#include "shell/Paths.h"
#include "shell/Settings.h"
#include "shell/Text.h"

namespace dw {
namespace {

// These are the eight keys marked PathKey() in the settings table. The reader goes by this list
// and not by the mark, so a new folder key needs an entry here to get the slash rule.
constexpr const char* kPathKeys[] = {"musicpath", "videopath",  "launchpath",   "winamppath",
                                     "skinpath",  "nightskin",  "radiatorpath", "playlistpath"};

bool IsPathKeyName(const std::string& lowerKey) {
  for (const char* k : kPathKeys)
    if (lowerKey == k) return true;
  return false;
}

// A setting's value as the log may show it: the weather service's key never.
std::string LoggedValue(const std::string& lowerKey, const std::string& value) {
  return lowerKey == "weatherkey" ? "***" : value;
}

// A folder value is absolute when it starts at the root (also a converted
// network share) or names a drive; anything else lies under a default folder.
bool IsAbsoluteFolder(const std::string& v) { return (!v.empty() && v.front() == '/') || v.find(':') != std::string::npos; }

// The reading of a value kind, or nothing when it does not fit.
template <typename T>
std::optional<T> Read(num::Kind kind, std::string_view value) {
  // The type asked for must be the very one the kind produces, because get_if matches the
  // alternative exactly and does not convert: Number goes with int16_t, ByteNumber with uint8_t,
  // StrictLong with int32_t. A mismatched pair would read as nothing for every value.
  auto v = ConvertValue(kind, value, app().shell.DecimalComma);
  if (!v) return std::nullopt;
  if (auto* p = std::get_if<T>(&*v)) return *p;
  return std::nullopt;
}

// Both texts are taken after the path-key rule, so for a path key trimmed also ends in '/', and an
// empty folder arrives at its handler as "/".
struct LineContext {
  std::string key;      // lower-cased
  std::string value;    // after the path-key rule
  std::string trimmed;  // value trimmed of spaces
};

using Handler = std::function<void(const LineContext&)>;

// The word "last" takes the state from one line of resume.ini, and each caller names its own line
// (3, 4 or 7). A line there that does not parse as a switch leaves the setting alone, while any
// other value assigns it, so an empty one turns it off.
void SetSwitchFromResumeOrWord(bool& setting, const LineContext& l, int resumeLine) {
  if (text::ToLower(l.trimmed) == "last") {
    auto line = ReadFileLine(CachePath("resume.ini"), resumeLine);
    if (auto b = num::ParseSwitch(line, app().shell.DecimalComma)) setting = *b;
    return;
  }
  setting = l.trimmed == "on" || l.trimmed == "true";
}

void SetGamma(const std::string& trimmed, int16_t& red, int16_t& green, int16_t& blue) {
  int16_t* targets[] = {&red, &green, &blue};
  size_t start = 0;
  // With "90:100" the first pass reads 90 and moves start to 3, the second reads 100 and moves
  // start to 7, past the size of 6, which ends the loop. Blue then keeps its earlier value, as
  // does a colour whose part is not a number or does not fit 16 bits.
  for (int part = 0; part < 3 && start <= trimmed.size(); ++part) {
    size_t end = trimmed.find(':', start);
    if (end == std::string::npos) end = trimmed.size();
    if (auto n = num::StrictNumber(trimmed.substr(start, end - start), app().shell.DecimalComma))
      if (auto v = num::ToInt16(*n)) *targets[part] = *v;
    start = end + 1;
  }
}

void SetResolution(const LineContext& l) {
  auto& s = app().shell;
  if (!app().runtime) return;
  auto& display = app().runtime->Modes();
  auto mode = display.CurrentMode();
  // The mode is noted before SetMode below can replace it, and before the value is parsed, so it
  // is recorded even when the value is refused.
  s.SavedDisplayMode = std::to_string(mode.width) + "x" + std::to_string(mode.height) + "x" +
                       std::to_string(mode.bitsPerPixel) + "x" + std::to_string(mode.refreshRate);
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t end = l.value.find('x', start);
    parts.push_back(l.value.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // The bit depth and refresh rate may be left out: "800x600" grows to 800, 600, 32, 0, and
  // "800x600x16" gets just the final 0. One part alone, or more than four, changes no mode.
  if (parts.size() == 2) parts.push_back("32");
  if (parts.size() == 3) parts.push_back("0");
  if (parts.size() != 4) return;
  int32_t n[4];
  for (int i = 0; i < 4; ++i) {
    // All four numbers are read before SetMode is called, so one bad part leaves the display as it
    // is.
    auto v = Read<int32_t>(num::Kind::StrictLong, parts[static_cast<size_t>(i)]);
    if (!v) return;
    n[i] = *v;
  }
  display.SetMode(n[0], n[1], n[2], n[3]);
}

const std::unordered_map<std::string, Handler>& SpecialHandlers() {
  // Built on the first call and kept for the rest of the run. The handlers fetch app().shell when
  // they are called, so the map holds no reference to the shell.
  static const std::unordered_map<std::string, Handler> handlers = [] {
    std::unordered_map<std::string, Handler> h;
    h["launchpath"] = [](const LineContext& l) {
      auto& s = app().shell;
      s.launchpath = l.trimmed;
      // The path-key rule has turned an empty value into "/", so "/" stands here for no folder
      // given. A relative "Games/" goes on to become AppFolderPath("Launch/Games/").
      if (s.launchpath == "/") s.launchpath = DataPath("Launch/");
      if (!IsAbsoluteFolder(s.launchpath)) s.launchpath = AppFolderPath("Launch/" + s.launchpath);
    };
    h["skinpath"] = [](const LineContext& l) {
      auto& s = app().shell;
      s.skinpath = l.trimmed;
      if (s.skinpath == "/") s.skinpath = DataPath("Skins/Nightpanel_Dynamic/");
      if (!IsAbsoluteFolder(s.skinpath)) s.skinpath = DataPath("Skins/" + s.skinpath);
      // The skin named here is the day skin as well, so both fields and both variables are set
      // together. The variables replace the text LoadSettings stored just before, which may still
      // be a bare name such as "Blue/".
      s.dayskin = s.skinpath;
      s.Variables.Set("skinpath", s.skinpath);
      s.Variables.Set("dayskin", s.skinpath);
    };
    h["nightskin"] = [](const LineContext& l) {
      auto& s = app().shell;
      s.nightskin = l.trimmed;
      // No night skin is kept as an empty string, which SettleSettingFolders skips.
      if (s.nightskin == "/") s.nightskin.clear();
      else if (!IsAbsoluteFolder(s.nightskin)) s.nightskin = DataPath("Skins/" + s.nightskin);
      s.Variables.Set("nightskin", s.nightskin);
    };
    // References to unordered_map elements survive a rehash, so the inner h[...] can still be
    // copied from after the outer one inserts its key.
    h["winamppath"] = h["playerpath"] = [](const LineContext& l) { app().shell.winamppath = l.trimmed; };
    h["player"] = [](const LineContext& l) { app().shell.PlayerName = l.trimmed; };
    h["playerid"] = h["winampclass"] = [](const LineContext& l) { app().shell.PlayerInstanceID = l.trimmed; };
    h["audiorepeat"] = [](const LineContext& l) { SetSwitchFromResumeOrWord(app().shell.audiorepeat, l, 3); };
    h["audioshuffle"] = [](const LineContext& l) { SetSwitchFromResumeOrWord(app().shell.audioshuffle, l, 4); };
    h["videoshuffle"] = [](const LineContext& l) { SetSwitchFromResumeOrWord(app().shell.videoshuffle, l, 7); };
    h["screentype"] = [](const LineContext& l) { app().shell.screentype = l.trimmed == "4:3" ? 0 : 1; };
    h["videofiles"] = [](const LineContext& l) {
      if (!l.trimmed.empty()) app().shell.videofiles = l.trimmed;
    };
    h["audiofiles"] = [](const LineContext& l) {
      if (!l.trimmed.empty()) app().shell.audiofiles = l.trimmed;
    };
    h["tempscale"] = [](const LineContext& l) { app().shell.tempscale = text::ToUpper(l.trimmed) == "C"; };
    for (int i = 1; i <= 4; ++i)
      h["temp" + std::to_string(i)] = [i](const LineContext& l) {
        // Elements 1 to 4 are used, matching Temp(1) to Temp(4) in the settings table. The index
        // is captured by value because the loop variable is gone when the handler runs.
        app().shell.TempSensorCelsius[static_cast<size_t>(i)] = text::ToUpper(l.trimmed) == "C";
      };
    h["gammaday"] = [](const LineContext& l) {
      auto& s = app().shell;
      SetGamma(l.trimmed, s.gammadayred, s.gammadaygreen, s.gammadayblue);
    };
    h["gammanight"] = [](const LineContext& l) {
      auto& s = app().shell;
      SetGamma(l.trimmed, s.gammanightred, s.gammanightgreen, s.gammanightblue);
    };
    h["autogammamode"] = [](const LineContext& l) {
      auto& s = app().shell;
      if (auto v = Read<uint8_t>(num::Kind::ByteNumber, l.value)) s.autogammamode = *v;
      // The state is set to 2 even when the value did not parse and the mode kept its earlier
      // number.
      s.AutoGammaState = 2;
    };
    h["autoskinmode"] = [](const LineContext& l) {
      auto& s = app().shell;
      if (auto v = Read<uint8_t>(num::Kind::ByteNumber, l.value)) s.autoskinmode = *v;
      s.AutoSkinState = 2;
    };
    h["builtinvideo"] = [](const LineContext& l) {
      auto& s = app().shell;
      if (auto v = Read<bool>(num::Kind::Switch, l.value)) s.builtinvideo = *v;
      s.BuiltinVideoNow = s.builtinvideo;
    };
    h["tvpresets"] = [](const LineContext& l) {
      auto& s = app().shell;
      s.tvpresets = l.trimmed;
      // One closing separator is dropped, so "presets/" is stored as "presets".
      if (!s.tvpresets.empty() && (s.tvpresets.back() == '\\' || s.tvpresets.back() == '/')) s.tvpresets.pop_back();
    };
    h["hormdrive"] = [](const LineContext& l) {
      // Exactly one character is accepted: "H" is kept, while "H:" clears the setting.
      app().shell.hormdrive = text::CharCount(l.trimmed) == 1 ? l.trimmed : std::string();
    };
    h["weatherunits"] = [](const LineContext& l) {
      app().shell.weatherunits = text::ToUpper(l.trimmed) == "USA" ? "u" : "m";
    };
    h["screenlimit"] = [](const LineContext& l) {
      auto& s = app().shell;
      if (auto v = Read<int16_t>(num::Kind::Number, l.value)) s.screenlimit = *v;
      // The lower bound holds for an unreadable value too: the table's default of 0 becomes 3 as
      // soon as dw.ini has the key.
      if (s.screenlimit < 3) s.screenlimit = 3;
    };
    h["ipoddrive"] = [](const LineContext& l) {
      // The first character, which may take more than one byte.
      size_t n = l.trimmed.empty() ? 0 : 1;
      while (n < l.trimmed.size() && (static_cast<unsigned char>(l.trimmed[n]) & 0xC0) == 0x80) ++n;
      // Bytes of the form 10xxxxxx continue a UTF-8 character, so n stops at the start of the
      // second one. "E:" gives "E", and an empty value gives an empty string.
      app().shell.ipoddrive = l.trimmed.substr(0, n);
    };
    h["lastscreenswitchtime"] = [](const LineContext& l) {
      auto& s = app().shell;
      if (auto v = Read<int16_t>(num::Kind::Number, l.value)) s.lastscreenswitchtime = *v;
      if (s.lastscreenswitchtime > 30) s.lastscreenswitchtime = 30;
      // Written after the upper bound is applied, so "45" leaves 30 in the field and "30" in the
      // variable.
      s.Variables.Set("lastscreenswitchtime", std::to_string(s.lastscreenswitchtime));
    };
    h["localdatacaptureinterval"] = [](const LineContext& l) {
      auto& s = app().shell;
      if (auto v = Read<int16_t>(num::Kind::Number, l.value)) s.localdatacaptureinterval = *v;
      // The variable is set before the switch and keeps the number as written, while the field
      // gets sixty times as much for the listed choices: 5 leaves "5" here and 300 there. Other
      // numbers stay the same in both.
      s.Variables.Set("localdatacaptureinterval", std::to_string(s.localdatacaptureinterval));
      switch (s.localdatacaptureinterval) {
        case 1: s.localdatacaptureinterval = 60; break;
        case 2: s.localdatacaptureinterval = 120; break;
        case 5: s.localdatacaptureinterval = 300; break;
        case 10: s.localdatacaptureinterval = 600; break;
        case 30: s.localdatacaptureinterval = 1800; break;
        default: break;
      }
    };
    h["lineinpar"] = [](const LineContext& l) { app().shell.lineinpar = l.trimmed; };
    h["xmlineinpar"] = [](const LineContext& l) { app().shell.xmlineinpar = l.trimmed; };
    h["srlineinpar"] = [](const LineContext& l) { app().shell.srlineinpar = l.trimmed; };
    h["ilswaplr"] = [](const LineContext& l) { app().shell.Variables.Set("ilswaplr", l.trimmed); };
    h["preload"] = [](const LineContext& l) {
      if (!l.trimmed.empty() && text::ToLower(l.trimmed) != "menu.skin") app().shell.preload.push_back(l.trimmed);
    };
    h["keeploaded"] = [](const LineContext& l) {
      if (!l.trimmed.empty()) app().shell.keeploaded.push_back(l.trimmed);
    };
    h["transitiontime"] = [](const LineContext& l) {
      auto& s = app().shell;
      // An unreadable value keeps the earlier time, and the floor of 0.2 below then applies to
      // whichever number is in the field.
      if (auto v = Read<double>(num::Kind::Decimal, l.value)) s.transitiontime = *v;
      if (s.transitiontime < 0.2) s.transitiontime = 0.2;
    };
    // The object is made once every line is read: its own settings
    // ("gpsdserver") may stand below this one.
    h["usegpsserv"] = [](const LineContext&) {};
    h["resolution"] = SetResolution;
    return h;
  }();
  return handlers;
}

// "usegpsserv" true makes the GPS server object; one that cannot be made
// leaves none (the poll then uses the receiver).
void MakeGpsServerWhenAskedFor() {
  // The line loop has left the raw text in Variables, which is the one place this key is kept,
  // since its handler does nothing.
  const std::string* asked = app().shell.Variables.Find("usegpsserv");
  if (!asked) return;
  const auto on = Read<bool>(num::Kind::Switch, *asked);
  if (!on || !*on || !app().runtime) return;
  if (auto obj = app().runtime->Objects().Create("GPSServ.Data")) app().shell.GPSServ = std::move(obj);
}

}  // namespace

void AddCollectionDefaults() {
  auto& v = app().shell.Variables;
  // Values are text because the collection holds strings. The entries for lastscreenswitchtime and
  // ilswaplr are set again by their handlers when dw.ini has those keys.
  const std::pair<const char*, std::string> defaults[] = {
      {"opacityvisu", "40"},
      {"isunits", "True"},
      {"speedatt", "False"},
      {"speedattmute", "True"},
      {"speedattmode", "line"},
      {"speedattvolzero", "70"},
      {"speedattspeeda", "0"},
      {"speedattspeedb", "70"},
      {"speedattvola", "50"},
      {"speedattvolb", "100"},
      {"speedattgainat50mph", "5"},
      {"speedattdelay", "3"},
      {"speedattmaxstep", "100"},
      {"igautosw", "false"},
      {"PauseOnVoice", "false"},
      {"gpsOnVoice", "True"},
      {"lastscreenswitchtime", "0"},
      {"EmbedAppList", ""},
      {"cityweather", "Lexington,KY"},
      {"weatherdegrees", ""},
      {"fadeinvolume", ""},
      {"transparentvisu", ""},
      {"usedx", "true"},
      {"background", "RGB000000"},
      {"presetspath", DataPath("MixerPresets/")},
      {"backgroundspath", DataPath("Backgrounds/")},
      {"pluginspath", AppFolderPath("Plugins/")},
      {"picspath", ""},
      {"screenrefresh", "10"},
      {"ilswaplr", "False"},
  };
  for (const auto& [key, value] : defaults) v.Set(key, value);
}

void LoadSettings() {
  auto& s = app().shell;
  auto path = paths::Resolve(ConfigPath("dw.ini"));
  if (!path || !paths::FileExists(*path)) return;
  auto lines = text::ReadLines(*path);
  if (!lines) return;

  std::unordered_map<std::string, std::string> seenKeys;  // SettingsSeenKeys
  for (const std::string& line : *lines) {
    if (line.empty() || line[0] == '#' || line[0] == '/') continue;
    if (line.find_first_not_of(' ') == std::string::npos) continue;
    // The first '=' divides the line, so a value may hold more of them: "drivemap=C=/srv" gives
    // the key "drivemap" and the value "C=/srv".
    const size_t eq = line.find('=');
    if (eq == std::string::npos || eq == 0) continue;

    LineContext l;
    l.key = text::ToLower(line.substr(0, eq));
    l.value = line.substr(eq + 1);
    if (IsPathKeyName(l.key)) {
      l.value = paths::ToSlashes(l.value);
      if (l.value.empty() || l.value.back() != '/') l.value += '/';
    }
    l.trimmed = std::string(text::TrimSpaces(l.value));

    // This has to come before the handler is called, because several handlers put a corrected text
    // under the same key and would otherwise be overwritten by the raw one.
    s.Variables.Set(l.key, l.value);

    // These two keys add to a list with each line, so a repeat is normal for them and is not
    // reported.
    if (l.key != "preload" && l.key != "keeploaded") {
      auto seen = seenKeys.find(l.key);
      if (seen != seenKeys.end())
        WriteDebugLog("WARNING! Duplicate \"" + l.key + "\" setting. Previously " + l.key + "=" +
                      LoggedValue(l.key, seen->second) + ", Now " + l.key + "=" + LoggedValue(l.key, l.value));
      // The newest value replaces the noted one, so a third line with the same key is reported
      // against the second.
      seenKeys[l.key] = l.value;
    }

    const auto& handlers = SpecialHandlers();
    // A handler replaces the general path completely: a key found here does not reach Store, so
    // its handler must set the field itself.
    if (auto h = handlers.find(l.key); h != handlers.end()) {
      h->second(l);
      continue;
    }
    Store(s, l.key, l.value, s.DecimalComma);
  }
  MakeGpsServerWhenAskedFor();
  for (const std::string& item : paths::UnreadableDriveMapItems(s.drivemap))
    WriteDebugLog("WARNING! drivemap item \"" + item + "\" is not a letter = folder; it is ignored");
  // The folders wait until now because the drivemap line may stand below the lines that name them.
  SettleSettingFolders();
}

void SettleSettingFolders() {
  auto& s = app().shell;
  for (std::string* folder : {&s.skinpath, &s.dayskin, &s.nightskin, &s.launchpath, &s.musicpath, &s.videopath,
                              &s.playlistpath, &s.radiatorpath, &s.winamppath})
    if (!folder->empty()) *folder = paths::ToDiskFolder(*folder, s.drivemap);
  // Has keeps this from adding variables that were not there. Only the three skin folders are
  // written back.
  const std::pair<const char*, const std::string*> skinVariables[] = {
      {"skinpath", &s.skinpath}, {"dayskin", &s.dayskin}, {"nightskin", &s.nightskin}};
  for (const auto& [key, folder] : skinVariables)
    if (s.Variables.Has(key)) s.Variables.Set(key, *folder);
}

}  // namespace dw
