#pragma once
// The details form of one contact (contactdetails.skin): each text box
// whose tag names a field shows that field of the contact, and the same
// table serves both ways, the selected contact filling the boxes when the
// form is entered and the boxes filling a record of the internal book when
// it is saved. A box with any other tag is not part of the contact.
#include <array>
#include <string>
#include <string_view>

#include "phone/PhoneState.h"

namespace dw {

struct ContactFormField {
  std::string_view tag;  // lower case
  std::string Contact::*record;
  std::string PhoneState::*selected;
};

inline constexpr std::array<ContactFormField, 12> kContactFormFields = {{
    {"name", &Contact::Name, &PhoneState::ContactName},
    {"contactname", &Contact::Name, &PhoneState::ContactName},
    {"numberhome", &Contact::PhoneHome, &PhoneState::ContactPhoneHome},
    {"numberwork", &Contact::PhoneWork, &PhoneState::ContactPhoneWork},
    {"numbermobil", &Contact::PhoneMobil, &PhoneState::ContactPhoneMobil},
    {"numberfax", &Contact::Fax, &PhoneState::ContactFax},
    {"numberother", &Contact::PhoneOther, &PhoneState::ContactPhoneOther},
    {"email", &Contact::EMail, &PhoneState::ContactEMail},
    {"street", &Contact::Street, &PhoneState::ContactStreet},
    {"zip", &Contact::ZIP, &PhoneState::ContactZIP},
    {"city", &Contact::City, &PhoneState::ContactCity},
    {"country", &Contact::Country, &PhoneState::ContactCountry},
}};

// The field a box's tag names, compared in lower case; none for any other
// tag.
const ContactFormField* ContactFormFieldOfTag(std::string_view tag);

// The selected contact (the eleven Contact... values of the phone state)
// becomes a new, empty contact.
void ClearSelectedContactFields(PhoneState& phone);

}  // namespace dw
