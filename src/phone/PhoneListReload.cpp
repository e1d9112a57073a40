#include "phone/PhoneListReload.h"

#include <chrono>
#include <string>
#include <vector>

#include "phone/PhoneListFiles.h"
#include "phone/PhoneSend.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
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

// A phone program answers a list request within a second or two; one that
// has not answered in this time never will (it hung, or the request or its
// answer was lost on the way), and the list may be asked again.
constexpr std::chrono::seconds kRequestAnswerLimit{5};
// A reload's loading title stays at least this long, so that a driver sees
// the touch taken even when the answer comes at once.
constexpr std::chrono::milliseconds kLoadingShownFor{1000};
constexpr const char* kLoadingTitleEnd = " (loading)";

platform::SteadyTime ReloadNow() { return app().runtime ? app().runtime->Loop().Now() : platform::SteadyTime{}; }

// One list's request to the phone program: its refresh state and when it was sent.
struct ListRequest {
  int32_t* state = nullptr;
  platform::SteadyTime* askedAt = nullptr;
  const char* name = "";
};

// The request that fills a list; none for the internal book and the
// message lists, which the reload word never asks for.
ListRequest RequestOf(int16_t list) {
  PhoneState& phone = ReloadedPhone();
  if (list == phonelist::kPhoneContacts) return {&phone.PhoneBookRefreshState, &phone.PhoneBookAskedAt, "phone book"};
  if (list == phonelist::kSimContacts) return {&phone.SimBookRefreshState, &phone.SimBookAskedAt, "SIM book"};
  if (list >= phonelist::kAllCalls && list <= phonelist::kMissedCalls)
    return {&phone.CallsRefreshState, &phone.CallsAskedAt, "call lists"};
  return {};
}

bool AnswerOverdue(const ListRequest& r) {
  return r.state && *r.state == kListRefreshRequested && ReloadNow() - *r.askedAt >= kRequestAnswerLimit;
}

bool RequestOut(const ListRequest& r) {
  return r.state && *r.state == kListRefreshRequested && !AnswerOverdue(r);
}

// Asks the phone program for a list unless a request for it is out and not
// yet overdue; `request` sends it (and empties the list's staging buffer
// for the answer where an answer replaces the whole list).
template <class Request>
void RequestUnlessOut(const ListRequest& r, const Request& request) {
  if (RequestOut(r)) return;
  if (AnswerOverdue(r))
    WriteDebugLog(std::string("Phone link: no answer to the request for the ") + r.name + " in " +
                  std::to_string(kRequestAnswerLimit.count()) + " s; asked again");
  request();
  *r.state = kListRefreshRequested;
  *r.askedAt = ReloadNow();
}

// Whether the two lists are filled by the same request (the four call lists are).
bool SameRequest(int16_t a, int16_t b) {
  const int32_t* state = RequestOf(a).state;
  return state && state == RequestOf(b).state;
}

// The title label of the list shown takes its title as it stands now, with
// or without the loading mark.
void ShowTitle(int16_t list) {
  if (list < 0 || ShownPhoneList() != list) return;
  PhoneState& phone = ReloadedPhone();
  phone.PhoneListTitle = PhoneListTitleOf(list);
  if (const auto& set = app().screen.Services.refresh.SetLabelByTag) set("inlist_rozed", phone.PhoneListTitle);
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
  RequestUnlessOut(RequestOf(phonelist::kPhoneContacts), [&] {
    EmptyPhoneList(phone.PhoneBookStaging);
    RequestPhoneBookRefresh(id);
  });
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
  RequestUnlessOut(RequestOf(phonelist::kSimContacts), [&] {
    EmptyPhoneList(phone.SimBookStaging);
    RequestPhoneBookRefresh("SIM");
  });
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
  // Each of the three call books that come replaces the calls of its kind
  // in the staging buffer, so it is kept: the lists never show only the
  // kind that came first.
  RequestUnlessOut(RequestOf(phonelist::kAllCalls), RequestCallListsRefresh);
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
  // The message lists show no loading title (Reload never asks for them), so
  // their request is not one of RequestOf's.
  RequestUnlessOut(ListRequest{&phone.SmsRefreshState, &phone.SmsAskedAt, "messages"}, [&] {
    EmptyPhoneList(phone.SmsStaging);
    RequestSmsRefresh();
  });
}

void ReloadShownList() {
  const int16_t list = ShownPhoneList();
  ReloadPhoneLists(-1);
  const ListRequest r = RequestOf(list);
  if (!RequestOut(r)) return;
  PhoneState& phone = ReloadedPhone();
  phone.ReloadShownLoading = true;
  phone.ReloadedList = list;
  phone.LoadingShownUntil = ReloadNow() + kLoadingShownFor;
  ShowTitle(list);
}

std::string PhoneListTitleOf(int16_t list) {
  const PhoneState& phone = ReloadedPhone();
  if (list < 0 || list >= phonelist::kCount) return {};
  const std::string& title = phone.PhoneListTitles[static_cast<size_t>(list)];
  return phone.ReloadShownLoading && SameRequest(list, phone.ReloadedList) ? title + kLoadingTitleEnd : title;
}

void EndShownLoading() {
  PhoneState& phone = ReloadedPhone();
  if (!phone.ReloadShownLoading || ReloadNow() < phone.LoadingShownUntil) return;
  const ListRequest r = RequestOf(phone.ReloadedList);
  if (RequestOut(r)) return;
  if (AnswerOverdue(r))
    WriteDebugLog(std::string("Phone link: the ") + r.name + " did not come in " +
                  std::to_string(kRequestAnswerLimit.count()) + " s; Reload asks again");
  phone.ReloadShownLoading = false;
  ShowTitle(ShownPhoneList());
}

}  // namespace dw
