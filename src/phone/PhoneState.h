#pragma once
// The phone link's share of the program-wide state: the records of contacts,
// calls and text messages and the lists that hold them, the link to the
// phone program, the current call, the entry and contact the phone screens
// show, and the captions of those screens.
//
// Every value starts at its zero value (0, false, "", lists with no record)
// and keeps it until the link first starts and InitPhoneLink gives the link's
// share its starting values; nothing the program runs without a phone link
// relies on that having happened.
//
// The 16-bit values are int16_t: a writer storing a wider number checks its
// range (num::ToInt16) and skips its step when it does not fit. The two
// indexes into a list (SmsIndex, SelectedEntryIndex) are 32-bit, since a list
// is not bounded by 16 bits here.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "phone/ContactBook.h"
#include "phone/ContactNumberIndex.h"
#include "phone/PhoneLinkRuntime.h"

namespace dw {

// One call. date is "yyyy/mm/dd", time "hh:mm" (24-hour clock); kind "in",
// "out" or "missed". A call without a usable number is named "|-un-|".
struct CallEntry {
  std::string name;
  std::string number;
  std::string date;
  std::string time;
  std::string kind;
};

// One text message; date and time as for a call. kind is three characters:
// "in " for a message received, "out" for one written here.
struct SmsEntry {
  std::string name;
  std::string number;
  std::string text;
  std::string date;
  std::string time;
  std::string kind;
};

// The caller of a call a call list shows: what selecting its row gives.
struct ShownCall {
  std::string name;
  std::string number;
};

// The numbers of the eleven phone lists (a screen's CurInList, PhoneListNo).
namespace phonelist {
constexpr int16_t kNone = -1;
constexpr int16_t kIntContacts = 0;
constexpr int16_t kPhoneContacts = 1;
constexpr int16_t kSimContacts = 2;
constexpr int16_t kAllCalls = 3;
constexpr int16_t kIncomingCalls = 4;
constexpr int16_t kDialedCalls = 5;
constexpr int16_t kMissedCalls = 6;
constexpr int16_t kSmsIn = 7;
constexpr int16_t kSmsOut = 8;
constexpr int16_t kSmsSent = 9;
constexpr int16_t kSmsArchive = 10;
constexpr int kCount = 11;
}  // namespace phonelist

// An emptied list holds exactly one record, at index 0, with every field
// empty; the loaders and the screens decide how that index is used.
template <class Record>
void EmptyPhoneList(std::vector<Record>& list) {
  list.assign(1, Record{});
}

// What the phone list screens keep between a fill and the selections that
// follow: the list the selection belongs to, the row last selected in each
// list, the calls a call list shows, and how a row shows a date.
struct PhoneListState {
  // The list (0..10) whose entry the phone state's contact or entry values
  // hold; another number when none does.
  int16_t SelectedListNo = 0;
  // The row last selected in each list, by list number: a refill selects
  // it again. Kept for the whole run, never saved.
  std::array<int32_t, phonelist::kCount> ListRowMemory{};
  // While a call list is shown, element r is the caller of the call in row
  // r as stored when the fill began; one blank element when no row is
  // shown.
  std::vector<ShownCall> ShownCalls;
  // A stored entry date as a row shows it, in the "dateformat" pattern (the
  // label values install it). Empty: the date as stored.
  std::function<std::string(std::string_view stored)> ListDateText;  // The names of the books' numbers, made again after a book changed.
  ContactNumberIndex NumberNames;
};

struct PhoneState {
  // ---- Lists and the buffers the phone program's answers collect in ----
  // The books change only through their own members, which restamp them.
  ContactBook IntContactList;    // 0: kept by this system
  ContactBook PhoneContactList;  // 1: the phone's own book
  ContactBook SimContactList;    // 2: the SIM card's book
  std::vector<CallEntry> CallList;        // 3..6: all calls, viewed by kind
  std::vector<SmsEntry> SmsInList;        // 7
  std::vector<SmsEntry> SmsOutList;       // 8: written, not yet sent
  std::vector<SmsEntry> SmsSentList;      // 9
  std::vector<SmsEntry> SmsArchiveList;   // 10
  std::vector<Contact> PhoneBookStaging;
  std::vector<Contact> SimBookStaging;
  std::vector<CallEntry> CallStaging;
  std::vector<SmsEntry> SmsStaging;

  // Loaded flags (SmsLoaded for the four SMS lists together) and refresh
  // states: 0 none, 1 wanted, 2 requested, 3 received.
  bool IntListLoaded{};
  bool PhoneBookLoaded{};
  bool SimBookLoaded{};
  bool CallsLoaded{};
  bool SmsLoaded{};
  int32_t IntListRefreshState{};
  int32_t PhoneBookRefreshState{};
  int32_t SimBookRefreshState{};
  int32_t CallsRefreshState{};
  int32_t SmsRefreshState{};
  // When each list was last asked of the phone program: a request left
  // unanswered too long counts as lost, and the next reload asks again.
  platform::SteadyTime PhoneBookAskedAt{};
  platform::SteadyTime SimBookAskedAt{};
  platform::SteadyTime CallsAskedAt{};
  platform::SteadyTime SmsAskedAt{};
  // The list a driver reloaded while its title says it is loading: until
  // the answer has come (or counts as lost) and LoadingShownUntil passed.
  bool ReloadShownLoading{};
  int16_t ReloadedList{};
  platform::SteadyTime LoadingShownUntil{};
  // Changed marks, one per list file (SmsChanged for the four SMS lists):
  // the list holds something its file does not. Saving the file clears
  // the mark; a save that fails leaves it for the next save or the close.
  bool IntListChanged{};
  bool PhoneBookChanged{};
  bool SimBookChanged{};
  bool CallsChanged{};
  bool SmsChanged{};

  // Full paths of the five list files.
  std::string IntContactFile;
  std::string PhoneContactFile;
  std::string SimContactFile;
  std::string CallListFile;
  std::string SmsFile;
  // List files left where they were because they could not be read (too
  // large, not openable, no room to set them aside): not written over
  // until the link starts again.
  std::vector<std::string> UnreadListFiles;

  // ---- Captions (Rozed.ini may replace them) ----
  std::string UnknownCallerText;
  // 1 ringing, 2 dialing, 3 in a call; slot 0 holds nothing.
  std::array<std::string, 4> CallCaptions;
  // By list number.
  std::array<std::string, phonelist::kCount> PhoneListTitles;

  // ---- The link to the phone program ----
  // -1 off, 0 initialise, 1 start the phone program, 2 connect, 3 running.
  int32_t PhoneLinkState{};
  int16_t PhoneLinkTries{};
  std::string PhoneExeName;
  std::string PhoneExeFolder;
  int32_t PhoneProcessId{};
  bool PhoneSocketCreated{};
  bool PhoneSendBusy{};
  std::deque<std::string> PhoneSendQueue;  // oldest first
  bool PhoneMessageBusy{};
  std::deque<std::string> PhoneMessageQueue;
  // Link-timer ticks without a sign of life; 30 means the link is lost.
  int16_t PhoneSilentTicks{};
  bool PhoneLinkUp{};
  int32_t PhoneInitState{};  // 3 once the phone program is initialised
  int16_t PhoneInitStage{};
  bool PhoneInitTimedOut{};
  int32_t PhoneBooksState{};  // 0 none, 1 wanted, 2 requested, 3 known
  std::vector<std::string> PhoneBookIds;
  // The socket, the receive buffer, the connection log and the link's hooks.
  PhoneLinkRuntime Link;

  // ---- What the phone reports ----
  std::string PhoneDeviceName;
  std::string PhoneOperator;
  std::string PhoneProgramVersion;
  int16_t PhoneSignal{};   // percent
  int16_t BatteryLevel{};  // percent
  bool BatteryCharging{};
  bool HSPConnected{};
  bool MissedCallFlag{};
  bool IncomingSmsFlag{};
  bool IncomingCallFlag{};

  // ---- The current call ----
  // 0 idle, 1 announced, 2 ringing, 3 dialing, 4 in a call.
  int16_t CallState{};
  // The caption of the call state: "" idle, else a CallCaptions slot.
  std::string CallStateText;
  std::string CallNumber;
  std::string CallName;
  // The tone keys handed to the phone program since the call began (its
  // last kMaxCallTones), shown on the call screen.
  std::string CallTones;
  int16_t RingTicks{};
  bool RingSilenced{};
  bool CallEndGuard{};
  bool PlayerWasPlaying{};
  // "ROZED" when the presets folder holds that preset (loaded for calls).
  std::string CallPresetName;
  // "CALLTMP" while the mixer state saved before a call waits to be restored.
  std::string CallPresetSaved;
  bool VolumeRampActive{};
  int16_t VolumeRampTarget{};

  // ---- Text messages and the entry the phone screens show ----
  // 0 nothing sent, 1 sending, 2 sent, 3 not sent.
  int16_t SmsSendState{};
  // True while SmsAwaitedSends holds a send.
  bool SmsAwaitingResult{};
  // The messages handed to the phone program whose answer has not come,
  // oldest first, as their outbox records were (name, number, text): each
  // answer settles the oldest, and moves the outbox record equal to it.
  std::deque<SmsEntry> SmsAwaitedSends;
  // The SMS list (7..10) the current entry comes from; -1 none.
  int16_t PhoneListNo{};
  std::string PhoneListTitle;
  int32_t SmsIndex{};
  int32_t SelectedEntryIndex{};
  std::string EntryName;
  std::string EntryNumber;
  std::string EntryText;
  std::string EntryDate;
  std::string EntryTime;
  std::string EntryKind;  // "in" or "out"
  // The SMS text as it stood when the SMS editor was entered.
  std::string SmsEditorText;

  // ---- The contact selected in a phone list ----
  std::string ContactName;
  std::string ContactPhoneHome;
  std::string ContactPhoneMobil;
  std::string ContactPhoneWork;
  std::string ContactFax;
  std::string ContactPhoneOther;
  std::string ContactEMail;
  std::string ContactStreet;
  std::string ContactCity;
  std::string ContactCountry;
  std::string ContactZIP;
  // The number or field text being typed on a phone screen.
  std::string ContactField;

  // ---- The number chooser (choose_dial_number.skin) ----
  // The screen from which a dial last opened the chooser; never cleared.
  std::string DialChooserOrigin;
  // The chooser was opened to pick the recipient of a text message: the
  // number chosen goes to the message instead of being dialled.
  bool ChoosingSmsRecipient{};

  // ---- The phone list screens' selection ----
  PhoneListState Lists;
};

// The message list of that number (kSmsIn to kSmsArchive); none for any
// other list.
inline std::vector<SmsEntry>* SmsListOf(PhoneState& phone, int32_t list) {
  switch (list) {
    case phonelist::kSmsIn: return &phone.SmsInList;
    case phonelist::kSmsOut: return &phone.SmsOutList;
    case phonelist::kSmsSent: return &phone.SmsSentList;
    case phonelist::kSmsArchive: return &phone.SmsArchiveList;
    default: return nullptr;
  }
}

}  // namespace dw
