/*
 * Translates virtual-key numbers and Unicode characters into X keysyms. Both functions are pure
 * lookups without a display connection, and 0 means that there is no keysym, which callers have to
 * test for. Whether the present keyboard has a key for the result is not decided here.
 */
#include "platform/windows/VirtualKeySyms.h"

#include <X11/keysym.h>

#include <array>
#include <utility>

namespace dw::platform {
namespace {

constexpr std::array<std::pair<int, unsigned long>, 52> kNamedKeys{{
    {3, XK_Break},        {8, XK_BackSpace},   {9, XK_Tab},           {12, XK_Clear},        {13, XK_Return},
    {16, XK_Shift_L},     {17, XK_Control_L},  {18, XK_Alt_L},        {19, XK_Pause},        {20, XK_Caps_Lock},
    {27, XK_Escape},      {32, XK_space},      {33, XK_Prior},        {34, XK_Next},         {35, XK_End},
    {36, XK_Home},        {37, XK_Left},       {38, XK_Up},           {39, XK_Right},        {40, XK_Down},
    {44, XK_Print},       {45, XK_Insert},     {46, XK_Delete},       {47, XK_Help},         {91, XK_Super_L},
    {92, XK_Super_R},     {93, XK_Menu},       {106, XK_KP_Multiply}, {107, XK_KP_Add},      {109, XK_KP_Subtract},
    {110, XK_KP_Decimal}, {111, XK_KP_Divide}, {144, XK_Num_Lock},    {145, XK_Scroll_Lock}, {160, XK_Shift_L},
    {161, XK_Shift_R},    {162, XK_Control_L}, {163, XK_Control_R},   {164, XK_Alt_L},       {165, XK_Alt_R},
    {173, 0x1008FF12},    {174, 0x1008FF11},   {175, 0x1008FF13},     {176, 0x1008FF17},     {177, 0x1008FF16},
    {178, 0x1008FF15},    {179, 0x1008FF14},   {186, XK_semicolon},   {187, XK_equal},       {188, XK_comma},
    {189, XK_minus},      {190, XK_period},
}};

}  // namespace

unsigned long KeysymOfVirtualKey(int vk) {
  // Letters give the lower-case keysym, so 65 becomes XK_a and Shift stays a separate matter. The
  // four ranges do not overlap the table or the switch below, so their order does not affect the
  // result.
  if (vk >= 'A' && vk <= 'Z') return XK_a + static_cast<unsigned long>(vk - 'A');
  if (vk >= '0' && vk <= '9') return XK_0 + static_cast<unsigned long>(vk - '0');
  if (vk >= 96 && vk <= 105) return XK_KP_0 + static_cast<unsigned long>(vk - 96);
  // 112 is F1 and 135 is F24, further than the send-keys notation reaches.
  if (vk >= 112 && vk <= 135) return XK_F1 + static_cast<unsigned long>(vk - 112);
  for (const auto& [key, sym] : kNamedKeys)
    if (key == vk) return sym;
  switch (vk) {
    case 191:
      return XK_slash;
    case 192:
      return XK_grave;
    case 219:
      return XK_bracketleft;
    case 220:
      return XK_backslash;
    case 221:
      return XK_bracketright;
    case 222:
      return XK_apostrophe;
    default:
      return 0;
  }
}

unsigned long KeysymOfCharacter(std::uint32_t c) {
  switch (c) {
    case '\n':
    case '\r':
      return XK_Return;
    case '\t':
      return XK_Tab;
    case '\b':
      return XK_BackSpace;
    case 27:
      return XK_Escape;
    default:
      break;
  }
  // In these two ranges the code point is the keysym itself: 0xE9 stays 0xE9.
  if ((c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFF)) return c;
  if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c > 0x10FFFF) return 0;
  // The euro sign, U+20AC, becomes 0x010020AC.
  return 0x01000000UL + c;
}

}  // namespace dw::platform
