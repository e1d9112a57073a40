// The set-up of a screen by its name when it is entered: the navigation
// screens, the web browser, the phone and SMS screens, the weather screen
// and (VideoSetups) the video screens.
#include <optional>
#include <utility>

#include <cstdint>

#include "command/words/ScreenChangeSteps.h"
#include "extensions/Weather.h"
#include "phone/ContactFormFields.h"
#include "phone/state/ContactPicture.h"
#include "platform/loop/EventLoop.h"
#include "platform/forms/PictureBox.h"
#include "platform/Runtime.h"
#include "platform/forms/TextBox.h"
#include "playback/source/EnteringScreen.h"
#include "playback/source/ScreenChangeParts.h"
#include "playback/source/SourceScreens.h"
#include "playback/source/VideoSetups.h"
#include "screen/ItemFields.h"
#include "screen/ScreenTextBox.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/FileManager.h"
#include "shell/Text.h"
#include "touchlist/TouchList.h"

namespace dw::sources {
namespace {

void SetUpMapMonkey(const std::string& newName) {
  if (app().runtime) Guard([] { app().runtime->Loop().DoEvents(); });
  Call(Neighbours().LoadMapMonkey);
  if (SkinForm* screen = LoadedScreen(newName))
    if (platform::PictureBox* frame = screen->Pic(5)) frame->SetVisible(true);
  ShowScreenAgain(newName);
}

// Another screen showing the next turn ("direction") starts the link when
// the program is there, so its picture shows without the program's own
// screen; without the program nothing loads and the GPS poll keeps the
// receiver.
bool ShowsNextTurn(const SkinForm& screen) {
  for (const IndicatorItem& item : screen.IndicatorTable())
    if (const auto code = items::Unquoted(item.Code); code && text::IEquals(*code, "direction")) return true;
  return false;
}

// The web browser starts on its home page; the screen then embeds the
// browser's window by its class and caption.
void SetUpBrowser(SkinForm* screen) {
  Call(app().command.Hooks.LaunchBrowser, std::string());
  if (!screen) return;
  // Leaving the screen hides the window the browser remote found.
  const SettingsValues& s = app().shell;
  if (s.browsertype == 0 || s.browsertype == 1 || !s.browserwindow.empty())
    screen->AppName = app().browser.BrowserWindowName;
}

void SetUpMap(SkinForm* screen) {
  Call(Neighbours().ShowMapWindow);
  Call(app().command.Hooks.ResetMapIdleCounter);
  if (!screen) return;
  Guard([&] { screen->ShowForm(nullptr, true); });
  SetTopMost(WindowId(*screen));
}

void FillRouteList(TouchList& list) {
  list.Clear();
  if (const auto& waypoints = Neighbours().RouteWaypoints)
    Guard([&] {
      for (const std::string& name : waypoints()) list.AddItem(name);
    });
  list.CenterList();
}

void ShowMapFolder(TouchList& list) {
  list.SetPath(DataPath("Maps/"));
  if (list.GetItem(0) == "..") list.RemoveItem(0);
  list.CenterList();
  list.SetValue(-1);
}

// A phone screen shows the list it was left on when that is one of its
// own, else its first (or the standard phone book).
void FillPhoneList(const SkinForm& screen, int16_t first, int16_t last, int16_t otherwise) {
  const int16_t n = screen.CurInList;
  Call(Neighbours().FillPhoneList, n >= first && n <= last ? n : otherwise);
}

// The form shows the selected contact when it is entered from a list
// screen, and after the field menu that saves a number, so the number just
// chosen is in its box.
void FillContactDetails(SkinForm& screen, const std::string& oldTag) {
  if (!OneOf(oldTag, {"contacts.skin", "rozed.skin", "calls.skin", "choose_save_number.skin"})) return;
  app().values.CoverArtPath = ContactPicturePath(app().phone.ContactName);
  for (platform::TextBox* box : screen.txt)
    if (box)
      if (const ContactFormField* field = ContactFormFieldOfTag(box->Tag)) box->SetText(app().phone.*field->selected);
}

void ShowEntryText(SkinForm& screen) {
  if (platform::TextBox* text = TextBoxAt(screen, 0)) text->SetText(app().phone.EntryText);
}

// The weather screen fetches its weather the first time it is shown (and
// again after a reload word, or when the last try got nothing): for the GPS
// place, unless "homeweather" asked for the home town. That request holds
// for one showing only.
void SetUpWeather() {
  WeatherState& w = app().weather;
  if (!w.WeatherLoaded) Guard([&] { RefreshWeather(!w.HomeWeatherMode); });
  w.HomeWeatherMode = false;
}

void SetUpPhoneScreen(SkinForm& screen, const std::string& newName, const std::string& oldTag) {
  const int16_t standard = app().shell.standardphonebook;
  if (newName == "calls.skin") {
    FillPhoneList(screen, phonelist::kAllCalls, INT16_MAX, phonelist::kAllCalls);
  } else if (newName == "contactdetails.skin") {
    FillContactDetails(screen, oldTag);
  } else if (newName == "contacts.skin" || newName == "rozed.skin") {
    FillPhoneList(screen, 0, 5, standard);
  } else if (newName == "sms.skin") {
    FillPhoneList(screen, phonelist::kSmsIn, INT16_MAX, phonelist::kSmsIn);
  } else if (newName == "smsindetails.skin") {
    ShowEntryText(screen);
  } else if (newName == "smsoutdetails.skin") {
    ShowEntryText(screen);
    if (!OneOf(text::ToLower(oldTag), {"osk.skin", "smsnumber.skin", "smsnumber2.skin"}))
      app().phone.SmsEditorText = app().phone.EntryText;
  } else if (newName == "smsnumber.skin" || newName == "smsnumber2.skin") {
    FillPhoneList(screen, 0, 2, standard);
  }
}

}  // namespace

void SetUpNewScreen(const std::string& oldTag, const std::string& newName, bool menu) {
  SkinForm* screen = LoadedScreen(newName);
  if (newName == "destinator_gps.skin") {
    SetUpMapMonkey(newName);
  } else if (newName == "dvd") {
    SetUpDvd(oldTag, menu);
  } else if (newName == "video_player.skin") {
    SetUpVideo(oldTag, menu);
  } else if (OneOf(newName, {"windvd_player.skin", "powerdvd_player.skin", "external_dvd.skin"})) {
    SetUpOutsideDvd(newName);
  } else if (newName == "wbrowser.skin") {
    SetUpBrowser(screen);
  } else if (newName == "mappoint_gps.skin") {
    SetUpMap(screen);
  } else if (newName == "mappoint_route_list.skin") {
    if (screen && screen->DL) FillRouteList(*screen->DL);
  } else if (newName == "mappoint_map_browser.skin") {
    if (screen && screen->DL) ShowMapFolder(*screen->DL);
  } else if (newName == "weather.skin") {
    SetUpWeather();
  } else if (screen) {
    SetUpPhoneScreen(*screen, newName, oldTag);
  }
  if (newName != "destinator_gps.skin" && screen && ShowsNextTurn(*screen))
    Call(Neighbours().LoadMapMonkeyWithProgram);
}

}  // namespace dw::sources

namespace dw {

void FillMapCountryList(TouchList& list) {
  list.Clear();
  if (const auto& countries = sources::Neighbours().MapCountries)
    sources::Guard([&] {
      for (const std::string& name : countries()) list.AddItem(name);
    });
  list.SetValue(0);
  list.CenterList();
}

}  // namespace dw
