/*
 * Both functions go through kContactFormFields, so a field added to that table is found by tag and
 * cleared without a change here.
 */
#include "phone/ContactFormFields.h"

#include "platform/system/AsciiCase.h"

namespace dw {

const ContactFormField* ContactFormFieldOfTag(std::string_view tag) {
  for (const ContactFormField& field : kContactFormFields)
    if (platform::EqualsFolded(tag, field.tag)) return &field;
  return nullptr;
}

void ClearSelectedContactFields(PhoneState& phone) {
  for (const ContactFormField& field : kContactFormFields) (phone.*field.selected).clear();
}

}  // namespace dw
