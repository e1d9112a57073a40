/*
 * Adds calls to the phone's call list under a limit per kind, and finds the contact name behind a
 * number. A new call becomes a stamped entry that replaces the oldest of its kind, fills the blank
 * record of an emptied list or lengthens the list. Names are looked up either by walking the three
 * books directly or through the index kept in the phone state; both ways are given the same book
 * order and unknown caller's caption.
 */
#include "phone/CallsLog.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "phone/ContactNumberIndex.h"
#include "phone/PhoneListFiles.h"
#include "phone/state/PhoneStamps.h"
#include "platform/Runtime.h"
#include "platform/loop/SystemClock.h"
#include "shell/App.h"

namespace dw {
namespace {

// The settings' range for the calls kept per kind.
constexpr int kMostCallLogEntries = 100;
constexpr std::string_view kUnusableNumberName = "|-un-|";

platform::LocalDateTime CallLogNow() {
  if (app().runtime) return app().runtime->GetClock().Local();
  return platform::SystemClock().Local();
}

CallEntry NewCallEntry(const std::string& name, const std::string& number, const std::string& kind) {
  const PhoneState& phone = app().phone;
  CallEntry entry;
  if (UnusableNumber(number)) entry.name = kUnusableNumberName;
  else if (name == phone.UnknownCallerText) entry.name = number;
  else entry.name = name;
  entry.number = number;
  entry.kind = kind;
  // One clock reading serves both stamps, so date and time agree even when midnight passes in
  // between.
  const platform::LocalDateTime now = CallLogNow();
  entry.date = PhoneDateStamp(now);
  entry.time = PhoneTimeStamp(now);
  return entry;
}

bool ContactHasNumber(const Contact& contact, std::string_view key) {
  for (const std::string* field :
       {&contact.PhoneHome, &contact.PhoneMobil, &contact.PhoneWork, &contact.Fax, &contact.PhoneOther})
    if (!field->empty() && NumberKey(*field) == key) return true;
  return false;
}

// The three books in the order the setting asks them.
ContactNumberIndex::BooksInOrder BooksInLookupOrder() {
  // Const access matters here: the non-const begin and end of a book give it a new stamp, so a
  // mere lookup would make the index look outdated.
  const PhoneState& phone = app().phone;
  const auto* internal = &phone.IntContactList;
  const auto* own = &phone.PhoneContactList;
  const auto* sim = &phone.SimContactList;
  switch (app().shell.standardphonebook) {
    case 1: return {own, sim, internal};
    case 2: return {sim, internal, own};
    default: return {internal, own, sim};
  }
}

}  // namespace

void AddCallLogEntry(const std::string& name, const std::string& number, const std::string& kind) {
  std::vector<CallEntry>& calls = app().phone.CallList;
  // A negative setting becomes 0, which keeps one call per kind. Below 0 the replacing branch
  // could run with no entry of the kind to replace.
  const int most = std::clamp<int>(app().shell.maxcalllistentries, 0, kMostCallLogEntries);
  int count = 0;
  size_t first = calls.size();
  for (size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].kind != kind) continue;
    if (count++ == 0) first = i;
  }
  CallEntry entry = NewCallEntry(name, number, kind);
  // With a limit of 2, the third call of a kind counts 2 and is added; the fourth counts 3 and
  // replaces the oldest.
  if (count > most) {
    // The oldest of the kind goes; every entry behind it moves up one.
    std::move(calls.begin() + static_cast<std::ptrdiff_t>(first) + 1, calls.end(),
              calls.begin() + static_cast<std::ptrdiff_t>(first));
    calls.back() = std::move(entry);
  } else if (calls.size() == 1 && calls.front().name.empty()) {
    calls.front() = std::move(entry);
  } else {
    calls.push_back(std::move(entry));
  }
  MarkPhoneListChanged(phonelist::kAllCalls);
}

std::string LookupNameByNumber(const std::string& number) {
  const PhoneState& phone = app().phone;
  if (UnusableNumber(number)) return phone.UnknownCallerText;
  const std::string_view key = NumberKey(number);
  std::string name = phone.UnknownCallerText;
  // A book is searched while no name is found; its first match counts.
  for (const ContactBook* book : BooksInLookupOrder()) {
    // The caption doubles as the mark for "not found", so a contact whose name equals it does not
    // end the search.
    if (name != phone.UnknownCallerText) break;
    const auto match = std::find_if(book->begin(), book->end(),
                                    [&](const Contact& contact) { return ContactHasNumber(contact, key); });
    if (match != book->end()) name = match->Name;
  }
  return name;
}

const ContactNumberIndex& NamesByNumberNow() {
  ContactNumberIndex& index = app().phone.Lists.NumberNames;
  index.Update(BooksInLookupOrder(), app().phone.UnknownCallerText);
  return index;
}

}  // namespace dw
