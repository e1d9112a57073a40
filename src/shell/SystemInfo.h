#pragma once
// What the program asks about the system it runs on.
#include <string>

namespace dw {

// The platform tests of the start-up: Linux answers as the NT family, and
// never as Vista (its suspend path is not taken).
inline bool IsWinNT() { return true; }
inline bool IsVista() { return false; }

// Linux has no system folder to copy drivers into: always "".
inline std::string GetSystemDir() { return {}; }

}  // namespace dw
