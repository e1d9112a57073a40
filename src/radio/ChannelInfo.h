#pragma once
// One satellite radio channel of a line-up; the channel number is the key
// the lists are sorted by, the other fields travel with it.
#include <cstdint>
#include <string>

namespace dw {

struct ChannelInfo {
  int16_t Number = 0;
  std::string Name;
  std::string Category;
  std::string Artist;
  std::string Title;

  bool operator==(const ChannelInfo&) const = default;
};

}  // namespace dw
