#pragma once
// A place as the map control hands it out: a name, and the full text of its
// street address when the control knows one.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dw {

// The parts of a street address the map screens read.
struct MapStreetAddress {
  std::string Value;  // the whole address on one line
  std::string Street;
  std::string City;
  std::string Region;
  std::string PostalCode;
};

class MapLocation {
 public:
  virtual ~MapLocation() = default;
  // The control's own name of the place (for a bare position, its latitude
  // and longitude separated by a blank).
  virtual std::string Name() const = 0;
  // None for a place without a street address.
  virtual std::optional<std::string> StreetAddress() const = 0;
  // The address's parts; none for a place without a street address.
  virtual std::optional<MapStreetAddress> AddressParts() const { return std::nullopt; }
};

using MapLocationPtr = std::shared_ptr<const MapLocation>;
// Places a search found: item 1 first.
using MapPlaces = std::vector<MapLocationPtr>;

}  // namespace dw
