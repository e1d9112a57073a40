#pragma once
// The first 5001 bytes of a file, which the Ogg and WMA readers search; a
// shorter file leaves the rest zero, an unreadable one gives nothing.
#include <optional>
#include <string>

namespace dw {

inline constexpr size_t kHeadBufferSize = 5001;

std::optional<std::string> ReadHeadBuffer(const std::string& path);

}  // namespace dw
