#include "phone/PhoneListRows.h"

#include <algorithm>

#include "phone/CallsLog.h"
#include "shell/App.h"

namespace dw {
namespace {

// A row is one line: a line break inside a stored name would otherwise
// split the row into a value and a display text.
std::string OneLine(std::string text) {
  std::replace_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  return text;
}

std::string RowDate(const std::string& stored) {
  const auto& format = app().phone.ListDateText;
  return format ? format(stored) : stored;
}

// The first two resolution steps, shared by calls and messages: a name
// that is the number is looked up; the unknown caller's caption then
// gives way to the number.
bool ResolveStoredName(std::string& name, const std::string& number) {
  const std::string before = name;
  if (name == number) name = LookupNameByNumber(number);
  if (name == app().phone.UnknownCallerText) name = number;
  return name != before;
}

}  // namespace

std::string CallRowText(const CallEntry& call) {
  const PhoneState& phone = app().phone;
  std::string row = call.name == kUnknownCallerName ? phone.UnknownCallerText : call.name;
  if (!call.time.empty()) row += " (" + call.time + " - " + RowDate(call.date) + ")";
  return OneLine(std::move(row));
}

std::string SmsRowText(const SmsEntry& sms) {
  std::string row = sms.name;
  if (!sms.date.empty() || !sms.time.empty()) {
    row += " (" + sms.time;
    if (!sms.date.empty()) row += (sms.time.empty() ? "" : " - ") + RowDate(sms.date);
    row += ")";
  }
  return OneLine(std::move(row));
}

std::string ContactRowText(const Contact& contact) { return OneLine(contact.Name); }

bool ResolveCallName(CallEntry& call) {
  const std::string before = call.name;
  ResolveStoredName(call.name, call.number);
  if (call.number == "+" || call.number.empty()) call.name = kUnknownCallerName;
  return call.name != before;
}

bool ResolveSmsName(SmsEntry& sms) { return ResolveStoredName(sms.name, sms.number); }

}  // namespace dw
