/*
 * Formats a local date or time as zero-padded text, so stamps compared as strings order by time:
 * "09:05" precedes "10:00".
 */
#include "phone/state/PhoneStamps.h"

#include <cstdio>

namespace dw {

std::string PhoneDateStamp(const platform::LocalDateTime& when) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d", when.year, when.month, when.day);
  return text;
}

std::string PhoneTimeStamp(const platform::LocalDateTime& when) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d", when.hour, when.minute);
  return text;
}

}  // namespace dw
