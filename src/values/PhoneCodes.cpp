/*
 * Offers the phone state to the labels, the sliders, the indicators and the phone lists.
 * RegisterPhoneCodes adds the label codes, and InstallPhoneValues fills the function slots the
 * other readers call. These functions keep no phone values themselves: they go back to the state
 * through Phone() on each call, so a change shows at the next read. Dates of the label and of the
 * lists both pass through EntryDateText, which reads the stored text into a date, formats it, and
 * falls back to the stored text when either step fails.
 */
#include "values/PhoneCodes.h"

#include <optional>
#include <string>
#include <utility>

#include "phone/PhoneListState.h"
#include "phone/TextMessages.h"
#include "phone/state/ContactPicture.h"
#include "platform/loop/Clock.h"
#include "shell/App.h"
#include "values/ClockFormat.h"
#include "values/IndicatorValues.h"
#include "values/LabelFamilies.h"

namespace dw {

namespace {

// A const reference to the live state: the code here reads the phone's fields and changes none of
// them.
const PhoneState& Phone() { return app().phone; }

// A whole number of minWidth to maxWidth digits, nothing else.
std::optional<int> Digits(std::string_view s, size_t minWidth, size_t maxWidth) {
  // The width limit also guards the sum below, which has no overflow check; the callers ask for at
  // most 4 digits, so n stays within 9999.
  if (s.size() < minWidth || s.size() > maxWidth) return std::nullopt;
  int n = 0;
  for (const char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

// "yyyy/mm/dd" as the phone link stamps it, "yyyy-mm-dd", or "dd.mm.yyyy";
// months and days of one digit are read too.
std::optional<platform::LocalDateTime> ReadEntryDate(std::string_view s) {
  // A separator fits only when it occurs exactly twice; otherwise the next one is tried.
  // "2009/02-03" has one "/" and one "-", so it reads as no date.
  for (const char separator : {'/', '-', '.'}) {
    const size_t a = s.find(separator);
    // When the first search fails, b takes over its npos, so the single test below covers both a
    // missing first and a missing second separator.
    const size_t b = a == std::string_view::npos ? a : s.find(separator, a + 1);
    if (b == std::string_view::npos || s.find(separator, b + 1) != std::string_view::npos) continue;
    std::string_view first = s.substr(0, a), middle = s.substr(a + 1, b - a - 1), last = s.substr(b + 1);
    if (separator == '.') std::swap(first, last);  // day first
    // Only digits and widths are checked, so month 13 passes here. "28.02.2009", swapped above,
    // gives year 2009, month 2, day 28; "28/02/2009" fails because its first part has two digits,
    // not four.
    const auto year = Digits(first, 4, 4), month = Digits(middle, 1, 2), day = Digits(last, 1, 2);
    if (!year || !month || !day) continue;
    platform::LocalDateTime date;
    date.year = *year;
    date.month = *month;
    date.day = *day;
    return date;
  }
  return std::nullopt;
}

// A code whose value is one text of the phone state.
void AddText(LabelFamilies& f, const char* code, const std::string PhoneState::*field) {
  // Captures which field to read, not its text, so the label follows the state after registration.
  f.Add(LabelRow::Phone, code, [field](const LabelPart&) { return Phone().*field; });
}

// The picture is looked up by the name of the call, not by ContactName.
std::string ContactPicture(const LabelPart&) { return ContactPicturePath(Phone().CallName); }
std::string EntryDate(const LabelPart&) { return EntryDateText(Phone().EntryDate); }

}  // namespace

std::string EntryDateText(std::string_view stored) {
  const std::optional<platform::LocalDateTime> date = ReadEntryDate(stored);
  if (!date) return std::string(stored);
  // Read on each call, so a changed "dateformat" applies to the next date shown.
  const std::string& pattern = app().shell.dateformat;
  // FormatClock answers "" for a date that does not exist (2009/02/30).
  const std::string shown = pattern.empty() ? ShortDateText(*date) : FormatClock(pattern, *date);
  // An empty result from either formatter brings back the stored text, so a stored date does not
  // turn into a blank.
  return shown.empty() ? std::string(stored) : shown;
}

void RegisterPhoneCodes(LabelFamilies& f) {
  AddText(f, "call_name_rozed", &PhoneState::CallName);
  AddText(f, "call_number_rozed", &PhoneState::CallNumber);
  AddText(f, "callstate_rozed", &PhoneState::CallStateText);
  AddText(f, "call_tones_rozed", &PhoneState::CallTones);
  AddText(f, "number_home_rozed", &PhoneState::ContactPhoneHome);
  AddText(f, "number_mobil_rozed", &PhoneState::ContactPhoneMobil);
  AddText(f, "number_work_rozed", &PhoneState::ContactPhoneWork);
  AddText(f, "number_fax_rozed", &PhoneState::ContactFax);
  AddText(f, "number_other_rozed", &PhoneState::ContactPhoneOther);
  AddText(f, "number_manual_rozed", &PhoneState::ContactField);
  AddText(f, "inlist_rozed", &PhoneState::PhoneListTitle);
  AddText(f, "active_contact_rozed", &PhoneState::ContactName);
  AddText(f, "operator_rozed", &PhoneState::PhoneOperator);
  AddText(f, "phonename_rozed", &PhoneState::PhoneDeviceName);
  AddText(f, "rozed_version", &PhoneState::PhoneProgramVersion);
  f.Add(LabelRow::Phone, "contactpic_rozed", ContactPicture);
  // The sms codes read the Entry fields; the time is shown as stored, while the date goes through
  // EntryDateText.
  AddText(f, "sms_number_rozed", &PhoneState::EntryNumber);
  AddText(f, "sms_name_rozed", &PhoneState::EntryName);
  f.Add(LabelRow::Phone, "sms_date_rozed", EntryDate);
  AddText(f, "sms_time_rozed", &PhoneState::EntryTime);
  // Whether the message shown is kept: the sign that "save" took it.
  f.Add(LabelRow::Phone, "sms_kept_rozed",
        [](const LabelPart&) { return CurrentSmsArchived() ? std::string("In the archive") : std::string(); });
}

void InstallPhoneValues() {
  // The phone lists show their dates the way the date label does.
  phoneLists().ListDateText = [](std::string_view stored) { return EntryDateText(stored); };
  // The references sliders and link only shorten the assignments. No function below captures them,
  // so none depends on this call's locals.
  SliderServices& sliders = app().values.Sliders;
  // The braces make the compiler refuse a field type whose values might not fit int32_t.
  sliders.PhoneSignal = [] { return int32_t{Phone().PhoneSignal}; };
  sliders.PhoneBattery = [] { return int32_t{Phone().BatteryLevel}; };

  IndicatorPhoneLink& link = indicatorValues().Services.phone;
  // The number functions return copies of the text, so a caller holds no reference into the phone
  // state.
  link.ContactPhoneHome = [] { return Phone().ContactPhoneHome; };
  link.ContactPhoneWork = [] { return Phone().ContactPhoneWork; };
  link.ContactPhoneMobil = [] { return Phone().ContactPhoneMobil; };
  link.ContactFax = [] { return Phone().ContactFax; };
  link.ContactPhoneOther = [] { return Phone().ContactPhoneOther; };
  // Reading a flag leaves it set; clearing it is not done here.
  link.MissedCallFlag = [] { return Phone().MissedCallFlag; };
  link.BatteryCharging = [] { return Phone().BatteryCharging; };
  link.PhoneLinkUp = [] { return Phone().PhoneLinkUp; };
  link.HSPConnected = [] { return Phone().HSPConnected; };
  link.IncomingSmsFlag = [] { return Phone().IncomingSmsFlag; };
  link.IncomingCallFlag = [] { return Phone().IncomingCallFlag; };
  link.SmsSendState = [] { return int32_t{Phone().SmsSendState}; };
}

}  // namespace dw
