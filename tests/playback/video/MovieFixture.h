#pragma once
// A movie player on real libmpv (null sound) drawing into the MovieView of a
// shown 160 x 120 form, dark blue beneath, on a headless desktop with the
// real clock (or a clock the test moves, given by MakeClock); config, cache
// and the debug log in a scratch folder. Clips made by ffmpeg once per
// suite.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/FakeDisplayModes.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/forms/Form.h"
#include "platform/loop/SystemClock.h"
#include "platform/Runtime.h"
#include "playback/video/MpvMovie.h"
#include "shell/App.h"
#include "shell/FileManager.h"
#include "support/Patience.h"
#include "support/TempDir.h"
#include "support/VideoFiles.h"

namespace dw::test {

constexpr uint32_t kFormBlue = 0x800000;  // a system colour (0x00BBGGRR): dark blue
constexpr uint32_t kFormBlueRgb = 0x000080;

inline bool IsRed(uint32_t rgb) {
  const uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return r > 200 && g < 50 && b < 50;
}

template <class TestBase>
class BasicMovieFixture : public TestBase {
 protected:
  static void SetUpTestSuite() {
    clips_ = new TempDir;
    red_ = RedClip(*clips_ / "red.mp4");
    silentRed_ = SilentRedClip(*clips_ / "silent.mp4");
  }
  static void TearDownTestSuite() {
    delete clips_;
    clips_ = nullptr;
    wide_.clear();
    sound_.clear();
  }

  void SetUp() override {
    ASSERT_FALSE(red_.empty()) << "ffmpeg made no clip";
    ResetApp();
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) oldConfigHome_ = old;
    std::filesystem::create_directories(dir / "appdata");
    ::setenv("XDG_CONFIG_HOME", (dir / "appdata").c_str(), 1);
    dir.Write("dw.ini", "");
    dir.Write("mpv.conf", "ao=null\n");
    InitFileManager(dir.Path(), dir.Path());
    app().shell.debugmode = true;
    runtime = std::make_unique<platform::Runtime>(MakeClock(),
                                                  std::make_unique<platform::HeadlessDisplay>(320, 240),
                                                  std::make_unique<platform::FakeDisplayModes>(
                                                      platform::DisplayMode{320, 240, 32, 60}));
    app().runtime = runtime.get();
    form = &runtime->GetDesktop().CreateForm("frmMP");
    form->SetBackColour(kFormBlue);
    form->SetBounds(0, 0, 160, 120);
    form->Cls();
    form->Show();
    movie = std::make_unique<MpvMovie>(runtime->Loop(), runtime->GetDesktop());
  }

  void TearDown() override {
    movie.reset();
    runtime.reset();
    ResetApp();
    if (oldConfigHome_) ::setenv("XDG_CONFIG_HOME", oldConfigHome_->c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
  }

  virtual std::unique_ptr<platform::Clock> MakeClock() { return std::make_unique<platform::SystemClock>(); }

  long long Hwnd() const { return static_cast<long long>(form->Handle().id); }

  void Open(const std::string& path) {
    movie->Filename = path;
    movie->openMovieWindow(Hwnd(), "child");
  }

  // The composed frame's pixel, as the screen would show it.
  uint32_t FrameRgb(int x, int y) {
    runtime->GetPresenter().PresentNow();
    return static_cast<platform::HeadlessDisplay&>(runtime->GetDisplay()).Frame().Pixel(x, y) & 0xFFFFFFu;
  }

  bool Until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    return runtime->Loop().RunUntil(done, limit);
  }
  bool FrameTurnsRed(int x, int y, std::chrono::milliseconds limit = test::Patience()) {
    return Until([&] { return IsRed(FrameRgb(x, y)); }, limit);
  }

  std::string Log() const { return dir.Read("debug.txt"); }

  // The 65 s 16:9 clip and a sound-only file, made on first use and kept
  // for the suite.
  static const std::string& Wide() {
    if (wide_.empty()) wide_ = WideTestClip(*clips_ / "wide.mp4");
    return wide_;
  }
  static const std::string& Sound() {
    if (sound_.empty()) sound_ = SoundOnlyClip(*clips_ / "tone.m4a");
    return sound_;
  }

  inline static TempDir* clips_ = nullptr;
  inline static std::string red_;
  inline static std::string silentRed_;
  inline static std::string wide_;
  inline static std::string sound_;

  TempDir dir;
  std::optional<std::string> oldConfigHome_;
  std::unique_ptr<platform::Runtime> runtime;
  platform::Form* form = nullptr;
  std::unique_ptr<MpvMovie> movie;
};

using MovieFixture = BasicMovieFixture<::testing::Test>;

}  // namespace dw::test
