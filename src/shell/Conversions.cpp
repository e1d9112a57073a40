/*
 * Plain arithmetic on bits, with no state: LongToWord drops the upper half and moves 32768..65535
 * down by 65536, so 40000 gives -25536, which WordToLong turns back into 40000.
 */
#include "shell/Conversions.h"

#include <cstdio>

namespace dw {

std::string PointerToHex(uint32_t value) {
  std::string out;
  for (int i = 0; i < 4; ++i) {
    char part[4];
    std::snprintf(part, sizeof part, "%X", static_cast<unsigned>((value >> (8 * i)) & 0xFFu));
    if (i > 0) out += ' ';
    out += part;
  }
  return out;
}

int16_t LongToWord(int32_t value) {
  const int32_t bits = value & 0xFFFF;
  return static_cast<int16_t>(bits < 32768 ? bits : bits - 65536);
}

int32_t WordToLong(int16_t word) { return word < 0 ? word + 65536 : word; }

}  // namespace dw
