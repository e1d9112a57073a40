#pragma once
// A touch list in the fast display mode on a shown screen of a headless
// platform, with a skin folder for its row pictures, the debug log on, and
// helpers to start it, run frames and read what it shows.
#include <algorithm>
#include <chrono>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/pixels/Blit.h"
#include "platform/forms/Compositor.h"
#include "shell/App.h"
#include "shell/FileManager.h"
#include "shell/Text.h"
#include "support/PictureFixtures.h"
#include "touchlist/TouchListFixture.h"

namespace dw::test {

// The list's font size: "0'g" is 16 pixels high in it.
inline constexpr const char* kFastFontSize = "10";
// The screen's own picture under the lists, and the colours the lists draw
// with as they show on screen (0x00RRGGBB).
inline constexpr uint32_t kScreenRgb = 0x336699;
inline constexpr uint32_t kFastBack = 0x800000;   // BackRGB 0x000080
inline constexpr uint32_t kFastLine = 0x00FF00;
inline constexpr uint32_t kFastWhite = 0xFFFFFF;  // FileRGB
inline constexpr uint32_t kFastBlue = 0x0000FF;   // SelRGB 0xFF0000

class FastListTest : public TouchListTest {
 protected:
  void SetUp() override {
    TouchListTest::SetUp();
    logDir.Write("dw.ini", "");
    InitFileManager(logDir.Path(), logDir.Path());
    app().shell.debugmode = true;
    app().shell.skinpath = skin.Path();
    screen->Picture().Fill(0xFF000000u | kScreenRgb);
    Configure(*list);
  }

  static void Configure(TouchList& l) {
    l.DisplayMode = 3;
    l.FSize = kFastFontSize;
    l.BackRGB = 0x000080;     // red 128, as a skin gives it
    l.LineColor = 0x00FF00;   // green
    l.FileRGB = 0xFFFFFF;
    l.DirRGB = 0x00FFFF;      // yellow
    l.SelRGB = 0xFF0000;      // blue
  }

  // A fresh list on the same screen takes the place of the last one.
  void UseNewList() {
    list->SetVisible(false);
    list = &screen->Add<TouchList>("CL", ++lists_);
    Record(*list);
    Configure(*list);
  }

  // Puts the list at r with n items "item0".. and starts the fast mode as
  // the screen does before its first show.
  void Start(const platform::Rect& r, int items) {
    list->SetBounds(r.x, r.y, r.w, r.h);
    AddItems(items);
    list->MakeTransparent(r.x, r.y);
    list->SetVisible(true);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) list->Draw();
  }

  // Hands out every queued event; answers them.
  std::vector<std::string> Delivered() {
    raised.clear();
    for (int i = 0; i < 1000 && !list->QueuedEvents().empty(); ++i) Tick();
    return raised;
  }

  // The list's frame pixel at (x, y) of the list, as 0x00RRGGBB.
  uint32_t Shown(int x, int y) const { return list->ShownFrame().Pixel(x, y) & 0xFFFFFFu; }
  // Makes the list show one colour, as an old list's last picture.
  void ShowOnly(uint32_t argb) {
    list->Fast.Frame.Fill(argb);
    list->Fast.FrameInList = false;
    list->Fast.FrameMerges = false;
  }
  // The list surface's pixel.
  // The list surface's pixel, counted from where row 0 lies.
  uint32_t Drawn(int x, int y) const { return list->Fast.ListSurface.Pixel(x, list->Fast.RowsTop + y) & 0xFFFFFFu; }

  // Pixels of that colour in a rectangle of the list surface.
  int CountDrawn(const platform::Rect& r, uint32_t rgb) const {
    int n = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) n += Drawn(x, y) == rgb ? 1 : 0;
    return n;
  }

  // Pixels of another colour than these in a rectangle of the list surface.
  int CountOther(const platform::Rect& r, std::initializer_list<uint32_t> rgbs) const {
    int n = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) n += std::find(rgbs.begin(), rgbs.end(), Drawn(x, y)) == rgbs.end() ? 1 : 0;
    return n;
  }

  // Runs one frame and the frame timer's present; true when the display
  // got something new.
  bool FrameShowsSomething() {
    const int before = platform.Display().FramesPresented();
    list->Draw();
    platform.Runtime().GetPresenter().PresentChanges();
    return platform.Display().FramesPresented() != before;
  }

  // What the display shows (no new frame is composed for it), as 0x00RRGGBB.
  uint32_t Displayed(int x, int y) { return platform.Display().Frame().Pixel(x, y) & 0xFFFFFFu; }
  int DisplayedPixels(const platform::Rect& r, uint32_t rgb) {
    int n = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) n += Displayed(x, y) == rgb ? 1 : 0;
    return n;
  }

  // Pixels where the display differs from a full composition of the desktop.
  int PixelsUnlikeAFullCompose() {
    platform::Surface full(platform.Desktop().Width(), platform.Desktop().Height());
    platform::Compositor::Compose(platform.Desktop(), full);
    const platform::Surface& shown = platform.Display().Frame();
    int differ = 0;
    for (int y = 0; y < full.Height(); ++y)
      for (int x = 0; x < full.Width(); ++x) differ += (shown.Pixel(x, y) & 0xFFFFFFu) != (full.Pixel(x, y) & 0xFFFFFFu);
    return differ;
  }

  std::vector<std::string> LogLines() const { return text::SplitLines(logDir.Read("debug.txt")); }
  int LogLinesWith(const std::string& part) const {
    int n = 0;
    for (const std::string& line : LogLines()) n += line.find(part) != std::string::npos ? 1 : 0;
    return n;
  }

  // A one-colour 24-bit BMP of the skin folder.
  void SkinPicture(const std::string& name, uint32_t rgb, int w = 8, int h = 8) {
    skin.Write(name, Bmp24(std::vector<uint32_t>(static_cast<size_t>(w) * static_cast<size_t>(h), rgb), w, h));
  }

  TempDir skin;
  TempDir logDir;
  int lists_ = 0;
};

}  // namespace dw::test
