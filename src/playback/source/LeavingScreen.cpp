#include "playback/source/LeavingScreen.h"

#include <initializer_list>
#include <optional>

#include "command/words/ScreenChangeSteps.h"
#include "command/Variables.h"
#include "platform/loop/EventLoop.h"
#include "platform/forms/Form.h"
#include "platform/Runtime.h"
#include "platform/forms/TextBox.h"
#include "playback/source/ScreenChangeParts.h"
#include "playback/mixer/VolumeStep.h"
#include "screen/ScreenTextBox.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/ProgramLine.h"
#include "shell/Text.h"
#include "skin/ScreenList.h"
#include "touchlist/TouchList.h"

namespace dw::sources {
namespace {

constexpr int32_t kAudioSource = 5;

std::string TagOf(const ScreenHandle& screen) {
  const SkinForm* s = screen.Get();
  return s ? s->Tag : std::string();
}

// ---- Step 1: the screen being left ----

void LeaveKeyboard(SkinForm& keyboard) {
  SetNotTopMost(WindowId(keyboard));
  if (app().skin.dimmerlevel <= 0) return;
  if (const platform::Form* dimmer = app().draw.Dimmer.Window()) SetTopMost(dimmer->Handle().id);
}

// Step 2: the menu goes, and with it its history entry; the screen the menu
// was opened over becomes the screen being left, unless the next screen is
// the one under that.
void LeaveMenuOverlay(ScreenHandle& oldScreen, const std::string& newName) {
  if (SkinForm* menu = oldScreen.Get()) Guard([&] { menu->Window().Hide(); });
  ScreenHistory& history = app().command.History;
  history.Pop();
  const std::optional<ScreenHistoryEntry> second = history.Second();
  const std::string& under = second ? second->Screen : history.Top().Screen;
  if (under == newName) return;
  const int slot = FindScreen(history.Top().Screen);
  if (slot >= 0) oldScreen = app().screen.Screens[static_cast<size_t>(slot)];
}

// Step 3: the browser's folder and selection are kept in the settings file
// when the skin or the settings ask for it (the variable exists).
void KeepBrowseFolder(const SkinForm& browser, const char* key) {
  if (!app().shell.Variables.Get(key)) return;
  const TouchList* list = browser.DL;
  if (!list) return;
  const std::string& path = list->path();
  std::string line = std::string(key) + "=" + path;
  if (!path.empty()) line += ";" + std::to_string(list->Value());
  SaveToIni(key, line, "dw");
}

// Step 4: a changed SMS text goes to the outbox.
void LeaveSmsEditor() {
  const SkinForm* editor = LoadedScreen("smsoutdetails.skin");
  const platform::TextBox* text = editor ? TextBoxAt(*editor, 0) : nullptr;
  if (!text) return;
  PhoneState& phone = app().phone;
  phone.EntryText = text->Text();
  if (phone.EntryText != phone.SmsEditorText) Call(Neighbours().StoreSmsInOutbox, phone.EntryText);
}

// A screen opened by "menu" over another and still the newest way back: a
// screen opened from it goes back to the screen under it, not to the menu.
bool OpenedAsMenu(const std::string& tag) {
  const ScreenHistoryEntry& top = app().command.History.Top();
  return text::IEquals(top.Screen, tag) && text::ToLower(std::string_view(top.Command).substr(0, 5)) == "menu;";
}

void LeaveOldScreen(ScreenHandle& oldScreen, const std::string& newName) {
  SkinForm* old = oldScreen.Get();
  if (!old) return;
  const std::string tag = old->Tag;
  if (tag == "osk.skin") {
    Guard([&] { LeaveKeyboard(*old); });
  } else if (OneOf(tag, {"windvd_player.skin", "powerdvd_player.skin", "external_dvd.skin"})) {
    if (!app().shell.usedualmon || OneOf(newName, {"video_player.skin", "audio_player.skin", "radio_player.skin",
                                                   "xm.skin", "sirius.skin", "rm_media.skin"}))
      CloseDvdProgram();
  } else if (tag == "tv.skin") {
    Call(Neighbours().TVExit, *old);
  } else if (OneOf(tag, {"appearance_menu.skin", "gps_menu.skin", "mappoint_menu_route.skin",
                         "mappoint_menu_view.skin", "mappoint_menu_pos.skin", "choose_save_number.skin"})) {
    LeaveMenuOverlay(oldScreen, newName);
  } else if (tag == "video_browser.skin") {
    Guard([&] { KeepBrowseFolder(*old, "videobrowse"); });
  } else if (tag == "audio_browser.skin") {
    Guard([&] { KeepBrowseFolder(*old, "musicbrowse"); });
  } else if (tag == "smsoutdetails.skin") {
    Guard(LeaveSmsEditor);
  } else if (tag == "radio_player.skin" && newName != tag) {
    // A station search the driver can no longer see would go on behind the
    // next screen and put a part of the band over the presets.
    Call(app().player.Sources.EndPresetSearch);
  } else if (OpenedAsMenu(tag)) {
    LeaveMenuOverlay(oldScreen, newName);
  }
}

// ---- Step 5: every screen change ----

bool VariableReadsTrue(const char* key) {
  const std::optional<std::string> value = app().shell.Variables.Get(key);
  return value && num::ParseSwitch(*value, app().shell.DecimalComma).value_or(false);
}

// The navigation's voice is told from the music by the wave-out volume:
// the level on leaving a navigation screen is the reference.
void KeepNavigationVolume() {
  const std::optional<uint32_t> reading = Neighbours().ReadWaveVolume ? Neighbours().ReadWaveVolume() : std::nullopt;
  if (reading) NoteWaveVolume(*reading);
}

void LeaveEveryScreen(const ScreenHandle& passed, const ScreenHandle& oldScreen) {
  if (SkinForm* left = passed.Get()) {
    if (!left->AppName.empty()) ShowAppWindow(left->AppName, true);
    if (left->ShowDL && left->DL && left->DL->ShowDirs) {
      app().player.BrowsePath = left->DL->path();
      app().player.BrowseValue = left->DL->Value();
    }
  }
  if (VariableReadsTrue("igautosw") && app().screen.Services.navigation.IGuidanceWnd > 0 &&
      TagOf(oldScreen).find("gps") != std::string::npos)
    Guard(KeepNavigationVolume);
}

// ---- Step 6: outside video on a second monitor ----

void UnloadVideoForms() {
  Guard([] { app().screen.frmMP.Unload(); });
  Call(Neighbours().UnloadOSD);
}

void CloseSecondMonitorVideo(const std::string& newName) {
  const PlayerState& p = app().player;
  const bool dual = app().shell.usedualmon;
  if (OneOf(newName, {"video_player.skin", "audio_player.skin", "radio_player.skin", "xm.skin", "sirius.skin"}) &&
      dual && p.ExtDVDOn) {
    CloseDvdProgram();
  } else if (newName == "dvd" && dual && p.MPCVideoOn) {
    UnloadVideoForms();
  } else if (newName == "video_player.skin" && dual && p.MPCDVDOn) {
    app().shell.builtinvideo = app().shell.BuiltinVideoNow;
    UnloadVideoForms();
  }
}

// ---- Step 8: the sources for the next screen ----

// A fade-in still pending is ended: the source gets its target volume.
void EndPendingFade() {
  int32_t& target = app().player.FadeTargetVolume;
  if (target == 0) return;
  Call(Neighbours().SetActiveSourceVolume, target, true);
  target = 0;
}

// The music makes way: its place saved (kept as it was when another source
// played), the track stopped, and a fade still pending given its target.
void StopTheMusic() {
  ScreenChangeHooks& n = Neighbours();
  Call(n.SaveResume, app().player.activesourceid != kAudioSource, false);
  Call(n.StopTrack);
  EndPendingFade();
}

enum class Radio { FM, XM, Sirius };

// The radio sources other than keep are ended, each only when it is on, in
// the order given.
void EndRadios(std::initializer_list<Radio> order, bool powerOff = false) {
  const RadioState& radio = app().radio;
  const SourceHooks& s = app().player.Sources;
  for (Radio r : order) {
    if (r == Radio::FM && (powerOff ? app().radio.RadioPowered : radio.RadioIsActive))
      Call(s.StopRadio, powerOff);
    if (r == Radio::XM && radio.XMIsActive) Call(s.XMInActive);
    if (r == Radio::Sirius && radio.SRIsActive) Call(s.SRInActive);
  }
}

void ParkPointer() {
  platform::Runtime* runtime = app().runtime;
  if (!runtime) return;
  if (runtime->CursorX() == 0 && runtime->CursorY() == 0) Guard([&] { runtime->SetCursorPos(1, 1); });
}

// The screen becomes a control bar along the bottom of its area, above the
// outside player: as high as its picture, scaled.
void BottomAlign(SkinForm* screen) {
  if (!screen || screen->OH == 0) return;
  const double height = static_cast<double>(screen->DCPic(0).Height()) * screen->H / screen->OH;
  const std::optional<int32_t> h = num::ToInt32(height);
  const std::optional<int32_t> top = num::ToInt32(screen->PosY + screen->H - height);
  if (!h || !top) return;
  platform::Form& window = screen->Window();
  window.SetBounds(window.Left(), *top, window.Width(), *h);
}

void StartDvdProgram() {
  const std::string program = app().shell.dvdpath;
  Call(Neighbours().StartProgram, "\"" + program + "\"", ProgramFile(program));
}

void EnterOutsideDvd(SkinForm* target) {
  Call(Neighbours().ShowBackdrop);
  if (app().runtime) Guard([] { app().runtime->Loop().DoEvents(); });
  StartDvdProgram();
  ParkPointer();
  Guard([&] { BottomAlign(target); });
}

// The video form comes up with the video mode it replaces in its tag; a DVD
// always plays through the outside player.
void EnterVideo(const std::string& newName, SkinForm* target) {
  app().touchlist.VideoIsActive = true;
  bool& builtin = app().shell.builtinvideo;
  const bool remembered = builtin;
  if (newName == "dvd") builtin = false;
  VideoForm& form = app().screen.frmMP;
  Guard([&] { form.Show(); });
  form.Tag = remembered ? "True" : "False";
  ParkPointer();
  Guard([&] { BottomAlign(target); });
}

void EnterMusic(const std::string& oldTag) {
  EndRadios({Radio::FM, Radio::XM, Radio::Sirius});
  int16_t& wasRadio = app().startup.WasRadio;
  if (wasRadio != 0) EndPendingFade();
  wasRadio = 0;
  ResumeCheck(oldTag);
}

void EnterOther(const std::string& oldTag) {
  const PlayerState& p = app().player;
  if (app().shell.usedualmon && (p.MPCVideoOn || p.ExtDVDOn || p.MPCDVDOn))
    StopPlayer();
  else
    ResumeCheck(oldTag);
}

void PrepareSources(const std::string& newName, const std::string& oldTag) {
  const RadioState& radio = app().radio;
  SkinForm* target = LoadedScreen(newName == "dvd" ? "video_player.skin" : newName);
  if (newName == "radio_player.skin") {
    EndRadios({Radio::XM, Radio::Sirius});
    if (!radio.RadioIsActive) StopTheMusic();
  } else if (newName == "xm.skin") {
    EndRadios({Radio::FM, Radio::Sirius});
    if (!radio.XMIsActive) StopTheMusic();
  } else if (newName == "sirius.skin") {
    EndRadios({Radio::FM, Radio::XM});
    if (!radio.SRIsActive) StopTheMusic();
  } else if (newName == "tv.skin") {
    EndRadios({Radio::FM, Radio::Sirius, Radio::XM}, true);
    StopTheMusic();
  } else if (OneOf(newName, {"external_dvd.skin", "windvd_player.skin", "powerdvd_player.skin", "video_player.skin",
                             "dvd"})) {
    EndRadios({Radio::FM, Radio::Sirius, Radio::XM});
    StopTheMusic();
    if (OneOf(newName, {"windvd_player.skin", "powerdvd_player.skin"})) EnterOutsideDvd(target);
    if (OneOf(newName, {"video_player.skin", "dvd"})) EnterVideo(newName, target);
  } else if (newName == "mappoint_gps.skin") {
    Guard([&] { BottomAlign(target); });
  } else if (OneOf(newName, {"video_browser.skin", "mixer.skin"})) {
    // The sources stay as they are.
  } else if (OneOf(newName, {"audio_player.skin", "audio_browser.skin", "rm_media.skin"})) {
    EnterMusic(oldTag);
  } else {
    EnterOther(oldTag);
  }
}

}  // namespace

void BeforeScreenChange(ScreenHandle& oldScreen, const std::string& newName) {
  const ScreenHandle passed = oldScreen;
  LeaveOldScreen(oldScreen, newName);
  LeaveEveryScreen(passed, oldScreen);
  CloseSecondMonitorVideo(newName);
  // The next screen's idle and timer counts start afresh in the
  // dispatcher's part of the change, once it is shown.
  PrepareSources(newName, TagOf(oldScreen));
}

}  // namespace dw::sources
