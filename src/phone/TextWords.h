#pragma once
// Eight bytes of text at a time with the letters 'A'..'Z' in lower case:
// the same as folding each byte alone (bytes of 0x80 and above stay as
// they are), without a branch per byte. Used where names are compared or
// keyed without regard to ASCII case.
#include <cstdint>

namespace dw {

inline uint64_t FoldedAsciiWord(uint64_t w) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kLows = 0x7F7F7F7F7F7F7F7Full;
  const uint64_t low = w & kLows;
  const uint64_t fromA = low + kOnes * (0x80 - 'A');      // high bit: byte >= 'A'
  const uint64_t pastZ = low + kOnes * (0x80 - 'Z' - 1);  // high bit: byte > 'Z'
  const uint64_t upper = (fromA ^ pastZ) & ~w & (kOnes * 0x80);
  return w | (upper >> 2);
}

}  // namespace dw
