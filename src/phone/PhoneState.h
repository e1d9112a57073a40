#pragma once
// The phone link's share of the program-wide state: the numbers of the
// contact selected in a phone list and the SMS text being edited.
#include <string>

namespace dw {

struct PhoneState {
  // The selected contact's name and address.
  std::string ContactName;
  std::string ContactEMail;
  std::string ContactStreet;
  std::string ContactZIP;
  std::string ContactCity;
  std::string ContactCountry;
  // The selected contact's numbers; "" while none is known (the phone link
  // fills them when it selects an entry).
  std::string ContactPhoneHome;
  std::string ContactPhoneWork;
  std::string ContactPhoneMobil;
  std::string ContactFax;
  std::string ContactPhoneOther;
  // The SMS text of the current phone entry, and the text it had when the
  // SMS editor was entered.
  std::string EntryText;
  std::string SmsTextOnEntry;
};

}  // namespace dw
