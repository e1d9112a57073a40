#include "phone/PhoneList.h"

namespace dw {

// The phone lists and the selected contact are not built yet.
void SelectPhoneListEntry(int32_t& /*index*/) {}

}  // namespace dw
