#pragma once
// Windows virtual-key numbers (the numbers skins and key tables use) to X
// keysyms, and characters to keysyms.
#include <cstdint>

namespace dw::platform {

// 0 for a virtual key without a keysym here.
unsigned long KeysymOfVirtualKey(int virtualKey);
// The keysym that types a character: Latin-1 keysyms are the characters'
// own codes, the rest are 0x01000000 + the code point; 0 for a control
// character without a key.
unsigned long KeysymOfCharacter(std::uint32_t character);

}  // namespace dw::platform
