#pragma once
// What a map call throws when it cannot do its work. The map screen's steps
// catch it and go on with their next step.
#include <stdexcept>
#include <string>

namespace dw {

class MapError : public std::runtime_error {
 public:
  explicit MapError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace dw
