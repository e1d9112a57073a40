/*
 * Takes one SDL event at a time and turns it into calls on the InputRouter given at construction.
 * Mouse events and fingers share the pointer calls, so mouse events that SDL makes up from touches
 * are dropped and a touch counts once. A key press gives KeyDown and then, for a control
 * character, KeyPress; ordinary characters arrive separately as text events. Which finger is the
 * pointer is remembered between calls, so one SdlInput has to see a whole touch from down to up.
 */
#include "platform/display/SdlInput.h"

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_touch.h>

#include "platform/forms/InputRouter.h"
#include "platform/display/KeyMap.h"
#include "platform/display/SdlLibrary.h"

namespace dw::platform {

namespace {
// Other buttons, such as the side ones, give 0, and Translate drops their events.
int ButtonFromSdl(int button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return kLeftButton;
    case SDL_BUTTON_RIGHT: return kRightButton;
    case SDL_BUTTON_MIDDLE: return kMiddleButton;
    default: return 0;
  }
}

// The buttons held during a move, as a mask: left and right together give kLeftButton |
// kRightButton, none gives 0.
int ButtonsFromSdlState(std::uint32_t state) {
  return ((state & SDL_BUTTON_LMASK) ? kLeftButton : 0) | ((state & SDL_BUTTON_RMASK) ? kRightButton : 0) |
         ((state & SDL_BUTTON_MMASK) ? kMiddleButton : 0);
}

// The character a key gives on Windows when SDL sends no text for it.
int ControlCharacter(int sym, int shift) {
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 13;
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_ESCAPE: return 27;
    default: break;
  }
  // Ctrl+A gives 1 and Ctrl+C gives 3 (99 - 97 + 1). With Alt held as well there is no control
  // character.
  if ((shift & (kCtrlKey | kAltKey)) == kCtrlKey && sym >= SDLK_a && sym <= SDLK_z) return sym - SDLK_a + 1;
  return 0;
}

// Calls fn with each code point of UTF-8 text; broken bytes are skipped.
template <class Fn>
void ForEachCodePoint(const char* text, Fn fn) {
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    int len = 0;
    std::uint32_t cp = 0;
    // The lead byte tells the length and holds the top bits: C3 A9 starts with 3, and (3 << 6) |
    // 0x29 gives E9.
    if (*p < 0x80) len = 1, cp = *p;
    else if ((*p & 0xE0) == 0xC0) len = 2, cp = *p & 0x1F;
    else if ((*p & 0xF0) == 0xE0) len = 3, cp = *p & 0x0F;
    else if ((*p & 0xF8) == 0xF0) len = 4, cp = *p & 0x07;
    else {
      ++p;
      continue;
    }
    int i = 1;
    // The closing zero is no continuation byte, so a sequence cut short ends here without reading
    // past the text. The byte that broke it is then looked at as a new start.
    for (; i < len && (p[i] & 0xC0) == 0x80; ++i) cp = (cp << 6) | (p[i] & 0x3F);
    if (i == len) fn(cp);
    p += i;
  }
}
}  // namespace

void SdlInput::Translate(const SDL_Event& e, int width, int height, const Handler& onQuit) {
  switch (e.type) {
    case SDL_QUIT:
      if (onQuit) onQuit();
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;  // fingers come as their own events
      const int button = ButtonFromSdl(e.button.button);
      if (!button) break;
      const int shift = ShiftFromSdl(OpenedSdl().GetModState());
      const auto x = static_cast<float>(e.button.x), y = static_cast<float>(e.button.y);
      e.type == SDL_MOUSEBUTTONDOWN ? input_.PointerDown(x, y, button, shift) : input_.PointerUp(x, y, button, shift);
      break;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      input_.PointerMove(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y),
                         ButtonsFromSdlState(e.motion.state), ShiftFromSdl(OpenedSdl().GetModState()));
      break;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      // A flipped wheel reports its steps with the opposite sign; negating them keeps one
      // direction for the router.
      const int delta = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      if (delta != 0)
        input_.Wheel(static_cast<float>(e.wheel.mouseX), static_cast<float>(e.wheel.mouseY), delta,
                     ShiftFromSdl(OpenedSdl().GetModState()));
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Only the first finger down drives the pointer.
      const float x = e.tfinger.x * static_cast<float>(width), y = e.tfinger.y * static_cast<float>(height);
      // While one finger is down, a second one fails both this test and the id test below, so its
      // down, moves and up are ignored.
      if (e.type == SDL_FINGERDOWN && !fingerDown_) {
        fingerDown_ = true;
        finger_ = e.tfinger.fingerId;
        input_.PointerDown(x, y, kLeftButton, 0);
      } else if (fingerDown_ && e.tfinger.fingerId == finger_) {
        if (e.type == SDL_FINGERMOTION) {
          input_.PointerMove(x, y, kLeftButton, 0);
        } else if (e.type == SDL_FINGERUP) {
          fingerDown_ = false;
          input_.PointerUp(x, y, kLeftButton, 0);
        }
      }
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const int vk = VirtualKeyFromSdl(e.key.keysym.sym);
      const int shift = ShiftFromSdl(e.key.keysym.mod);
      if (e.type == SDL_KEYUP) {
        if (vk) input_.KeyUp(vk, shift);
        break;
      }
      if (vk) input_.KeyDown(vk, shift);
      if (const int ch = ControlCharacter(e.key.keysym.sym, shift)) input_.KeyPress(ch);
      break;
    }
    case SDL_TEXTINPUT:
      ForEachCodePoint(e.text.text, [&](std::uint32_t cp) {
        // Code points above FFFF, such as 1F600, are dropped, not split into two surrogates.
        if (cp <= 0xFFFF) input_.KeyPress(static_cast<int>(cp));
      });
      break;
    default: break;
  }
}

}  // namespace dw::platform
