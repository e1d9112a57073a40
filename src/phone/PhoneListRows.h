#pragma once
// What one row of a phone list shows, and the names that call and message
// records get when a list is shown: a name stored as the number becomes
// the contact's name, or the number itself when no contact has it.
#include <string>

#include "phone/PhoneState.h"

namespace dw {

// The name the phone link gives a call without a usable number.
inline constexpr const char* kUnknownCallerName = "|-un-|";

// The record's name and, when it has a time, " (time - date)".
std::string CallRowText(const CallEntry& call);
// The record's name and, when it has a time or a date, the ones it has in
// parentheses: " (time - date)", " (time)" or " (date)".
std::string SmsRowText(const SmsEntry& sms);
// A contact row: the name alone.
std::string ContactRowText(const Contact& contact);

// Resolve the record's name in place; true when it changed. A call
// without a usable number ("" or "+") is named kUnknownCallerName.
bool ResolveCallName(CallEntry& call);
bool ResolveSmsName(SmsEntry& sms);

}  // namespace dw
