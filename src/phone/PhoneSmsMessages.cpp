// The text-message elements of the phone program's messages: the answer to
// a send, a message received, and all received messages.
#include <optional>
#include <utility>

#include "phone/CallsLog.h"
#include "command/words/KeyboardCallingScreen.h"
#include "phone/PhoneListFiles.h"
#include "phone/PhoneListReload.h"
#include "phone/PhoneMessageElements.h"
#include "phone/PhoneMessageValues.h"
#include "phone/PhonePlayback.h"
#include "phone/SmsAwaitedSends.h"
#include "phone/TextMessages.h"
#include "phone/state/PhoneSorts.h"
#include "phone/state/PhoneStamps.h"
#include "platform/Runtime.h"
#include "platform/forms/TextBox.h"
#include "platform/loop/SystemClock.h"
#include "screen/ScreenTextBox.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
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

// The outbox record equal to the send answered goes to the end of the sent
// list, stamped with the time of the answer; false when the outbox holds
// no such record.
bool MoveSentMessage(const SmsEntry& answered) {
  PhoneState& phone = SmsPhone();
  Step("EnsureSmsLoaded", EnsureSmsLoaded);
  const int32_t at = FindAwaitedInOutbox(answered);
  if (at < 0) return false;
  const SmsEntry outgoing = phone.SmsOutList[static_cast<size_t>(at)];
  SmsEntry& sent = NextSmsRecord(phone.SmsSentList, [](const SmsEntry& e) { return text::TrimSpaces(e.text).empty(); });
  sent.name = outgoing.name;
  sent.number = outgoing.number;
  sent.text = outgoing.text;
  const platform::LocalDateTime now = SmsNow();
  sent.date = PhoneDateStamp(now);
  sent.time = PhoneTimeStamp(now);
  sent.kind = "out";
  MarkPhoneListChanged(phonelist::kSmsSent);
  // Removing the record writes SMS.XML with both lists changed.
  DeleteSms(phonelist::kSmsOut, at);
  RefillShownPhoneList(phonelist::kSmsSent, true);
  return true;
}

// The message just confirmed is done with: the entry, the editor's text and
// the text it is compared with on leaving are emptied, so nothing stores it
// in the outbox again.
void ClearSentEntry() {
  PhoneState& phone = SmsPhone();
  phone.EntryName.clear();
  phone.EntryNumber.clear();
  phone.EntryDate.clear();
  phone.EntryTime.clear();
  phone.EntryText.clear();
  phone.SmsEditorText.clear();
  phone.EntryKind = "   ";
  phone.PhoneListNo = phonelist::kNone;
  const SkinForm* editor = LoadedScreen("smsoutdetails.skin");
  if (platform::TextBox* box = editor ? TextBoxAt(*editor, 0) : nullptr) box->SetText("");
}

void WarnSentNotInOutbox() { WriteDebugLog("WARNING! Phone link: sent message not found in the outbox"); }

SmsEntry ReadSmsElement(const pugi::xml_node& element) {
  SmsEntry message;
  message.number = GetXmlAttr("number", element);
  message.name = NumberOrContactName(message.number);
  message.date = ReadPhoneDate(GetXmlAttr("date", element));
  message.time = ReadPhoneTime(GetXmlAttr("time", element));
  message.text = XmlElementText(element);
  return message;
}

}  // namespace

bool HandleSmsSentElement(const PhoneMessageDocument& m) {
  if (!m.Has(PhoneElement::SMSSent)) return false;
  PhoneState& phone = SmsPhone();
  // Each answer settles the oldest send, whatever it says.
  const std::optional<SmsEntry> answered = TakeOldestAwaitedSms();
  if (XmlElementText(m.First(PhoneElement::SMSSent)) != "True") {
    phone.SmsSendState = kSmsNotSent;
    return true;
  }
  if (!answered) {
    WarnSentNotInOutbox();
    return true;
  }
  bool moved = false;
  Step("SMSSent", [&] { moved = MoveSentMessage(*answered); });
  if (!moved) WarnSentNotInOutbox();
  else Step("SMSSent", ClearSentEntry);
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
