#include "command/words/AliasWords.h"

#include <functional>
#include <string>
#include <string_view>

#include "playback/transport/TransportSources.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/Text.h"

namespace dw {
namespace {

// A word that always becomes the same text.
struct PlainAlias {
  std::string_view word;
  std::string_view becomes;
  StageResult result = StageResult::None;
};

constexpr PlainAlias kPlainAliases[] = {
    {"exitmenu", "menu;exit_menu.skin"},
    {"main", "load;menu.skin"},
    {"audio", "load;audio_player.skin;music"},
    {"skin", "load;skin_browser.skin;skin browser"},
    {"tv", "load;tv.skin;T V"},
    {"rozed", "load;rozed.skin;Phone Control"},
    {"appearance", "menu;appearance_menu.skin;appearance"},
    {"function", "menu;radio_menu_function.skin"},
    {"video", "load;video_player.skin"},
    {"mixer", "load;mixer.skin"},
    {"web", "load;wbrowser.skin;Web"},
    {"weather", "load;weather.skin;Weather"},
    {"pics", "load;picviewer.skin;Pictures"},
    {"mappoint", "load;mappoint_gps.skin"},
    {"favorites", "menu;favorites.skin"},
    {"pluginmgr", "load;pluginmgr.skin"},
    // The navigation's automatic switch runs "gps" and "lastscr" through
    // this stage once more.
    {"igautogps", "gps", StageResult::Rerun},
    {"igautogpsexit", "lastscr", StageResult::Rerun},
    {"igpause", "pause"},
    {"igresume", "resume"},
    {"surf", "scanmode"},
    // The dispatcher's own step words, past the video seek below.
    {"audioprev", "dwprev"},
    {"audionext", "dwnext"},
};

// A receiver check that is not installed means no receiver: no.
bool Usable(const std::function<bool()>& check) { return check && check(); }

// A rewrite that only holds when check says yes; otherwise the word is
// finished here: the check has shown why on its error screen, and a known
// word is no invalid command.
StageHandler IfUsable(std::string becomes, std::function<bool()> usable) {
  return [becomes = std::move(becomes), usable = std::move(usable)](std::string& Cmd, ScreenHandle, bool&) {
    if (usable()) {
      Cmd = becomes;
      return StageResult::None;
    }
    WriteDebugLog(Cmd + ": no usable receiver; not opened");
    return StageResult::Done;
  };
}

// The navigation program takes the GPS serial port over.
void ReleaseGpsPort() {
  const int16_t port = app().shell.gpsport;
  if (port == 0) return;
  if (const auto& close = app().command.Hooks.CommClose) close(port);
}

std::string MapMonkeyLoad() {
  return "load;destinator_gps.skin;Map Monkey;" + app().shell.mapmonkeypath + ";Map Monkey -";
}

std::string ExternalGpsLoad() {
  const ShellState& s = app().shell;
  return "load;external_gps.skin;External GPS;" + s.gpspath + ";" + s.gpsname;
}

StageResult Gps(std::string& Cmd, ScreenHandle, bool&) {
  const std::string& mode = app().shell.gpsmode;
  if (mode == "0") {
    Cmd = MapMonkeyLoad();
    ReleaseGpsPort();
  } else if (mode == "1") {
    Cmd = "load;mappoint_gps.skin";
  } else if (mode == "2") {
    // The external program reads the GPS through its own port setting.
    Cmd = ExternalGpsLoad();
  } else if (mode == "3") {
    Cmd = "menu;gps_menu.skin;g.p.s.";
  }
  return StageResult::None;
}

StageResult MapMonkey(std::string& Cmd, ScreenHandle, bool&) {
  Cmd = MapMonkeyLoad();
  ReleaseGpsPort();
  return StageResult::None;
}

StageResult External(std::string& Cmd, ScreenHandle, bool&) {
  Cmd = ExternalGpsLoad();
  ReleaseGpsPort();
  return StageResult::None;
}

// "main" after the first load: run again, so it becomes the menu's load.
StageResult LastScr(std::string& Cmd, ScreenHandle, bool&) {
  const std::string& last = app().command.LastScreen;
  if (last.empty()) return StageResult::None;
  Cmd = last;
  return StageResult::Rerun;
}

StageResult Dvd(std::string& Cmd, ScreenHandle, bool&) {
  const ShellState& s = app().shell;
  if (text::ToLower(s.dvdpath) == "internal")
    Cmd = "load;dvd";
  else
    Cmd = "load;external_dvd.skin;dvd;" + s.dvdpath + ";" + s.dvdname;
  return StageResult::None;
}

StageResult List(std::string& Cmd, ScreenHandle, bool&) {
  Cmd = app().touchlist.VideoIsActive ? "load;video_browser.skin" : "load;audio_browser.skin";
  return StageResult::None;
}

// While a video plays in the outside player, the step words seek a minute
// instead; the launcher keeps its own stepping through its programs.
StageHandler VideoSeek(const char* seek) {
  return [seek](std::string& Cmd, ScreenHandle, bool&) {
    if (app().screen.CurScreen != "launch.skin" && transport::OutsidePlayerWindow() != 0)
      Cmd = seek;
    return StageResult::None;
  };
}

// The digit as typed input: the third character of the text as written.
StageResult KeypadDigit(std::string& Cmd, ScreenHandle, bool&) {
  Cmd = Cmd.substr(2, 1);
  return StageResult::None;
}

}  // namespace

void RegisterAliasWords(WordTable& simpleWords) {
  for (const PlainAlias& alias : kPlainAliases) {
    simpleWords.Add(alias.word, [becomes = std::string(alias.becomes), result = alias.result](
                                    std::string& Cmd, ScreenHandle, bool&) {
      Cmd = becomes;
      return result;
    });
  }
  // The hooks are read at each call: the receivers install them later.
  simpleWords.Add("xm", IfUsable("load;xm.skin;X M", [] { return Usable(app().command.Hooks.CheckXMDevice); }));
  simpleWords.Add("sirius",
                  IfUsable("load;sirius.skin;SIRIUS", [] { return Usable(app().command.Hooks.CheckSRDevice); }));
  // Only the HD Radio tuner (radio mode 8) needs its receiver checked.
  simpleWords.Add("radio", IfUsable("load;radio_player.skin;radio", [] {
                    return app().shell.radiomode != 8 || Usable(app().command.Hooks.CheckHDRadioDevice);
                  }));
  simpleWords.Add("homeweather", [](std::string& Cmd, ScreenHandle, bool&) {
    app().weather.HomeWeatherMode = true;
    Cmd = "load;weather.skin;HomeWeather";
    return StageResult::None;
  });
  simpleWords.Add("lastscr", LastScr);
  simpleWords.Add("dvd", Dvd);
  simpleWords.Add("list", List);
  simpleWords.Add("gps", Gps);
  simpleWords.Add("mapmonkey", MapMonkey);
  simpleWords.Add("destinator", MapMonkey);
  simpleWords.Add("external", External);
  for (const char* word : {"next", "dwnext"}) simpleWords.Add(word, VideoSeek("seek;60"));
  for (const char* word : {"prev", "dwprev"}) simpleWords.Add(word, VideoSeek("seek;-60"));
  for (char digit = '0'; digit <= '9'; ++digit) simpleWords.Add(std::string("kp") + digit, KeypadDigit);
}

}  // namespace dw
