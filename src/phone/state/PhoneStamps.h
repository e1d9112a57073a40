#pragma once
// The date and time the phone link stamps on the calls and messages it
// logs itself: "yyyy/mm/dd" and "hh:mm" (24-hour clock), always with "/"
// and ":" whatever the locale, since the list files and SortCalls order
// entries by these texts.
#include <string>

#include "platform/loop/Clock.h"

namespace dw {

std::string PhoneDateStamp(const platform::LocalDateTime& when);
std::string PhoneTimeStamp(const platform::LocalDateTime& when);

}  // namespace dw
