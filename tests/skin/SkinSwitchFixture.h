#pragma once
// Two real skin folders, "day" and "night", whose screens differ in colour;
// the day folder's main menu built by the skin loader in slot 0, shown and
// current. The services a folder switch calls of later work are watched:
// each call is written to `calls` as a short text. Programs "running" are
// those in `programs`; the error screen's calls go to `errors`.
#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

#include "command/CommandFixture.h"
#include "command/words/ScreenLoading.h"
#include "draw/DimmerWindow.h"
#include "platform/forms/Form.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "skin/ScreenList.h"
#include "skin/SkinLoader.h"
#include "support/PictureFixtures.h"

namespace dw::test {

class SkinSwitchTest : public CommandTest {
 protected:
  static constexpr uint32_t kDayRgb = 0x336699;
  static constexpr uint32_t kNightRgb = 0x112233;
  static constexpr uint32_t kAudioRgb = 0xCC3311;

  void SetUp() override {
    CommandTest::SetUp();
    app().shell.transition = -1;
    app().shell.fastmode = 0;
    app().shell.enableclipping = false;
    app().shell.usegestures = true;
    day = skins.Path() + "day/";
    night = skins.Path() + "night/";
    WriteFolder("day", kDayRgb);
    WriteFolder("night", kNightRgb);
    app().shell.skinpath = app().shell.dayskin = day;
    app().shell.nightskin = night;
    app().shell.Variables.Set("skinpath", day);
    WatchServices();

    // The main menu is built by the skin loader, as the start-up does.
    UnloadScreen(menu);
    menu = NewScreen();
    app().screen.Screens = {menu};
    ASSERT_TRUE(LoadSkin(day, "menu.skin", *menu, false));
    menu->ShowForm(nullptr, true);
    app().screen.CurScreen = "menu.skin";
    ClearLog();
    calls.clear();
  }

  // A skin folder: general.ini (80 x 48 shown as it is), a main menu and an
  // audio screen, each of one colour; its exec table rewrites "folderword".
  void WriteFolder(const std::string& name, uint32_t rgb) {
    const std::string f = name + "/";
    skins.Write(f + "general.ini",
                "originalwidth=80\r\noriginalheight=48\r\nshowwidth=80\r\nshowheight=48\r\n"
                "xposition=0\r\nyposition=0\r\n");
    skins.Write(f + "menu.bmp", Bmp24(std::vector<uint32_t>(80 * 48, rgb), 80, 48));
    skins.Write(f + "audio.bmp", Bmp24(std::vector<uint32_t>(80 * 48, kAudioRgb), 80, 48));
    WriteSkin(f + "menu.skin", "menu.bmp", "");
    WriteSkin(f + "audio_player.skin", "audio.bmp", "");
    WriteSkin(f + "mappoint_gps.skin", "audio.bmp", "");
    skins.Write(f + "ExecTBL.INI", "\"folderword\",\"" + name + "word\"\r\n");
  }
  void WriteSkin(const std::string& path, const std::string& picture, const std::string& body) {
    const std::string layers = picture + "," + picture + "," + picture + "," + picture;
    skins.Write(path, "DASHWRIGHT SKIN\r\nSKINNAME=" + path + "\r\n" + layers + "\r\n" + body);
  }

  void WatchServices() {
    CommandHooks& h = Hooks();
    h.CopyCat = [this] { Record("CopyCat dimmer " + std::to_string(app().skin.dimmerlevel)); };
    h.HideEx = [this](int16_t effect, double) { Record("HideEx " + std::to_string(effect)); };
    h.ShowAppWindow = [this](const std::string& name, bool hide) {
      Record("ShowAppWindow " + name + (hide ? " hide" : ""));
    };
    h.CloseAppWindow = [this](const std::string& name) { Record("CloseAppWindow " + name); };
    h.DetachIGuidance = [this] { Record("DetachIGuidance"); };
    SkinSwitchHooks& s = app().skin.Switch;
    s.UnloadPlugins = [this](bool all) { Record(all ? "UnloadPlugins all" : "UnloadPlugins skin"); };
    s.UnloadVideoForm = [this] { Record("UnloadVideoForm"); };
    s.SetupMapScreen = [this] { Record("SetupMapScreen"); };
    s.StopGestureTracking = [this] { Record("StopGestureTracking"); };
    s.RestartGestureTracking = [this] { Record("RestartGestureTracking"); };
    s.FindAppWindow = [this](const std::string& spec) {
      return std::find(programs.begin(), programs.end(), spec) != programs.end();
    };
    app().draw.Dimmer.OnErrorScr = [this](const ErrorScrCall& c) { errors.push_back(c); };
  }

  // Runs a command as a button does (in double quotes), from the screen in
  // slot 0 unless another is given (the fixture's first main menu goes at
  // the first switch).
  void Run(const std::string& command, ScreenHandle screen = {}) {
    CommandTest::Run("\"" + command + "\"", screen ? screen : app().screen.Screens.at(0));
  }
  void Record(const std::string& call) { calls.push_back(call); }
  bool Called(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }
  // Where call stands in calls; calls.size() when it is not there.
  size_t Position(const std::string& call) const {
    return static_cast<size_t>(std::find(calls.begin(), calls.end(), call) - calls.begin());
  }

  // The audio screen of the folder in use, loaded into the list as "load;"
  // does, shown and current.
  ScreenHandle LoadAudio(const std::string& program = "") {
    Run("load;audio_player.skin");
    const int slot = FindScreen("audio_player.skin");
    EXPECT_GE(slot, 0);
    ScreenHandle audio = slot >= 0 ? app().screen.Screens[static_cast<size_t>(slot)] : ScreenHandle{};
    if (audio.Get()) audio->AppName = program;
    calls.clear();
    return audio;
  }

  std::vector<std::string> Queue() const {
    std::vector<std::string> out;
    for (size_t i = 0; i < app().command.CommandQueue.Count(); ++i) out.push_back(app().command.CommandQueue.Item(i));
    return out;
  }
  std::vector<std::string> Tags() const {
    std::vector<std::string> out;
    for (const ScreenHandle& s : app().screen.Screens) out.push_back(s.Get() ? s->Tag : "?");
    return out;
  }
  SkinForm& MainMenu() const { return *app().screen.Screens.at(0); }
  // The exec table's rows for "folderword".
  std::vector<std::string> FolderWordRows() const {
    std::vector<std::string> out;
    for (const ExecTableRow& row : app().command.ExecTable)
      if (row.Command == "folderword") out.push_back(row.Replacement);
    return out;
  }

  TempDir skins;
  std::string day;
  std::string night;
  std::vector<std::string> calls;
  std::vector<std::string> programs;
  std::vector<ErrorScrCall> errors;

  // The colour the screens show at (x, y) under the error screen that is up:
  // the frame composed again with the error window taken away.
  uint32_t RgbBeneathErrorScreen(int x, int y) {
    EXPECT_TRUE(app().draw.Dimmer.ErrorShown()) << "no error screen is up";
    platform::Form* errorWindow = app().draw.Dimmer.LoadedWindow();
    if (!errorWindow) return 0;
    errorWindow->Hide();
    const uint32_t rgb = platform.FrameRgb(x, y);
    errorWindow->Show(false);
    return rgb;
  }
};

}  // namespace dw::test
