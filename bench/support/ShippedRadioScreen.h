#pragma once
// The shipped radio screen as the running program shows it, for the radio
// benchmarks: the main menu loaded first (its general.ini gives every screen
// its size), the radio screen loaded into the next slot and shown over it,
// the radio's services installed as the program installs them and the
// simulated tuner chosen. A screen loaded without the menu before it has a
// window of no size: its lists and scrolling labels then find nothing to
// draw on and report that video resources ran out, and the timed ticks miss
// their drawing; without the program's text painter the plain labels draw
// no text. The set-up records every message box; a benchmark skips
// when one was shown, so no figure comes from a screen that failed.
//
//   dw::bench::ShippedRadioScreen radio({.presets = "..."});
//   if (!radio.Fault().empty()) state.SkipWithError(radio.Fault().c_str());
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "command/words/ScreenLoading.h"
#include "platform/forms/MessageBox.h"
#include "platform/loop/EventLoop.h"
#include "playback/source/ActiveSource.h"
#include "platform/pictures/PngWriter.h"
#include "platform/text/FontTextPainter.h"
#include "platform/Runtime.h"
#include "radio/Radio.h"
#include "radio/RadioWords.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/FileManager.h"
#include "skin/SkinLoader.h"
#include "HeadlessBench.h"
#include "values/IndicatorValues.h"
#include "values/LabelText.h"
#include "values/RadioCodes.h"
#include "values/ScreenRefresh.h"

namespace dw::bench {

struct RadioScreenSettings {
  std::string folderName = "dw-radio-bench";
  std::string presets;      // rcache.ini's text
  int16_t radiomode = 2;    // the tuner's kind; 2 and 7 take the simulated one
  bool allowAllFrequencies = false;
};

class ShippedRadioScreen {
 public:
  static constexpr std::chrono::milliseconds kFirstBeat{150};

  explicit ShippedRadioScreen(const RadioScreenSettings& settings)
      : folder_(settings.folderName), runtime_(StartHeadlessApp()) {
    platform::InstallFontTextPainter();  // the plain labels' text, as the program's start installs it
    runtime_->Messages().SetRecorder([this](const std::string& text, const std::string&, platform::MessageIcon) {
      messages_.push_back(text);
    });
    std::ofstream(folder_.Dir() / "dw.ini", std::ios::binary) << "";
    std::ofstream(folder_.Dir() / "rcache.ini", std::ios::binary) << settings.presets;
    std::ofstream(folder_.Dir() / "mpv.conf") << "ao=null\n";
    std::filesystem::create_directories(folder_.Dir() / "appdata");
    ::setenv("XDG_CONFIG_HOME", (folder_.Dir() / "appdata").c_str(), 1);
    InitFileManager(folder_.Path(), folder_.Path() + "docs");
    App& a = app();
    a.shell.skinpath = std::string(DW_SOURCE_DIR) + "/skins/default/";
    a.shell.radiomode = settings.radiomode;
    a.shell.radiodevice = "sim";
    a.shell.allowallfreqs = settings.allowAllFrequencies;
    InstallLabelServices();
    InstallIndicatorStates();
    InstallRadioValues();
    InstallScreenRefresh();
    InstallRadio();
    InitRadioTables();
  }
  ~ShippedRadioScreen() {
    bool off = true;
    if (app().radio.RadioPowered) StopRadio(off);
    for (const ScreenHandle& s : app().screen.Screens) UnloadScreen(s);
    app().player.Player.reset();
    ResetApp();
  }
  ShippedRadioScreen(const ShippedRadioScreen&) = delete;
  ShippedRadioScreen& operator=(const ShippedRadioScreen&) = delete;

  // Loads the menu, then the radio screen, and shows the radio screen as a
  // "load" word does. Call once the caller's own settings are in place.
  void Show() {
    App& a = app();
    const ScreenHandle menu = NewScreen();
    a.screen.Screens = {menu};
    if (!LoadSkin(a.shell.skinpath, "menu.skin", *menu, false)) {
      fault_ = "the shipped menu did not load";
      return;
    }
    a.screen.CurScreen = "menu.skin";
    menu->ShowForm(nullptr, true);
    const int index = LoadScreenIntoList("radio_player.skin", true, menu);
    if (index < 1) {
      fault_ = "the shipped radio screen did not load";
      return;
    }
    screen = a.screen.Screens[static_cast<size_t>(index)];
    a.screen.CurScreen = "radio_player.skin";
    screen->ShowForm(nullptr, true);
    screen->Window().ZOrder();
    menu->Window().Hide();
    UpdateActiveSource();  // the source's name in the bottom bar, as after a "load" word
    // The screen's first heartbeat and frame, as the loop runs them right
    // after a load: what they do once (the work area taken, the whole
    // screen composed) is no part of what a benchmark times.
    runtime_->Loop().RunFor(kFirstBeat);
  }

  // Empty while every step so far went as in the program: the screens
  // loaded and no message box was shown.
  std::string Fault() const {
    if (!fault_.empty()) return fault_;
    return messages_.empty() ? std::string() : "a message box was shown: " + messages_.front();
  }
  platform::Runtime& Runtime() { return *runtime_; }
  // The composed screen written as a PNG to $DW_BENCH_FRAME when it is set,
  // to be set beside a frame of the running program.
  void WriteFrameWhenAsked() {
    const char* file = std::getenv("DW_BENCH_FRAME");
    if (!file || !*file) return;
    runtime_->GetPresenter().PresentNow();
    platform::WritePng(runtime_->GetPresenter().Frame(), file);
  }
  const ScratchFolder& Folder() const { return folder_; }

  ScreenHandle screen;

 private:
  ScratchFolder folder_;
  std::unique_ptr<platform::Runtime> runtime_;
  std::vector<std::string> messages_;
  std::string fault_;
};

}  // namespace dw::bench
