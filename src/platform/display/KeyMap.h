#pragma once
// SDL key codes to Windows virtual-key numbers, the codes that skins and key
// tables use (Left 37, Return 13, Prior 33, "A" 65, F1 112), and SDL's
// modifier bits to the shift state (Shift 1, Ctrl 2, Alt 4).
namespace dw::platform {

// 0 for a key without a virtual-key number.
int VirtualKeyFromSdl(int sdlKeycode);
int ShiftFromSdl(int sdlKeymod);

}  // namespace dw::platform
