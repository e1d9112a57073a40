/*
 * Translates in two ways: letters, digits and function keys are computed from their position in a
 * run of consecutive SDL codes, and the remaining keys are looked up in a table. Modifier bits are
 * translated separately and do not affect the key number.
 */
#include "platform/display/KeyMap.h"

#include <SDL2/SDL_keycode.h>

#include <unordered_map>

namespace dw::platform {

namespace {
const std::unordered_map<int, int>& Table() {
  // Built on the first call and kept until the process ends. Several SDL keys may share one
  // number, so left and right Shift both give 16 and keypad Enter gives 13 like Return. The
  // reverse does not work: if an SDL code is listed twice, the map keeps one entry and silently
  // drops the other.
  static const std::unordered_map<int, int> table = {
      {SDLK_BACKSPACE, 8},      {SDLK_TAB, 9},           {SDLK_CLEAR, 12},         {SDLK_KP_CLEAR, 12},
      {SDLK_RETURN, 13},        {SDLK_KP_ENTER, 13},     {SDLK_RETURN2, 13},       {SDLK_LSHIFT, 16},
      {SDLK_RSHIFT, 16},        {SDLK_LCTRL, 17},        {SDLK_RCTRL, 17},         {SDLK_LALT, 18},
      {SDLK_RALT, 18},          {SDLK_PAUSE, 19},        {SDLK_CAPSLOCK, 20},      {SDLK_ESCAPE, 27},
      {SDLK_SPACE, 32},         {SDLK_PAGEUP, 33},       {SDLK_PRIOR, 33},         {SDLK_PAGEDOWN, 34},
      {SDLK_END, 35},           {SDLK_HOME, 36},         {SDLK_LEFT, 37},          {SDLK_UP, 38},
      {SDLK_RIGHT, 39},         {SDLK_DOWN, 40},         {SDLK_SELECT, 41},        {SDLK_EXECUTE, 43},
      {SDLK_PRINTSCREEN, 44},   {SDLK_INSERT, 45},       {SDLK_DELETE, 46},        {SDLK_HELP, 47},
      {SDLK_LGUI, 91},          {SDLK_RGUI, 92},         {SDLK_APPLICATION, 93},   {SDLK_SLEEP, 95},
      {SDLK_KP_0, 96},          {SDLK_KP_1, 97},         {SDLK_KP_2, 98},          {SDLK_KP_3, 99},
      {SDLK_KP_4, 100},         {SDLK_KP_5, 101},        {SDLK_KP_6, 102},         {SDLK_KP_7, 103},
      {SDLK_KP_8, 104},         {SDLK_KP_9, 105},        {SDLK_KP_MULTIPLY, 106},  {SDLK_KP_PLUS, 107},
      {SDLK_KP_MINUS, 109},     {SDLK_KP_PERIOD, 110},   {SDLK_KP_DECIMAL, 110},   {SDLK_KP_DIVIDE, 111},
      {SDLK_NUMLOCKCLEAR, 144}, {SDLK_SCROLLLOCK, 145},  {SDLK_AC_BACK, 166},      {SDLK_AC_FORWARD, 167},
      {SDLK_AC_REFRESH, 168},   {SDLK_AC_STOP, 169},     {SDLK_AC_SEARCH, 170},    {SDLK_AC_BOOKMARKS, 171},
      {SDLK_AC_HOME, 172},      {SDLK_AUDIOMUTE, 173},   {SDLK_VOLUMEDOWN, 174},   {SDLK_VOLUMEUP, 175},
      {SDLK_AUDIONEXT, 176},    {SDLK_AUDIOPREV, 177},   {SDLK_AUDIOSTOP, 178},    {SDLK_AUDIOPLAY, 179},
      {SDLK_MAIL, 180},         {SDLK_MEDIASELECT, 181}, {SDLK_APP1, 182},         {SDLK_APP2, 183},
      {SDLK_SEMICOLON, 186},    {SDLK_EQUALS, 187},      {SDLK_PLUS, 187},         {SDLK_COMMA, 188},
      {SDLK_MINUS, 189},        {SDLK_PERIOD, 190},      {SDLK_SLASH, 191},        {SDLK_BACKQUOTE, 192},
      {SDLK_LEFTBRACKET, 219},  {SDLK_BACKSLASH, 220},   {SDLK_RIGHTBRACKET, 221}, {SDLK_QUOTE, 222},
  };
  return table;
}
}  // namespace

int VirtualKeyFromSdl(int sdlKeycode) {
  // SDL names letter keys by their lower-case ASCII code, while the result is upper case: for c,
  // 99 - 97 + 65 = 67.
  if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z) return sdlKeycode - SDLK_a + 'A';
  if (sdlKeycode >= SDLK_0 && sdlKeycode <= SDLK_9) return sdlKeycode - SDLK_0 + '0';
  // SDL's codes for F1 to F12 and F13 to F24 are two separate runs, hence two ranges, though the
  // results run on without a gap: F5 gives 116, F12 gives 123 and F13 gives 124.
  if (sdlKeycode >= SDLK_F1 && sdlKeycode <= SDLK_F12) return sdlKeycode - SDLK_F1 + 112;
  if (sdlKeycode >= SDLK_F13 && sdlKeycode <= SDLK_F24) return sdlKeycode - SDLK_F13 + 124;
  const auto it = Table().find(sdlKeycode);
  // No table entry maps to 0, so 0 can only mean an unknown key.
  return it == Table().end() ? 0 : it->second;
}

int ShiftFromSdl(int sdlKeymod) {
  int shift = 0;
  // Each SDL mask covers the left and right key, so either side sets the bit; Ctrl with Alt gives
  // 2 + 4 = 6.
  if (sdlKeymod & KMOD_SHIFT) shift |= 1;
  if (sdlKeymod & KMOD_CTRL) shift |= 2;
  if (sdlKeymod & KMOD_ALT) shift |= 4;
  return shift;
}

}  // namespace dw::platform
