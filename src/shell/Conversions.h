#pragma once
// Small conversions between the 16- and 32-bit forms the skins and outside
// libraries pass values in.
#include <cstdint>
#include <string>
#include <vector>

namespace dw {

// The value's four bytes, lowest first, as hexadecimal texts without leading
// zeros, separated by blanks: 0x01020A0B gives "B A 2 1".
std::string PointerToHex(uint32_t value);

// The signed 16-bit word with the same low 16 bits: 65535 gives -1.
int16_t LongToWord(int32_t value);

// The unsigned value of a word's bits: -1 gives 65535.
int32_t WordToLong(int16_t word);

// Appends value as the list's new last element.
template <typename T>
void AppendToArray(std::vector<T>& list, T value) {
  list.push_back(std::move(value));
}

}  // namespace dw
