#pragma once
// The outside GPS server object ("GPSServ.Data"), when the settings asked
// for one: the poll reads its properties and calls nothing else. A property
// that cannot be read answers none and leaves its value of the fix as it is.
#include <cstdint>
#include <optional>

#include "platform/system/ObjectFactory.h"

namespace dw {

class GpsServer : public platform::Object {
 public:
  virtual std::optional<bool> Valid() = 0;
  virtual std::optional<double> Lat() = 0;
  virtual std::optional<double> Lon() = 0;
  virtual std::optional<double> Alt() = 0;
  virtual std::optional<int16_t> Hdg() = 0;
  virtual std::optional<double> Speed() = 0;
  virtual std::optional<int16_t> Sats() = 0;
};

}  // namespace dw
