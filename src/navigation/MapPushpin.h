#pragma once
// A pin the map control shows on its map until the pin is dropped.
#include <memory>
#include <string>

namespace dw {

class MapPushpin {
 public:
  virtual ~MapPushpin() = default;
  virtual std::string Name() const = 0;
};

using MapPushpinPtr = std::shared_ptr<MapPushpin>;

}  // namespace dw
