#pragma once
// The characters stations send in their name and text: one byte each in
// the RDS code table, not in any code page of the desktop. Printable ASCII
// stands for itself; the upper half holds the accented letters, a few Greek
// letters and signs of the broadcast table. Labels and bus answers need
// valid UTF-8 and end at a NUL, so every byte gives exactly one character:
// a zero byte and the control and unused codes become a blank.
#include <cstdint>
#include <span>
#include <string>

namespace dw {

// The byte's character as UTF-8.
std::string RdsCharacter(uint8_t byte);
// The bytes as UTF-8, one character each, in order.
std::string RdsBytesToUtf8(std::span<const uint8_t> bytes);

}  // namespace dw
