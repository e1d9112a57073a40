#pragma once
// The phone link's values on the phone screens: the label codes of calls,
// the selected contact, the current entry and the link, and what the
// phone's sliders and indicators read of the phone state.
#include <string>
#include <string_view>

namespace dw {

class LabelFamilies;

void RegisterPhoneCodes(LabelFamilies& families);

// Installs the phone's slider and indicator services (signal and battery
// percent, the selected contact's numbers, the six flags, SmsSendState)
// and the date text of the phone lists' rows.
void InstallPhoneValues();

// An entry date ("yyyy/mm/dd", "yyyy-mm-dd" or "dd.mm.yyyy") in the
// "dateformat" pattern, the system's short date when that is empty; a text
// that reads as no date is shown as stored.
std::string EntryDateText(std::string_view stored);

}  // namespace dw
