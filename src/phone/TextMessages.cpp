#include "phone/TextMessages.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "command/CommandFields.h"
#include "phone/CallsLog.h"
#include "phone/CallsScreens.h"
#include "phone/PhoneListFiles.h"
#include "phone/PhoneMessageElements.h"
#include "phone/PhoneSend.h"
#include "phone/PhoneState.h"
#include "phone/SmsAwaitedSends.h"
#include "phone/TypedNumberBox.h"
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
#include "skin/ScreenList.h"

namespace dw {
namespace {

constexpr std::string_view kSmsEditor = "smsoutdetails.skin";
constexpr std::string_view kSmsInDetails = "smsindetails.skin";
constexpr const char* kOpenSmsEditor = "-load;smsoutdetails.skin-";
constexpr const char* kOpenSmsChooser = "-menu;choose_dial_number.skin-";
// The name the phone link gives a call without a usable number.
constexpr std::string_view kNamelessCaller = "|-un-|";
constexpr int16_t kSmsNotSendingYet = 0;
constexpr int16_t kSmsSending = 1;
constexpr int16_t kSmsNotSentState = 3;

// The screens "send" works on.
constexpr std::array<std::string_view, 8> kSmsSendScreens = {
    "rozed.skin",         "sms.skin",      "smsindetails.skin", "smsoutdetails.skin",
    "contacts.skin",      "contactdetails.skin", "smsnumber.skin",    "smsnumber2.skin"};

PhoneState& SmsWriter() { return app().phone; }
const std::string& SmsScreenName() { return app().screen.CurScreen; }

bool IsOneOfSmsScreens(std::string_view name, std::initializer_list<std::string_view> screens) {
  for (std::string_view s : screens)
    if (name == s) return true;
  return false;
}

// A number to write to: neither empty nor the "+" a number is begun with.
bool IsSmsRecipientNumber(const std::string& number) { return !number.empty() && number != "+"; }

// A message the editor starts afresh comes from no list: sending it adds
// it to the outbox, keeping it never writes over the message selected in a
// list shown beside it. Nothing of it was sent yet, so the editor shows no
// sending state of the message before.
void StartNewSmsEntry() {
  PhoneState& p = SmsWriter();
  p.EntryKind = "out";
  p.PhoneListNo = phonelist::kNone;
  p.SmsSendState = kSmsNotSendingYet;
}

// ---- The message lists ----

// A record added after the last one; an emptied list's one record (its
// text empty) is used instead.
SmsEntry& AddSmsRecord(std::vector<SmsEntry>& list) {
  if (list.size() == 1 && text::TrimSpaces(list.front().text).empty()) return list.front();
  return list.emplace_back();
}

bool SmsIndexInside(const std::vector<SmsEntry>& list, int32_t index) {
  return index >= 0 && static_cast<size_t>(index) < list.size();
}

void SaveChangedSmsFile(int16_t list) { Step("SavePhoneList", [list] { SavePhoneList(list); }); }

platform::LocalDateTime SmsClockNow() {
  if (app().runtime) return app().runtime->GetClock().Local();
  return platform::SystemClock().Local();
}

// ---- Taking the recipient ----

// The screen's typed number, trimmed; the box is emptied.
std::string ReadTypedSmsNumber(SkinForm* screen) {
  return std::string(text::TrimSpaces(TakeTypedNumber(TypedNumberBox(screen, true))));
}

void TakeNamedNumber(const std::string& number) {
  PhoneState& p = SmsWriter();
  p.EntryNumber = number;
  p.EntryName = NumberOrContactName(number);
}

void OpenSmsRecipientChooser() {
  SmsWriter().ChoosingSmsRecipient = true;
  IssueCallCommand(kOpenSmsChooser);
}

// The contact's numbers, and with withTyped also ContactField: true and the
// recipient taken when exactly one of them is set.
bool TakeOnlyContactNumber(bool withTyped) {
  PhoneState& p = SmsWriter();
  const std::string* only = nullptr;
  int count = 0;
  for (const std::string* number : {&p.ContactPhoneHome, &p.ContactPhoneWork, &p.ContactPhoneMobil, &p.ContactFax,
                                    &p.ContactPhoneOther}) {
    if (number->empty()) continue;
    ++count;
    only = number;
  }
  const bool typed = withTyped && !p.ContactField.empty();
  if (typed) ++count;
  if (count != 1) return false;
  if (typed) {
    // Named as the books know it; a stranger keeps the unknown caption.
    p.EntryNumber = p.ContactField;
    p.EntryName = LookupNameByNumber(p.ContactField);
  } else {
    p.EntryNumber = *only;
    p.EntryName = p.ContactName;
  }
  return true;
}

// A call list shown: the selected call's number (offered as the home
// number) or the typed one; both open the chooser, neither opens nothing.
void SendFromCallList(const std::string& typed) {
  PhoneState& p = SmsWriter();
  if (!p.ContactField.empty()) p.ContactPhoneHome = p.ContactField;
  p.ContactField = typed;
  if (!p.ContactPhoneHome.empty() && !p.ContactField.empty()) {
    OpenSmsRecipientChooser();
    return;
  }
  if (!p.ContactPhoneHome.empty()) {
    p.EntryNumber = p.ContactPhoneHome;
    p.EntryName = p.ContactName;
  } else if (!p.ContactField.empty()) {
    p.EntryNumber = p.ContactField;
    p.EntryName = LookupNameByNumber(p.ContactField);
  } else {
    return;  // a call without a number: no recipient to write to
  }
  if (!IsSmsRecipientNumber(p.EntryNumber)) return;
  if (p.EntryName == kNamelessCaller) p.EntryName = p.EntryNumber;
  IssueCallCommand(kOpenSmsEditor);
}

void SendFromPhoneScreen(SkinForm* screen) {
  PhoneState& p = SmsWriter();
  const bool showsList = screen && screen->ShowPB;
  // A received message selected stays as it is.
  if (showsList && screen->CurInList == phonelist::kSmsIn) return;
  p.EntryText.clear();
  const std::string typed = ReadTypedSmsNumber(screen);
  if (!showsList) {
    StartNewSmsEntry();
    p.EntryNumber = typed;
    if (!IsSmsRecipientNumber(typed)) return;
    TakeNamedNumber(typed);
    IssueCallCommand(kOpenSmsEditor);
    return;
  }
  const int16_t list = screen->CurInList;
  StartNewSmsEntry();
  if (list < phonelist::kAllCalls) {
    p.ContactField = typed;
    if (TakeOnlyContactNumber(true)) IssueCallCommand(kOpenSmsEditor);
    else OpenSmsRecipientChooser();
  } else if (list <= phonelist::kMissedCalls) {
    SendFromCallList(typed);
  } else {
    // A message of the outbox, sent list or archive: a new one to its
    // recipient.
    IssueCallCommand(kOpenSmsEditor);
  }
}

void SendFromContactScreen(SkinForm* screen, bool details) {
  PhoneState& p = SmsWriter();
  const int16_t list = screen && screen->ShowPB ? screen->CurInList : phonelist::kNone;
  // A message selected in a message list stays as it is.
  if (!details && list >= phonelist::kSmsIn) return;
  p.EntryText.clear();
  if (!details && list >= phonelist::kAllCalls && list <= phonelist::kMissedCalls) {
    StartNewSmsEntry();
    p.EntryNumber = p.ContactPhoneHome;
    p.EntryName = p.ContactName;
    if (!IsSmsRecipientNumber(p.EntryNumber)) return;
    if (p.EntryName == kNamelessCaller) p.EntryName = p.EntryNumber;
    IssueCallCommand(kOpenSmsEditor);
    return;
  }
  StartNewSmsEntry();
  const bool one = TakeOnlyContactNumber(false);
  if (details) IssueCloseOfCurrentScreen("-exit-");
  if (one) {
    IssueCallCommand(kOpenSmsEditor);
    return;
  }
  // Nothing is typed on a contact's screen: the chooser's typed row is empty.
  p.ContactField.clear();
  OpenSmsRecipientChooser();
}

// The recipient screens, opened from the editor: the recipient is taken
// and the editor comes back.
void TakeRecipientOnNumberScreen(SkinForm* screen) {
  PhoneState& p = SmsWriter();
  const std::string typed = ReadTypedSmsNumber(screen);
  if (!screen || !screen->ShowPB) {
    p.EntryNumber = typed;
    if (!IsSmsRecipientNumber(typed)) return;
    TakeNamedNumber(typed);
    IssueCloseOfCurrentScreen("-exit-");
    return;
  }
  if (screen->CurInList >= phonelist::kAllCalls) return;
  p.ContactField = typed;
  const bool one = TakeOnlyContactNumber(true);
  IssueCloseOfCurrentScreen("-exit-");
  if (!one) OpenSmsRecipientChooser();
}

// Leaving the editor then returns past the screen the message was opened
// from: the newest way back is dropped.
void DropNewestScreenHistory() { app().command.History.Pop(); }

void ForwardShownSms(SkinForm* screen, bool details) {
  PhoneState& p = SmsWriter();
  const bool received = details || (screen && screen->ShowPB && screen->CurInList == phonelist::kSmsIn);
  if (received) {
    // A received message goes on to a new recipient; an own message keeps
    // its recipient (and, from the outbox, stays that outbox message).
    p.EntryName.clear();
    p.EntryNumber.clear();
  }
  if (received || p.PhoneListNo != phonelist::kSmsOut) StartNewSmsEntry();
  p.EntryKind = "out";
  if (details) DropNewestScreenHistory();
  IssueCallCommand(kOpenSmsEditor);
}

// ---- Sending ----

// The editor's message as the outbox keeps it: added unless it is the
// outbox message the editor shows, which takes the editor's values.
SmsEntry KeepSentInOutbox() {
  PhoneState& p = SmsWriter();
  Step("EnsureSmsLoaded", EnsureSmsLoaded);
  const std::string name = p.EntryName == p.UnknownCallerText ? p.EntryNumber : p.EntryName;
  if (p.PhoneListNo == phonelist::kSmsOut && SmsIndexInside(p.SmsOutList, p.SmsIndex)) {
    SmsEntry& shown = p.SmsOutList[static_cast<size_t>(p.SmsIndex)];
    shown.name = name;
    shown.number = p.EntryNumber;
    shown.text = p.EntryText;
    SaveChangedSmsFile(phonelist::kSmsOut);
    return shown;
  }
  SmsEntry& added = AddSmsRecord(p.SmsOutList);
  const platform::LocalDateTime now = SmsClockNow();
  added = SmsEntry{name, p.EntryNumber, p.EntryText, PhoneDateStamp(now), PhoneTimeStamp(now), "out"};
  const SmsEntry kept = added;
  p.PhoneListNo = phonelist::kSmsOut;
  p.SmsIndex = static_cast<int32_t>(&added - p.SmsOutList.data());
  SaveChangedSmsFile(phonelist::kSmsOut);
  return kept;
}

void SendEditorSms(SkinForm* screen) {
  PhoneState& p = SmsWriter();
  platform::TextBox* box = screen ? TextBoxAt(*screen, 0) : nullptr;
  if (box) p.EntryText = std::string(text::TrimSpaces(box->Text()));
  if (text::TrimSpaces(p.EntryText).empty() || p.EntryNumber.empty()) return;
  const SmsEntry kept = KeepSentInOutbox();
  // The outbox holds this text now: leaving the editor keeps no second copy
  // unless the text is changed again.
  if (box) p.SmsEditorText = box->Text();
  if (!p.PhoneLinkUp || !SendPhoneMessage(phonebody::SendSms(p.EntryNumber, p.EntryText))) {
    p.SmsSendState = kSmsNotSentState;
    return;
  }
  AwaitSmsAnswer(kept);
  p.SmsSendState = kSmsSending;
}

// ---- Keeping ----

void StoreSmsIn(std::vector<SmsEntry>& list, int16_t number) {
  PhoneState& p = SmsWriter();
  if (text::TrimSpaces(p.EntryText).empty()) return;
  Step("EnsureSmsLoaded", EnsureSmsLoaded);
  // The current entry is that list's message at SmsIndex when it was taken
  // from the list (or, for the outbox, sent from the editor); a message
  // started afresh comes from no list and is added.
  if (p.PhoneListNo == number && SmsIndexInside(list, p.SmsIndex)) {
    SmsEntry& shown = list[static_cast<size_t>(p.SmsIndex)];
    shown.name = p.EntryName;
    shown.number = p.EntryNumber;
    shown.text = p.EntryText;
  } else {
    SmsEntry& added = AddSmsRecord(list);
    added.date = p.EntryDate;
    added.time = p.EntryTime;
    added.name = p.EntryName;
    added.number = p.EntryNumber;
    added.text = p.EntryText;
    // The editor's message is that outbox record from now on: leaving the
    // editor again (for the keyboard, the recipient screen) changes it
    // instead of keeping one more copy each time.
    if (number == phonelist::kSmsOut) {
      p.PhoneListNo = phonelist::kSmsOut;
      p.SmsIndex = static_cast<int32_t>(&added - list.data());
    }
  }
  SaveChangedSmsFile(number);
  RefillShownPhoneList(number, true);
}

// ---- Words ----

StageResult NewSmsWord(std::string& Cmd, ScreenHandle, bool&) {
  PhoneState& p = SmsWriter();
  p.EntryName.clear();
  p.EntryNumber.clear();
  p.EntryDate.clear();
  p.EntryTime.clear();
  p.EntryText.clear();
  StartNewSmsEntry();
  Cmd = "load;smsoutdetails.skin";
  return StageResult::Rerun;
}

StageResult SendWord(std::string&, ScreenHandle, bool&) {
  for (std::string_view screen : kSmsSendScreens)
    if (SmsScreenName() == screen) {
      Step("Exec", SendSmsFromScreen);
      break;
    }
  return StageResult::Done;
}

StageResult RecipientWord(std::string& Cmd, ScreenHandle, bool&) {
  const std::string& screen = SmsScreenName();
  if (screen == kSmsEditor) {
    Cmd = "load;smsnumber.skin";
    return StageResult::Rerun;
  }
  if (screen == "smsnumber.skin") IssueCloseOfCurrentScreen("-cancel||load;smsnumber2.skin-");
  else if (screen == "smsnumber2.skin") IssueCloseOfCurrentScreen("-cancel||load;smsnumber.skin-");
  return StageResult::Done;
}

// On the message's detail screen, or on the message list with a received
// message selected.
bool ReplyAllowedHere() {
  const std::string& screen = SmsScreenName();
  if (screen == kSmsInDetails) return true;
  return screen == "sms.skin" && text::TrimSpaces(SmsWriter().EntryKind) == "in";
}

StageResult ReplyWord(std::string&, ScreenHandle, bool&) {
  if (ReplyAllowedHere()) Step("Exec", [] { ReplyToSms(false); });
  return StageResult::Done;
}

StageResult SpeakWord(std::string&, ScreenHandle, bool&) {
  if (!IsOneOfSmsScreens(SmsScreenName(), {kSmsEditor, kSmsInDetails})) return StageResult::Done;
  const ScreenHandle screen = CurrentScreenHandle();
  const platform::TextBox* box = screen ? TextBoxAt(*screen, 0) : nullptr;
  const std::string text = box ? box->Text() : std::string();
  StepCall("SpeakText", app().command.Hooks.SpeakText, text, true);
  return StageResult::Done;
}

StageResult ReplyVerb(std::string& Cmd, ScreenHandle, bool&) {
  const std::vector<std::string> fields = SplitFields(Cmd);
  if (!ReplyAllowedHere() || fields.size() < 2 || text::ToLower(fields[1]) != "quoted") return StageResult::None;
  Step("Exec", [] { ReplyToSms(true); });
  return StageResult::None;
}

}  // namespace

std::string NumberOrContactName(const std::string& number) {
  std::string name = LookupNameByNumber(number);
  return name == SmsWriter().UnknownCallerText ? number : name;
}

void SendSmsFromScreen() {
  const std::string screen = SmsScreenName();
  SkinForm* current = CurrentScreenHandle().Get();
  if (screen == "rozed.skin") SendFromPhoneScreen(current);
  else if (screen == "contacts.skin" || screen == "contactdetails.skin")
    SendFromContactScreen(current, screen == "contactdetails.skin");
  else if (screen == "smsnumber.skin" || screen == "smsnumber2.skin") TakeRecipientOnNumberScreen(current);
  else if (screen == "sms.skin" || screen == kSmsInDetails) ForwardShownSms(current, screen == kSmsInDetails);
  else if (screen == kSmsEditor) SendEditorSms(current);
}

void ReplyToSms(bool quoted) {
  if (SmsScreenName() != kSmsInDetails) return;
  PhoneState& p = SmsWriter();
  StartNewSmsEntry();
  if (!quoted) p.EntryText.clear();
  DropNewestScreenHistory();
  IssueCallCommand(kOpenSmsEditor);
}

void DeleteSms(int32_t list, int32_t index) {
  PhoneState& p = SmsWriter();
  if (list == -1) list = p.PhoneListNo;
  if (index == -1) index = p.SmsIndex;
  if (std::vector<SmsEntry>* messages = SmsListOf(SmsWriter(), list)) {
    Step("EnsureSmsLoaded", EnsureSmsLoaded);
    if (SmsIndexInside(*messages, index)) {
      messages->erase(messages->begin() + index);
      if (messages->empty()) EmptyPhoneList(*messages);
      SaveChangedSmsFile(static_cast<int16_t>(list));
    }
  }
  if (list >= INT16_MIN && list <= INT16_MAX) RefillShownPhoneList(static_cast<int16_t>(list), true);
}

void StoreSmsInOutbox() { StoreSmsIn(SmsWriter().SmsOutList, phonelist::kSmsOut); }

bool CurrentSmsArchived() {
  const PhoneState& p = app().phone;
  if (text::TrimSpaces(p.EntryText).empty()) return false;
  if (p.PhoneListNo == phonelist::kSmsArchive && SmsIndexInside(p.SmsArchiveList, p.SmsIndex)) return true;
  return std::any_of(p.SmsArchiveList.begin(), p.SmsArchiveList.end(), [&](const SmsEntry& e) {
    return e.text == p.EntryText && e.number == p.EntryNumber && e.date == p.EntryDate && e.time == p.EntryTime;
  });
}

void StoreSmsInArchive() {
  PhoneState& p = SmsWriter();
  // On the editor the text is what its box holds now: typed keys reach the
  // box, not the current entry, until the editor is left.
  if (SmsScreenName() == kSmsEditor)
    if (SkinForm* editor = CurrentScreenHandle().Get())
      if (platform::TextBox* box = TextBoxAt(*editor, 0)) p.EntryText = box->Text();
  if (text::TrimSpaces(p.EntryText).empty()) return;
  Step("EnsureSmsLoaded", EnsureSmsLoaded);
  // The log names the message by its date and time alone: numbers and
  // texts never reach it.
  const std::string which = p.EntryDate.empty() && p.EntryTime.empty()
                                ? std::string("the message written now")
                                : "the message of " + std::string(text::TrimSpaces(p.EntryDate + " " + p.EntryTime));
  // A second Keep of the same message would only add a copy of it.
  if (p.PhoneListNo != phonelist::kSmsArchive && CurrentSmsArchived()) {
    WriteDebugLog("SMS already in the archive: " + which);
    return;
  }
  StoreSmsIn(p.SmsArchiveList, phonelist::kSmsArchive);
  WriteDebugLog("SMS kept in the archive: " + which);
}

void RegisterTextMessageWords(WordTable& words) {
  words.Add("newsms", NewSmsWord);
  words.Add("send", SendWord);
  words.Add("recipient", RecipientWord);
  words.Add("reply", ReplyWord);
  words.Add("speak", SpeakWord);
}

void RegisterTextMessageArgsWords(WordTable& verbs) { verbs.Add("reply", ReplyVerb); }

void InstallTextMessages() {
  CommandHooks& hooks = app().command.Hooks;
  hooks.StoreSmsInArchive = [] { StoreSmsInArchive(); };
  hooks.DeleteSms = [](int32_t list, int32_t index) { DeleteSms(list, index); };
  // The editor's text is already the current entry's when it is left.
  app().player.ScreenChange.StoreSmsInOutbox = [](const std::string&) { StoreSmsInOutbox(); };
  app().phone.Link.Hooks.EndAwaitedSends = [] { EndAwaitedSmsSends(); };
}

}  // namespace dw
