#pragma once
// A platform runtime on a fake clock and an in-memory display, with helpers
// to make plain forms, inject input and read back the composed frame.
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/loop/FakeClock.h"
#include "platform/display/FakeDisplayModes.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/pixels/PixelLoops.h"
#include "platform/Runtime.h"
#include "platform/system/SimulatedMoviePlayer.h"

namespace dw::test {

class HeadlessPlatform {
 public:
  explicit HeadlessPlatform(int width = 800, int height = 480) {
    auto clock = std::make_unique<platform::FakeClock>();
    auto display = std::make_unique<platform::HeadlessDisplay>(width, height);
    auto modes = std::make_unique<platform::FakeDisplayModes>(platform::DisplayMode{width, height, 32, 60});
    clock_ = clock.get();
    display_ = display.get();
    modes_ = modes.get();
    runtime_ = std::make_unique<platform::Runtime>(std::move(clock), std::move(display), std::move(modes));
    // Movies get the player the program has.
    platform::RegisterSimulatedMoviePlayer(runtime_->Objects());
  }

  platform::FakeClock& Clock() { return *clock_; }
  platform::HeadlessDisplay& Display() { return *display_; }
  platform::FakeDisplayModes& Modes() { return *modes_; }
  platform::Runtime& Runtime() { return *runtime_; }
  platform::EventLoop& Loop() { return runtime_->Loop(); }
  platform::Desktop& Desktop() { return runtime_->GetDesktop(); }
  platform::InputRouter& Input() { return runtime_->Input(); }

  // A shown form at r, its picture filled with colour (0x00BBGGRR).
  platform::Form& MakeForm(const platform::Rect& r, uint32_t colour, std::string_view className = "TestForm") {
    platform::Form& f = Desktop().CreateForm(std::string(className));
    f.SetBackColour(colour);
    f.SetBounds(r.x, r.y, r.w, r.h);
    f.Cls();
    f.Show();
    return f;
  }

  // Composes and presents a frame now; answers its pixel as 0x00RRGGBB.
  uint32_t FrameRgb(int x, int y) {
    runtime_->GetPresenter().PresentNow();
    return display_->Frame().Pixel(x, y) & 0xFFFFFFu;
  }

  void Tap(float x, float y) {
    Input().PointerDown(x, y);
    Input().PointerUp(x, y);
  }
  // A key as a keyboard gives it: down, its character when it has one, up.
  void Key(int keyCode, int shift = 0, int character = 0) {
    Input().KeyDown(keyCode, shift);
    if (character) Input().KeyPress(character);
    Input().KeyUp(keyCode, shift);
  }
  // Types ASCII text: each character as its key on a US keyboard (upper-case
  // letters and the upper signs of the punctuation keys with Shift).
  void Type(std::string_view text) {
    for (char c : text) {
      const bool upper = c >= 'A' && c <= 'Z';
      int vk = (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : static_cast<unsigned char>(c);
      int shift = upper ? platform::kShiftKey : 0;
      if (const auto key = PunctuationKey(c)) {
        vk = key->first;
        shift = key->second ? platform::kShiftKey : 0;
      }
      Key(vk, shift, static_cast<unsigned char>(c));
    }
  }

 private:
  // The virtual key of a punctuation character and whether it needs Shift;
  // their codes are not their characters (34, the double quote, is Page Down).
  static std::optional<std::pair<int, bool>> PunctuationKey(char c) {
    static constexpr struct {
      char c;
      int vk;
      bool shift;
    } kKeys[] = {{';', 186, false}, {':', 186, true}, {'=', 187, false}, {'+', 187, true}, {',', 188, false},
                 {'<', 188, true},  {'-', 189, false}, {'_', 189, true},  {'.', 190, false}, {'>', 190, true},
                 {'/', 191, false}, {'?', 191, true},  {'\'', 222, false}, {'"', 222, true}};
    for (const auto& k : kKeys)
      if (k.c == c) return std::pair{k.vk, k.shift};
    return std::nullopt;
  }

  platform::FakeClock* clock_;
  platform::HeadlessDisplay* display_;
  platform::FakeDisplayModes* modes_;
  std::unique_ptr<platform::Runtime> runtime_;
};

}  // namespace dw::test
