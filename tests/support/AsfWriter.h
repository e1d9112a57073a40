#pragma once
// Minimal ASF (WMA) files for the tag tests: a Header Object holding a
// Content Description and an Extended Content Description Object, then an
// empty Data Object.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/TagBytes.h"

namespace dw::test {

struct AsfDescriptor {
  std::string name;   // UTF-8; written as UTF-16LE with its terminator
  uint16_t type = 0;  // 0 text, 3 a 32-bit number
  std::string value;  // the value's bytes as they are stored
};

// A text value: UTF-16LE with a 2-byte terminator.
inline std::string AsfText(std::string_view utf8) { return Utf16(utf8) + std::string(2, '\0'); }

namespace asf {
inline constexpr std::string_view kHeader{"\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16};
inline constexpr std::string_view kContent{"\x33\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16};
inline constexpr std::string_view kExtended{"\x40\xA4\xD0\xD2\x07\xE3\xD2\x11\x97\xF0\x00\xA0\xC9\x5E\xA8\x50", 16};
inline constexpr std::string_view kData{"\x36\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16};

inline std::string Object(std::string_view guid, std::string_view body) {
  return std::string(guid) + Le64(24 + body.size()) + std::string(body);
}
}  // namespace asf

// A title or author that is nullopt is left out (length 0); descriptors
// empty leave out the Extended Content Description Object.
inline std::string AsfFile(std::optional<std::string_view> title, std::optional<std::string_view> author,
                           const std::vector<AsfDescriptor>& descriptors = {}) {
  const std::string t = title ? AsfText(*title) : std::string();
  const std::string a = author ? AsfText(*author) : std::string();
  std::string content = Le16(static_cast<uint32_t>(t.size())) + Le16(static_cast<uint32_t>(a.size())) +
                        Le16(0) + Le16(0) + Le16(0) + t + a;
  std::string children = asf::Object(asf::kContent, content);
  uint32_t count = 1;
  if (!descriptors.empty()) {
    std::string body = Le16(static_cast<uint32_t>(descriptors.size()));
    for (const auto& d : descriptors) {
      const std::string name = AsfText(d.name);
      body += Le16(static_cast<uint32_t>(name.size())) + name + Le16(d.type) +
              Le16(static_cast<uint32_t>(d.value.size())) + d.value;
    }
    children += asf::Object(asf::kExtended, body);
    ++count;
  }
  const std::string header = asf::Object(asf::kHeader, Le32(count) + "\x01\x02" + children);
  // The Data Object: file id, no packets, reserved.
  return header + asf::Object(asf::kData, std::string(16, '\x11') + Le64(0) + "\x01\x01");
}

}  // namespace dw::test
