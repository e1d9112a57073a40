#pragma once
// A window's region as the region calls see it: its clip region when it has
// one, else its whole rectangle.
#include "platform/forms/Form.h"
#include "platform/pixels/Region.h"

namespace dw {

// The window's current region at its present size; pixels of an older clip
// beyond that size are left out, new ones outside the old clip stay out.
platform::Region CurrentWindowRegion(const platform::Form& window);

// The pixels inside both regions, at the size of a.
platform::Region IntersectRegions(const platform::Region& a, const platform::Region& b);

}  // namespace dw
