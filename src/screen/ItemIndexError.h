#pragma once
// An index that names no item, raised by the members whose callers must see
// it (their step then fails and the caller goes on).
#include <stdexcept>
#include <string>

namespace dw {

struct ItemIndexError : std::out_of_range {
  using std::out_of_range::out_of_range;
};

}  // namespace dw
