#include "phone/Calls.h"

#include <array>
#include <optional>
#include <string_view>

#include "phone/CallsLog.h"
#include "phone/CallsMixer.h"
#include "phone/CallsScreens.h"
#include "phone/PhoneLinkControl.h"
#include "phone/PhonePlayback.h"
#include "phone/PhoneSend.h"
#include "phone/TypedNumberBox.h"
#include "platform/forms/TextBox.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Step.h"
#include "shell/Text.h"
#include "skin/ScreenList.h"

namespace dw {
namespace {

constexpr std::string_view kChooserScreen = "choose_dial_number.skin";
constexpr std::string_view kContactDetailsScreen = "contactdetails.skin";
// The screens whose typed number "manual" dials.
constexpr std::array<std::string_view, 3> kTypedNumberScreens = {"rozed.skin", "smsnumber.skin",
                                                                  "smsnumber2.skin"};

// What a dial settles on: the number and the name it is shown with.
struct DialTarget {
  std::string number;
  std::string name;
};

PhoneState& CallPhone() { return app().phone; }
const std::string& CurScreenName() { return app().screen.CurScreen; }

bool IsTypedNumberScreen(std::string_view name) {
  for (std::string_view screen : kTypedNumberScreens)
    if (name == screen) return true;
  return false;
}

// The chooser opened to dial: a message's recipient chooser left earlier
// without a choice does not take this number.
void OpenNumberChooser() {
  CallPhone().DialChooserOrigin = CurScreenName();
  CallPhone().ChoosingSmsRecipient = false;
  IssueCallCommand("-menu;" + std::string(kChooserScreen) + "-");
}

// "manual": on the chooser, the number its typed row shows: the screen
// that opened it took the typed number out of its box then. On a phone
// screen with a typed-number box, the text typed there, unchanged.
DialTarget ManualTarget(SkinForm* current) {
  if (CurScreenName() == kChooserScreen) return {CallPhone().ContactField, ""};
  if (!IsTypedNumberScreen(CurScreenName())) return {};
  return {TakeTypedNumber(TypedNumberBox(current, false)), ""};
}

// "home", "work", "mobil", "fax", "other": that number of the contact.
std::optional<DialTarget> ContactFieldTarget(std::string_view word) {
  const PhoneState& phone = CallPhone();
  const std::string* field = word == "home"    ? &phone.ContactPhoneHome
                             : word == "work"  ? &phone.ContactPhoneWork
                             : word == "mobil" ? &phone.ContactPhoneMobil
                             : word == "fax"   ? &phone.ContactFax
                             : word == "other" ? &phone.ContactPhoneOther
                                               : nullptr;
  if (!field) return std::nullopt;
  if (field->empty()) return DialTarget{};
  return DialTarget{*field, phone.ContactName};
}

// A contact shown: its only number (or the typed one when it has none);
// none and more than one open the chooser, whose typed row shows what was
// typed (nothing when nothing was).
std::optional<DialTarget> ContactListTarget(const std::string& typed) {
  PhoneState& phone = CallPhone();
  DialTarget only;
  int count = 0;
  for (const std::string* number : {&phone.ContactPhoneHome, &phone.ContactPhoneWork, &phone.ContactPhoneMobil,
                                    &phone.ContactFax, &phone.ContactPhoneOther}) {
    if (number->empty()) continue;
    ++count;
    only = {*number, phone.ContactName};
  }
  if (!typed.empty()) {
    ++count;
    only = {typed, LookupNameByNumber(typed)};
  }
  if (count != 1) {
    phone.ContactField = typed;
    OpenNumberChooser();
    return std::nullopt;
  }
  return only;
}

// A call list shown: the selected call's number (offered as the home number)
// or the typed one; both open the chooser.
std::optional<DialTarget> CallListTarget(const std::string& typed) {
  PhoneState& phone = CallPhone();
  if (!phone.ContactField.empty()) phone.ContactPhoneHome = phone.ContactField;
  phone.ContactField = typed;
  if (!phone.ContactPhoneHome.empty() && !phone.ContactField.empty()) {
    OpenNumberChooser();
    return std::nullopt;
  }
  if (!phone.ContactPhoneHome.empty()) return DialTarget{phone.ContactPhoneHome, phone.ContactName};
  return DialTarget{phone.ContactField, LookupNameByNumber(phone.ContactField)};
}

// The plain dial: by what the current screen shows. None when the chooser
// was opened instead.
std::optional<DialTarget> PlainDialTarget(SkinForm* current) {
  const std::string typed(text::TrimSpaces(TakeTypedNumber(TypedNumberBox(current, true))));
  const bool details = CurScreenName() == kContactDetailsScreen;
  const bool showsList = current && current->ShowPB;
  if (!showsList && !details) return DialTarget{typed, LookupNameByNumber(typed)};
  if (details || current->CurInList < phonelist::kAllCalls) return ContactListTarget(typed);
  if (current->CurInList <= phonelist::kMissedCalls) return CallListTarget(typed);
  return DialTarget{};  // a text message list: nothing to dial
}

std::optional<DialTarget> ChooseDialTarget(const std::string& word, const std::string& number) {
  const std::string lower = text::ToLower(word);
  SkinForm* current = CurrentScreenHandle().Get();
  if (lower == "bycommand") {
    if (number.empty()) return DialTarget{};
    return DialTarget{number, LookupNameByNumber(number)};
  }
  if (lower == "manual") return ManualTarget(current);
  if (std::optional<DialTarget> field = ContactFieldTarget(lower)) return field;
  return PlainDialTarget(current);
}

// The chooser was opened for a text message: the number becomes its
// recipient and the message editor comes back.
void TakeSmsRecipient(const DialTarget& target) {
  PhoneState& phone = CallPhone();
  phone.EntryNumber = target.number;
  phone.EntryName = target.name;
  phone.ChoosingSmsRecipient = false;
  IssueCloseOfCurrentScreen("-exit-");
  IssueCallCommand("-load;smsoutdetails.skin-");
}

// The call is placed: the phone program has the Dial message.
void StartOutgoingCall(const DialTarget& target) {
  PhoneState& phone = CallPhone();
  phone.CallNumber = target.number;
  phone.CallName = target.name;
  phone.CallState = 3;
  phone.CallStateText = phone.CallCaptions[2];
  phone.CallTones.clear();
  Step("DialNumber", PausePlayerForCall);
  Step("DialNumber", ApplyCallMixerPreset);
  Step("DialNumber", [] { ShowCallScreen("callout"); });
  if (app().shell.connecthsp) Step("DialNumber", ConnectHeadsetProfile);
  Step("DialNumber", [&] { AddCallLogEntry(phone.CallName, phone.CallNumber, "out"); });
}

void StopPhoneSound() {
  Step("PlayPhoneSound", [] { PlayPhoneSound(""); });
}

}  // namespace

void DialNumber(const std::string& word, const std::string& number) {
  PhoneState& phone = CallPhone();
  if (phone.CallState == 1 || phone.CallState == 2) {
    AcceptCall();
    return;
  }
  if (phone.CallState != 0) return;
  const std::optional<DialTarget> target = ChooseDialTarget(word, number);
  if (!target || !phone.PhoneLinkUp || target->number.empty() || target->number == "+") return;
  if (CurScreenName() == kChooserScreen && phone.ChoosingSmsRecipient) {
    TakeSmsRecipient(*target);
    return;
  }
  // A call the phone program never heard of is not shown as dialling.
  if (!SendPhoneMessage(phonebody::Dial(target->number))) return;
  StartOutgoingCall(*target);
}

void AcceptCall() {
  PhoneState& phone = CallPhone();
  if (app().shell.phoconoincallevent) {
    phone.CallState = 4;
    phone.CallStateText = phone.CallCaptions[3];
    StopPhoneSound();
    Step("AcceptCall", [] { ShowCallScreen("callout"); });
  }
  SendPhoneMessage(std::string(phonebody::kAccept));
  if (app().shell.connecthsp) Step("AcceptCall", ConnectHeadsetProfile);
}

void HangUp() {
  PhoneState& phone = CallPhone();
  if (app().shell.connecthsp) Step("HangUp", DisconnectHeadsetProfile);
  SendPhoneMessage(std::string(phonebody::kHangup));
  Step("HangUp", CloseCallScreens);
  StopPhoneSound();
  phone.CallState = 0;
  phone.CallStateText.clear();
  phone.CallTones.clear();
  Step("HangUp", RestoreCallMixerPreset);
  phone.IncomingCallFlag = false;
  Step("HangUp", ResumePlayerAfterCall);
}

void IgnoreCall() {
  PhoneState& phone = CallPhone();
  if (phone.CallState == 2) phone.RingSilenced = true;
  Step("IgnoreCall", CloseCallScreens);
  StopPhoneSound();
  Step("IgnoreCall", RestoreCallMixerPreset);
  phone.IncomingCallFlag = false;
  Step("IgnoreCall", ResumePlayerAfterCall);
}

}  // namespace dw
