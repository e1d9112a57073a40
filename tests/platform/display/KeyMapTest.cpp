/*
 * Checks how SDL input turns into the platform's key numbers, shift bits and form events. Two
 * tests call the mapping functions directly; the others build SDL events by hand and pass them to
 * the translator, most of them comparing the text that the form's handlers append to one shared
 * string. The loop is never run here, so an event has to reach its handler before the translating
 * call returns.
 */
#include "platform/display/KeyMap.h"

#include <SDL2/SDL_events.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/display/SdlInput.h"
#include "support/HeadlessPlatform.h"

namespace dw::platform {
namespace {

TEST(KeyMap, SdlKeysBecomeVirtualKeyNumbers) {
  struct Case { SDL_Keycode sdl; int vk; };
  const Case cases[] = {
      {SDLK_LEFT, 37},  {SDLK_UP, 38},      {SDLK_RIGHT, 39},    {SDLK_DOWN, 40},   {SDLK_RETURN, 13},
      {SDLK_PAGEUP, 33}, {SDLK_PAGEDOWN, 34}, {SDLK_a, 65},      {SDLK_z, 90},      {SDLK_0, 48},
      {SDLK_F1, 112},   {SDLK_F12, 123},    {SDLK_F13, 124},     {SDLK_ESCAPE, 27}, {SDLK_KP_ENTER, 13},
      {SDLK_KP_5, 101}, {SDLK_VOLUMEUP, 175}, {SDLK_SEMICOLON, 186}, {SDLK_UNKNOWN, 0}, {SDLK_CALCULATOR, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(VirtualKeyFromSdl(c.sdl), c.vk) << SDL_GetKeyName(c.sdl);
}

TEST(KeyMap, ModifiersBecomeTheShiftState) {
  EXPECT_EQ(ShiftFromSdl(KMOD_NONE), 0);
  EXPECT_EQ(ShiftFromSdl(KMOD_RSHIFT), 1);
  EXPECT_EQ(ShiftFromSdl(KMOD_LCTRL), 2);
  // Shift counts 1, Ctrl 2 and Alt 4, so Ctrl with Alt is 6. Num Lock and Caps Lock add nothing to
  // the 7 below.
  EXPECT_EQ(ShiftFromSdl(KMOD_LCTRL | KMOD_RALT), 6);
  EXPECT_EQ(ShiftFromSdl(KMOD_SHIFT | KMOD_CTRL | KMOD_ALT | KMOD_NUM | KMOD_CAPS), 7);
}

// Feeds SDL events through the translator into a screen form that records them.
class SdlInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form& f = p.MakeForm(Rect{0, 0, 800, 480}, 0);
    f.OnKeyDown = [this](int& key, int shift) { trace += "KeyDown " + std::to_string(key) + "/" + std::to_string(shift) + "; "; };
    f.OnKeyPress = [this](int& ch) { trace += "KeyPress " + std::to_string(ch) + "; "; };
    f.OnMouseDown = [this](int b, int, float x, float y) {
      trace += "Down " + std::to_string(b) + " " + std::to_string(int(x)) + "," + std::to_string(int(y)) + "; ";
    };
    f.OnMouseUp = [this](int, int, float, float) { trace += "Up; "; };
    f.OnMouseWheel = [this](int d, int, float, float) { trace += "Wheel " + std::to_string(d) + "; "; };
  }
  void Key(SDL_Keycode sym, Uint16 mod) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    sdl.Translate(e, 800, 480, nullptr);
  }
  void Text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event starts zeroed and its last text byte is never written, so text cut to fit still
    // ends in a null.
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    sdl.Translate(e, 800, 480, nullptr);
  }
  void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    sdl.Translate(e, 800, 480, nullptr);
  }

  test::HeadlessPlatform p;
  // Declared after the platform because it is built from the platform's input.
  SdlInput sdl{p.Input()};
  std::string trace;
};

TEST_F(SdlInputTest, KeysArriveWithTheirShiftState) {
  Key(SDLK_UP, KMOD_LSHIFT);
  Key(SDLK_F1, KMOD_RCTRL);
  Key(SDLK_a, KMOD_LCTRL | KMOD_LALT);
  EXPECT_EQ(trace, "KeyDown 38/1; KeyDown 112/2; KeyDown 65/6; ");
}

TEST_F(SdlInputTest, TypedTextArrivesAsKeyPresses) {
  Key(SDLK_a, KMOD_NONE);
  Text("a");
  Key(SDLK_RETURN, KMOD_NONE);
  // Return and Ctrl+C yield a key press from the key event itself, 13 and 3; a plain letter gets
  // its press only from the text event, otherwise it would arrive twice.
  Key(SDLK_c, KMOD_LCTRL);
  // The first two bytes decode to 3 * 64 + 41 = 233.
  Text("\xC3\xA9\xFF");  // é, then a broken byte that is skipped
  EXPECT_EQ(trace, "KeyDown 65/0; KeyPress 97; KeyDown 13/0; KeyPress 13; KeyDown 67/2; KeyPress 3; KeyPress 233; ");
}

TEST_F(SdlInputTest, TheFirstFingerIsThePointerAndOthersAreIgnored) {
  Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
  // Ignored because finger 7 is still down. Positions are fractions of the window: finger 7 lands
  // at 0.5 * 800 = 400 and 0.25 * 480 = 120.
  Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f);
  Finger(SDL_FINGERUP, 8, 0.1f, 0.1f);
  Finger(SDL_FINGERUP, 7, 0.5f, 0.25f);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = -2;
  wheel.wheel.mouseX = 10;
  wheel.wheel.mouseY = 10;
  sdl.Translate(wheel, 800, 480, nullptr);
  EXPECT_EQ(trace, "Down 1 400,120; Up; Wheel -2; ");
}

TEST_F(SdlInputTest, QuitCallsTheHandler) {
  bool quit = false;
  SDL_Event e{};
  e.type = SDL_QUIT;
  sdl.Translate(e, 800, 480, [&] { quit = true; });
  EXPECT_TRUE(quit);
}

}  // namespace
}  // namespace dw::platform
