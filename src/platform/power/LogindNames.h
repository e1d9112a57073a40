#pragma once
// Where the login manager answers on the system bus.
#include <cstdint>

namespace dw::platform::logind {

inline constexpr const char* kService = "org.freedesktop.login1";
inline constexpr const char* kPath = "/org/freedesktop/login1";
inline constexpr const char* kManager = "org.freedesktop.login1.Manager";
// It answers at once; a hung bus must not hold the program longer.
inline constexpr uint64_t kCallTimeoutUsec = 5'000'000;

}  // namespace dw::platform::logind
