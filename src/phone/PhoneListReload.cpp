#include "phone/PhoneListReload.h"

#include <string>
#include <vector>

#include "phone/PhoneListFiles.h"
#include "phone/PhoneSend.h"
#include "screen/frmSkin.h"
#include "shell/App.h"
#include "shell/StepCall.h"
#include "skin/ScreenList.h"

namespace dw {
namespace {

constexpr int32_t kListRefreshWanted = 1;
constexpr int32_t kListRefreshRequested = 2;
constexpr int32_t kListRefreshReceived = 3;
constexpr int32_t kPhoneProgramReady = 3;

PhoneState& ReloadedPhone() { return app().phone; }

bool PhoneProgramReady() { return ReloadedPhone().PhoneInitState == kPhoneProgramReady; }

// The phone list the current screen shows; -1 without a current screen.
int16_t ShownPhoneList() {
  const ScreenHandle screen = CurrentScreenHandle();
  return screen ? screen->CurInList : phonelist::kNone;
}

bool ScreenShowsPhoneBook() {
  const ScreenHandle screen = CurrentScreenHandle();
  return screen && screen->ShowPB;
}

// The phone list screens fill it (an empty hook until they are built).
void FillShownList(int16_t list) { StepCall("FillPhoneList", app().player.ScreenChange.FillPhoneList, list); }

// The list is shown now: it is filled again from what was just read.
void RefillWhenShown(int16_t list) {
  if (ShownPhoneList() == list) FillShownList(list);
}

// Asks the phone program for a list unless a request for it is out: the
// list's staging buffer is emptied for the answer first.
template <class Record, class Request>
void RequestUnlessOut(int32_t& state, std::vector<Record>& staging, const Request& request) {
  if (state == kListRefreshRequested) return;
  EmptyPhoneList(staging);
  request();
  state = kListRefreshRequested;
}

void ReloadInternalBook() {
  PhoneState& phone = ReloadedPhone();
  if (!phone.IntListLoaded) {
    LoadContactsXml(phonelist::kIntContacts);
    RefillWhenShown(phonelist::kIntContacts);
  }
  if (phone.IntListLoaded) return;
  // No INTERNALPB.XML: the phone's book, once it has come, is the first
  // internal book, written to the file like any change.
  if (phone.PhoneBookRefreshState != kListRefreshReceived) {
    phone.IntListRefreshState = kListRefreshWanted;
    return;
  }
  phone.IntContactList = phone.PhoneContactList;
  phone.IntListLoaded = true;
  phone.IntListRefreshState = kListRefreshReceived;
  MarkPhoneListChanged(phonelist::kIntContacts);
  RefillWhenShown(phonelist::kIntContacts);
}

void ReloadPhoneBook() {
  PhoneState& phone = ReloadedPhone();
  if (!PhoneProgramReady()) {
    phone.PhoneBookRefreshState = kListRefreshWanted;
    if (phone.PhoneBooksState != kListRefreshReceived) RequestPhoneBooks();
    return;
  }
  if (!phone.PhoneBookLoaded) {
    LoadContactsXml(phonelist::kPhoneContacts);
    RefillWhenShown(phonelist::kPhoneContacts);
  }
  // The book is asked for by its id, which the phone's directory of books
  // gives; until it has come, the directory is asked for first.
  if (phone.PhoneBooksState != kListRefreshReceived) {
    phone.PhoneBookRefreshState = kListRefreshWanted;
    RequestPhoneBooks();
    return;
  }
  // A directory that named no book leaves no id: the request goes without
  // one and the phone program chooses.
  const std::string id = phone.PhoneBookIds.empty() ? std::string() : phone.PhoneBookIds.front();
  RequestUnlessOut(phone.PhoneBookRefreshState, phone.PhoneBookStaging, [&] { RequestPhoneBookRefresh(id); });
}

void ReloadSimBook() {
  PhoneState& phone = ReloadedPhone();
  if (!PhoneProgramReady()) {
    phone.SimBookRefreshState = kListRefreshWanted;
    return;
  }
  if (!phone.SimBookLoaded) {
    LoadContactsXml(phonelist::kSimContacts);
    RefillWhenShown(phonelist::kSimContacts);
  }
  // The SIM card's book has a fixed id of its own.
  RequestUnlessOut(phone.SimBookRefreshState, phone.SimBookStaging, [] { RequestPhoneBookRefresh("SIM"); });
}

}  // namespace

void ReloadPhoneLists(int16_t list) {
  if (list < 0) list = ShownPhoneList();
  if (list < 0) list = phonelist::kIntContacts;
  switch (list) {
    case phonelist::kIntContacts:
      ReloadInternalBook();
      return;
    case phonelist::kPhoneContacts:
      ReloadPhoneBook();
      return;
    case phonelist::kSimContacts:
      ReloadSimBook();
      return;
    case phonelist::kAllCalls:
    case phonelist::kIncomingCalls:
    case phonelist::kDialedCalls:
    case phonelist::kMissedCalls:
      ReloadCalls();
      return;
    default:
      // The message lists are reloaded when the phone reports a message.
      return;
  }
}

void ReloadCalls() {
  PhoneState& phone = ReloadedPhone();
  if (!PhoneProgramReady()) {
    phone.CallsRefreshState = kListRefreshWanted;
    return;
  }
  if (!phone.CallsLoaded) {
    LoadCallsXml();
    const int16_t shown = ShownPhoneList();
    if (shown >= phonelist::kAllCalls && shown <= phonelist::kMissedCalls) FillShownList(shown);
  }
  RequestUnlessOut(phone.CallsRefreshState, phone.CallStaging, RequestCallListsRefresh);
}

void ReloadSms() {
  PhoneState& phone = ReloadedPhone();
  if (!PhoneProgramReady()) {
    phone.SmsRefreshState = kListRefreshWanted;
    return;
  }
  if (!phone.SmsLoaded) {
    LoadSmsXml();
    const int16_t shown = ShownPhoneList();
    if (ScreenShowsPhoneBook() && shown >= phonelist::kSmsIn) FillShownList(shown);
  }
  RequestUnlessOut(phone.SmsRefreshState, phone.SmsStaging, RequestSmsRefresh);
}

}  // namespace dw
