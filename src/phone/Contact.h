#pragma once
#include <string>

namespace dw {

// One phone-book entry. The field names are also the element names of an
// entry in the contact files ("E-Mail" for EMail).
struct Contact {
  std::string Name;
  std::string PhoneHome;
  std::string PhoneMobil;
  std::string PhoneWork;
  std::string Fax;
  std::string PhoneOther;
  std::string EMail;
  std::string Street;
  std::string City;
  std::string Country;
  std::string ZIP;
};

}  // namespace dw
