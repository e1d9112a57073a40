#pragma once
// The phone link's share of the program-wide state: the numbers of the
// contact selected in a phone list.
#include <string>

namespace dw {

struct PhoneState {
  // The selected contact's numbers; "" while none is known (the phone link
  // fills them when it selects an entry).
  std::string ContactPhoneHome;
  std::string ContactPhoneWork;
  std::string ContactPhoneMobil;
  std::string ContactFax;
  std::string ContactPhoneOther;
};

}  // namespace dw
