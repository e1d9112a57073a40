#pragma once
// A file's modification time to the nanosecond, for callers that must see
// two changes within one second.
#include <cstdint>
#include <optional>
#include <string>

namespace dw::platform {

// Nanoseconds since 1970-01-01 UTC of the file's last change (a symbolic
// link is followed); nullopt when the file cannot be looked at.
std::optional<int64_t> ModificationTimeNs(const std::string& path);

}  // namespace dw::platform
