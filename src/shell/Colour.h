#pragma once
// Colours in skin and settings lines: three decimal fields "r,g,b", "&H"
// hexadecimal (blue-green-red as written) or "RGB" and six hex digits.
// The parser tells which form it read; each caller applies its own byte order.
#include <cstdint>
#include <optional>
#include <string_view>

namespace dw {

// The transparent colour of skin pictures.
constexpr uint32_t kKeyColour = 0xFF00FF;

enum class ColourForm { Fields, Hex, Rgb };

struct ColourRead {
  ColourForm form;
  // Fields: red + green*256 + blue*65536. Hex: the number as written.
  // Rgb: the 24-bit number as written ("RGB123456" -> 0x123456).
  uint32_t value;
};

// nullopt when any part fails; the caller then keeps its old colour whole.
std::optional<ColourRead> ParseColour(std::string_view text, bool decimalComma = false);

}  // namespace dw
