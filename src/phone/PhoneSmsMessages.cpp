// The text-message elements of the phone program's messages: the answer to
// a send, a message received, and all received messages.
#include <utility>

#include "phone/CallsLog.h"
#include "phone/PhoneListFiles.h"
#include "phone/PhoneListReload.h"
#include "phone/PhoneMessageElements.h"
#include "phone/PhoneMessageValues.h"
#include "phone/PhonePlayback.h"
#include "phone/state/PhoneSorts.h"
#include "phone/state/PhoneStamps.h"
#include "platform/Runtime.h"
#include "platform/loop/SystemClock.h"
#include "shell/App.h"
#include "shell/Step.h"
#include "shell/StepCall.h"
#include "shell/Text.h"

namespace dw {
namespace {

constexpr int16_t kSmsSent = 2;
constexpr int16_t kSmsNotSent = 3;
constexpr int32_t kSmsRequested = 2;
constexpr int32_t kSmsReceived = 3;

PhoneState& SmsPhone() { return app().phone; }

platform::LocalDateTime SmsNow() {
  if (app().runtime) return app().runtime->GetClock().Local();
  return platform::SystemClock().Local();
}

// A record is added after the last one, except that an emptied list (its
// one record empty by the field given) has that record used.
template <class Empty>
SmsEntry& NextSmsRecord(std::vector<SmsEntry>& list, const Empty& isEmpty) {
  if (list.size() == 1 && isEmpty(list.front())) {
    list.front() = SmsEntry{};
    return list.front();
  }
  return list.emplace_back();
}

// The contact's name for the number; the number itself for a stranger.
std::string SmsSenderName(const std::string& number) {
  std::string name = LookupNameByNumber(number);
  return name == SmsPhone().UnknownCallerText ? number : name;
}

void MoveSentMessage() {
  PhoneState& phone = SmsPhone();
  if (phone.SmsIndex < 0 || static_cast<size_t>(phone.SmsIndex) >= phone.SmsOutList.size()) return;
  Step("EnsureSmsLoaded", EnsureSmsLoaded);
  const SmsEntry outgoing = phone.SmsOutList[static_cast<size_t>(phone.SmsIndex)];
  SmsEntry& sent = NextSmsRecord(phone.SmsSentList, [](const SmsEntry& e) { return text::TrimSpaces(e.text).empty(); });
  sent.name = outgoing.name;
  sent.number = outgoing.number;
  sent.text = outgoing.text;
  const platform::LocalDateTime now = SmsNow();
  sent.date = PhoneDateStamp(now);
  sent.time = PhoneTimeStamp(now);
  sent.kind = "out";
  MarkPhoneListChanged(phonelist::kSmsSent);
  // The outbox record goes (its list refilled when shown) once the message
  // list work is there to remove it.
  StepCall("DeleteSms", app().command.Hooks.DeleteSms, int32_t{phonelist::kSmsOut}, phone.SmsIndex);
}

SmsEntry ReadSmsElement(const pugi::xml_node& element) {
  SmsEntry message;
  message.number = GetXmlAttr("number", element);
  message.name = SmsSenderName(message.number);
  message.date = ReadPhoneDate(GetXmlAttr("date", element));
  message.time = ReadPhoneTime(GetXmlAttr("time", element));
  message.text = XmlElementText(element);
  return message;
}

}  // namespace

bool HandleSmsSentElement(const PhoneMessageDocument& m) {
  if (!m.Has(PhoneElement::SMSSent)) return false;
  PhoneState& phone = SmsPhone();
  phone.SmsAwaitingResult = false;
  if (XmlElementText(m.First(PhoneElement::SMSSent)) != "True") {
    phone.SmsSendState = kSmsNotSent;
    return true;
  }
  Step("SMSSent", MoveSentMessage);
  phone.EntryName.clear();
  phone.EntryNumber.clear();
  phone.EntryDate.clear();
  phone.EntryTime.clear();
  phone.EntryText.clear();
  phone.SmsEditorText.clear();
  phone.EntryKind = "   ";
  phone.SmsSendState = kSmsSent;
  return true;
}

bool HandleIncomingSmsElement(const PhoneMessageDocument& m) {
  if (!m.Has(PhoneElement::IncomingSMS)) return false;
  PhoneState& phone = SmsPhone();
  // The inbox joins the messages SMS.XML holds, never replaces them.
  Step("EnsureSmsLoaded", EnsureSmsLoaded);
  SmsEntry message = ReadSmsElement(m.First(PhoneElement::IncomingSMS));
  message.text = std::string(text::TrimSpaces(message.text));
  message.kind = "in";
  NextSmsRecord(phone.SmsInList, [](const SmsEntry& e) { return text::TrimSpaces(e.time).empty(); }) = std::move(message);
  MarkPhoneListChanged(phonelist::kSmsIn);
  phone.IncomingSmsFlag = true;
  if (!app().shell.smstone.empty()) Step("PlayPhoneSound", [] { PlayPhoneSound(app().shell.smstone); });
  Step("ReloadSms", ReloadSms);
  RefillShownPhoneList(phonelist::kSmsIn, true);
  return true;
}

bool HandleAllSmsElement(const PhoneMessageDocument& m) {
  if (!m.Has(PhoneElement::AllSMS)) return false;
  PhoneState& phone = SmsPhone();
  const bool alive = phone.PhoneLinkUp;
  if (!m.Has(PhoneElement::SMS)) return alive;
  // SMS.XML read first, so the outbox, sent and archive it holds are kept.
  Step("EnsureSmsLoaded", EnsureSmsLoaded);
  // An answer nobody asked for replaces the inbox like an asked one.
  if (phone.SmsRefreshState != kSmsRequested) EmptyPhoneList(phone.SmsStaging);
  const std::vector<pugi::xml_node>& all = m.All(PhoneElement::SMS);
  // The answer's first message takes the place of the last staged record,
  // the emptied one after a request.
  const size_t first = phone.SmsStaging.empty() ? 0 : phone.SmsStaging.size() - 1;
  phone.SmsStaging.resize(first + all.size());
  size_t at = first;
  for (const pugi::xml_node& element : all) phone.SmsStaging[at++] = ReadSmsElement(element);
  SortSms();
  phone.SmsInList = phone.SmsStaging;
  MarkPhoneListChanged(phonelist::kSmsIn);
  phone.SmsRefreshState = kSmsReceived;
  RefillShownPhoneList(phonelist::kSmsIn, true);
  return alive;
}

}  // namespace dw
