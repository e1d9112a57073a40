#pragma once
// Every message either way is "<PhoneControl.NET>" body "</PhoneControl.NET>";
// ours end with CR LF.
#include <string>
#include <string_view>

namespace dwphone {

inline constexpr std::string_view kOpenTag = "<PhoneControl.NET>";
inline constexpr std::string_view kCloseTag = "</PhoneControl.NET>";

inline std::string Framed(std::string_view body) {
  return std::string(kOpenTag) + std::string(body) + std::string(kCloseTag) + "\r\n";
}

}  // namespace dwphone
