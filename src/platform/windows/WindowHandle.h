#pragma once
// One number for any top-level window the program can act on: its back end
// in the top byte, the back end's own id below. Our forms have back end 0,
// so a form's handle id is its window handle as it stands.
#include <cstdint>

namespace dw::platform {

using WindowHandle = std::uint64_t;

enum class WindowKind : std::uint8_t { Form = 0, X11 = 1, Bus = 2 };
inline constexpr int kWindowKinds = 3;

inline constexpr int kWindowKindShift = 56;
inline constexpr std::uint64_t kWindowIdMask = (std::uint64_t{1} << kWindowKindShift) - 1;

constexpr WindowHandle MakeWindowHandle(WindowKind kind, std::uint64_t id) {
  return (std::uint64_t{static_cast<std::uint8_t>(kind)} << kWindowKindShift) | (id & kWindowIdMask);
}
constexpr WindowKind KindOf(WindowHandle handle) { return static_cast<WindowKind>(handle >> kWindowKindShift); }
constexpr std::uint64_t LocalIdOf(WindowHandle handle) { return handle & kWindowIdMask; }

}  // namespace dw::platform
