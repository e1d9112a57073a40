#pragma once
// A checked reference to a form: the desktop answers the form for a handle
// only while that form is loaded. Handles are never reused.
#include <cstdint>

namespace dw::platform {

struct FormHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const FormHandle&) const = default;
};

}  // namespace dw::platform
