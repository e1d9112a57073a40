#include "phone/PhoneList.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "phone/CallsLog.h"
#include "phone/PhoneListFiles.h"
#include "phone/PhoneListReload.h"
#include "phone/PhoneListState.h"
#include "phone/PhoneListWords.h"
#include "phone/ShortTextKey.h"
#include "phone/state/ContactPicture.h"
#include "platform/forms/TextBox.h"
#include "screen/ScreenTextBox.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Paths.h"
#include "shell/Step.h"
#include "shell/Text.h"
#include "skin/ScreenList.h"
#include "touchlist/TouchList.h"

namespace dw {
namespace {

PhoneState& ListPhone() { return app().phone; }

// ---- Row texts and names ----

// The name the phone link gives a call without a usable number.
constexpr std::string_view kUnknownCallerName = "|-un-|";

// The dates of one fill's rows in the "dateformat" pattern; a call log
// holds many calls of a day, so each date is formatted once. The first
// dates of a fill are kept in a small table of its own, searched from the
// date's hash with no call; a fill with more dates keeps the rest in a
// map. A text given stays where it is for the whole fill.
class FillDateTexts {
 public:
  const std::string& operator()(const std::string& stored) {
    const ShortTextKey key = ShortTextKey::Of(stored);
    if (key.Fits()) {
      size_t i = key.Hash() % kSlots;
      for (; first_[i].used; i = (i + 1) % kSlots)
        if (first_[i].key == key) return first_[i].text;
      // A date not in the table goes there while it is at most half full;
      // after that the table no longer changes, so a date is always
      // found where it was put.
      if (used_ < kSlots / 2) {
        Slot& slot = first_[i];
        slot.used = true;
        slot.key = key;
        slot.text = Formatted(stored);
        ++used_;
        return slot.text;
      }
    }
    auto [at, added] = more_.try_emplace(stored);
    if (added) at->second = Formatted(stored);
    return at->second;
  }

 private:
  static std::string Formatted(const std::string& stored) {
    const auto& format = phoneLists().ListDateText;
    return format ? format(stored) : stored;
  }

  static constexpr size_t kSlots = 64;
  struct Slot {
    ShortTextKey key;
    std::string text;
    bool used = false;
  };
  std::array<Slot, kSlots> first_{};  // on the stack: a fill asks the heap for nothing
  size_t used_ = 0;
  std::unordered_map<std::string, std::string> more_;
};

// The contact names by number for one fill: the index is brought up to
// date at the first name that needs it, and not again within the fill,
// which changes no book.
class FillNameLookup {
 public:
  const std::string& operator()(const std::string& number) {
    if (!index_) index_ = &NamesByNumberNow();
    return index_->Find(number);
  }

 private:
  const ContactNumberIndex* index_ = nullptr;
};

// The first two resolution steps, shared by calls and messages: a name
// that is the number is looked up; the unknown caller's caption then
// gives way to the number. True when the name changed.
bool ResolveStoredName(std::string& name, const std::string& number, FillNameLookup& lookup) {
  const std::string& unknown = app().phone.UnknownCallerText;
  if (name == number) {
    const std::string& found = lookup(number);
    // No contact: the caption gives way to the number the name was.
    if (found == unknown || found == name) return false;
    name = found;
    return true;
  }
  if (name != unknown) return false;
  name = number;
  return true;
}

// A row's text, written piece by piece into one buffer that the fill
// reuses, so a long list costs no memory per row beyond the list's own copy.
class RowText {
 public:
  // The row made of the pieces, on one line.
  template <size_t N>
  std::string_view Join(const std::array<std::string_view, N>& pieces) {
    size_t size = 0;
    for (const std::string_view piece : pieces) size += piece.size();
    if (size > buffer_.size()) buffer_.resize(std::max(size, 2 * buffer_.size()));
    char* out = buffer_.data();
    for (const std::string_view piece : pieces) out = PutPiece(out, piece);
    OneLine(size);
    return {buffer_.data(), size};
  }

 private:
  // The pieces are short: most are moved as two overlapping words or
  // bytes rather than by a call.
  static char* PutPiece(char* out, std::string_view piece) {
    const char* in = piece.data();
    const size_t n = piece.size();
    if (n > 16) {
      std::memcpy(out, in, n);
    } else if (n >= 8) {
      std::memcpy(out, in, 8);
      std::memcpy(out + n - 8, in + n - 8, 8);
    } else if (n >= 4) {
      std::memcpy(out, in, 4);
      std::memcpy(out + n - 4, in + n - 4, 4);
    } else if (n > 0) {
      out[0] = in[0];
      out[n / 2] = in[n / 2];
      out[n - 1] = in[n - 1];
    }
    return out + n;
  }

  // A row is one line: a line break inside a stored name would otherwise
  // split the row into a value and a display text. Rows without one are
  // the rule, so the whole row is looked at once before anything changes.
  void OneLine(size_t size) {
    char* row = buffer_.data();
    unsigned char breaks = 0;  // a byte, so the compiler tests many characters at a time
    for (size_t i = 0; i < size; ++i) breaks |= (row[i] == '\n') | (row[i] == '\r');
    if (breaks) std::replace_if(row, row + size, [](char c) { return c == '\n' || c == '\r'; }, ' ');
  }

  std::string buffer_;
};

constexpr std::string_view kRowOpen = " (";
constexpr std::string_view kRowTimeDate = " - ";
constexpr std::string_view kRowClose = ")";

// The record's name and, when it has a time, " (time - date)".
std::string_view CallRowText(const CallEntry& call, FillDateTexts& dates, RowText& row) {
  const PhoneState& phone = app().phone;
  const std::string& name = call.name == kUnknownCallerName ? phone.UnknownCallerText : call.name;
  if (call.time.empty()) return row.Join(std::array<std::string_view, 1>{name});
  return row.Join(std::array<std::string_view, 6>{name, kRowOpen, call.time, kRowTimeDate, dates(call.date), kRowClose});
}

// The record's name and, when it has a time or a date, the ones it has
// in parentheses: " (time - date)", " (time)" or " (date)".
std::string_view SmsRowText(const SmsEntry& sms, FillDateTexts& dates, RowText& row) {
  if (sms.date.empty() && sms.time.empty()) return row.Join(std::array<std::string_view, 1>{sms.name});
  const std::string_view date = sms.date.empty() ? std::string_view() : std::string_view(dates(sms.date));
  const std::string_view between = sms.date.empty() || sms.time.empty() ? std::string_view() : kRowTimeDate;
  return row.Join(std::array<std::string_view, 6>{sms.name, kRowOpen, sms.time, between, date, kRowClose});
}

std::string_view ContactRowText(const Contact& contact, RowText& row) {
  return row.Join(std::array<std::string_view, 1>{contact.Name});
}

// The name resolution on the record itself; true when the name changed.
// A call without a usable number ("" or "+") is named kUnknownCallerName,
// whatever the first two steps would make of its name.
bool ResolveCallName(CallEntry& call, FillNameLookup& lookup) {
  if (call.number == "+" || call.number.empty()) {
    if (call.name == kUnknownCallerName) return false;
    call.name = kUnknownCallerName;
    return true;
  }
  return ResolveStoredName(call.name, call.number, lookup);
}

bool ResolveSmsName(SmsEntry& sms, FillNameLookup& lookup) { return ResolveStoredName(sms.name, sms.number, lookup); }

bool IsPhoneList(int32_t list) { return list >= phonelist::kIntContacts && list <= phonelist::kSmsArchive; }
bool IsSmsList(int32_t list) { return list >= phonelist::kSmsIn && list <= phonelist::kSmsArchive; }

const ContactBook* ShownContactBook(int16_t list) {
  const PhoneState& p = ListPhone();
  switch (list) {
    case phonelist::kIntContacts: return &p.IntContactList;
    case phonelist::kPhoneContacts: return &p.PhoneContactList;
    case phonelist::kSimContacts: return &p.SimContactList;
    default: return nullptr;
  }
}

bool ListLoadedFlag(int16_t list) {
  const PhoneState& p = ListPhone();
  if (list == phonelist::kIntContacts) return p.IntListLoaded;
  if (list == phonelist::kPhoneContacts) return p.PhoneBookLoaded;
  if (list == phonelist::kSimContacts) return p.SimBookLoaded;
  if (list <= phonelist::kMissedCalls) return p.CallsLoaded;
  return p.SmsLoaded;
}

// The record i of a list, or null when the list has no such record: the
// step that would read it is skipped.
template <class Record>
const Record* PhoneRecordAt(const std::vector<Record>& records, int64_t i) {
  return i >= 0 && i < static_cast<int64_t>(records.size()) ? &records[static_cast<size_t>(i)] : nullptr;
}

// The phone list of the current screen when it shows one, else null.
TouchList* PhoneListOfScreen(const ScreenHandle& screen) {
  return screen && screen->ShowPB ? screen->PB : nullptr;
}

void SetPhoneListLabel(const std::string& tag, const std::string& text) {
  if (const auto& set = app().screen.Services.refresh.SetLabelByTag) set(tag, text);
}

// ---- Rows ----

void AddContactRows(TouchList& pb, int16_t list) {
  const ContactBook* contacts = ShownContactBook(list);
  if (!contacts) return;
  RowText row;
  for (const Contact& contact : *contacts) pb.AddItem(ContactRowText(contact, row));
}

bool CallPassesFilter(const CallEntry& call, int16_t list) {
  switch (list) {
    case phonelist::kAllCalls: return !call.kind.empty();
    case phonelist::kIncomingCalls: return call.kind == "in";
    case phonelist::kDialedCalls: return call.kind == "out";
    case phonelist::kMissedCalls: return call.kind == "missed";
    default: return false;
  }
}

// Newest first. ShownCalls keeps each row's caller as stored, before
// its name is resolved; the resolved name stays in the call log.
void AddCallRows(TouchList& pb, int16_t list) {
  PhoneState& p = ListPhone();
  PhoneListState& lists = phoneLists();
  // The records of the last fill are written over where there are any, so
  // their text buffers are reused; the list is cut to this fill's rows at
  // the end (one blank record when no call is shown).
  std::vector<ShownCall>& shown = lists.ShownCalls;
  size_t count = 0;
  bool renamed = false;
  FillNameLookup lookup;
  FillDateTexts dates;
  RowText row;
  for (size_t i = p.CallList.size(); i-- > 0;) {
    CallEntry& call = p.CallList[i];
    if (!CallPassesFilter(call, list)) continue;
    if (count < shown.size()) {
      shown[count].name = call.name;
      shown[count].number = call.number;
    } else {
      shown.push_back(ShownCall{call.name, call.number});
    }
    renamed |= ResolveCallName(call, lookup);
    pb.AddItem(CallRowText(call, dates, row));
    ++count;
  }
  if (count == 0) shown.assign(1, ShownCall{});
  else shown.resize(count);
  // The names reach the file with the next save, not at once.
  if (renamed) MarkPhoneListChanged(phonelist::kAllCalls);
}

// An SMS list without messages is held as one blank record.
bool HoldsMessages(const std::vector<SmsEntry>& messages) {
  if (messages.size() > 1) return true;
  if (messages.empty()) return false;
  const SmsEntry& only = messages.front();
  return !only.name.empty() || !only.number.empty() || !only.text.empty();
}

void AddSmsRows(TouchList& pb, int16_t list) {
  std::vector<SmsEntry>* messages = SmsListOf(ListPhone(), list);
  if (!messages || !HoldsMessages(*messages)) return;
  bool renamed = false;
  FillNameLookup lookup;
  FillDateTexts dates;
  RowText row;
  for (size_t i = messages->size(); i-- > 0;) {
    SmsEntry& sms = (*messages)[i];
    renamed |= ResolveSmsName(sms, lookup);
    pb.AddItem(SmsRowText(sms, dates, row));
  }
  if (renamed) MarkPhoneListChanged(list);
}

void ClearSelectedContact() {
  PhoneState& p = ListPhone();
  for (std::string PhoneState::*field :
       {&PhoneState::ContactName, &PhoneState::ContactPhoneHome, &PhoneState::ContactPhoneMobil,
        &PhoneState::ContactPhoneWork, &PhoneState::ContactFax, &PhoneState::ContactPhoneOther,
        &PhoneState::ContactEMail, &PhoneState::ContactStreet, &PhoneState::ContactCity,
        &PhoneState::ContactCountry, &PhoneState::ContactZIP})
    p.*field = "";
}

void ClearContactNumbers(PhoneState& p) {
  p.ContactPhoneHome = p.ContactPhoneMobil = p.ContactPhoneWork = p.ContactFax = p.ContactPhoneOther = "";
}

void ClearContactAddress(PhoneState& p) {
  p.ContactEMail = p.ContactStreet = p.ContactZIP = p.ContactCity = p.ContactCountry = "";
}

// Adds the rows of a list the phone link has loaded; false when it has not.
bool AddListRows(TouchList& pb, int16_t list) {
  PhoneState& p = ListPhone();
  p.PhoneListTitle = PhoneListTitleOf(list);
  if (!ListLoadedFlag(list)) return false;
  if (IsSmsList(list)) p.PhoneListNo = list;
  if (list <= phonelist::kSimContacts) AddContactRows(pb, list);
  else if (list <= phonelist::kMissedCalls) AddCallRows(pb, list);
  else AddSmsRows(pb, list);
  return true;
}

// The row the refilled list selects: the one last selected in it, or the
// first when the list is now shorter. Each change of the selection makes
// the list report a click for the new row on a later tick.
void SelectRememberedRow(TouchList& pb, int16_t list) {
  if (pb.Value() > pb.Max()) pb.SetValue(pb.Max());
  pb.CenterList();
  if (!IsPhoneList(list)) return;
  const int32_t remembered = phoneLists().ListRowMemory[static_cast<size_t>(list)];
  pb.SetValue(remembered <= pb.Max() ? remembered : 0);
}

// ---- Selection ----

void SelectContact(int16_t list, int32_t row) {
  PhoneState& p = ListPhone();
  const ContactBook* contacts = ShownContactBook(list);
  if (const Contact* c = contacts ? PhoneRecordAt(contacts->records(), row) : nullptr) {
    p.ContactName = c->Name;
    p.ContactPhoneHome = c->PhoneHome;
    p.ContactPhoneMobil = c->PhoneMobil;
    p.ContactPhoneWork = c->PhoneWork;
    p.ContactFax = c->Fax;
    p.ContactPhoneOther = c->PhoneOther;
    if (list == phonelist::kIntContacts) {
      p.ContactEMail = c->EMail;
      p.ContactStreet = c->Street;
      p.ContactZIP = c->ZIP;
      p.ContactCity = c->City;
      p.ContactCountry = c->Country;
    }
  }
  // The phone's and the SIM card's books hold names and numbers only.
  if (list != phonelist::kIntContacts) ClearContactAddress(p);
  p.SelectedEntryIndex = row;
  app().values.CoverArtPath = ContactPicturePath(p.ContactName);
}

void SelectCall(int16_t list, int32_t row) {
  PhoneState& p = ListPhone();
  ClearContactNumbers(p);
  if (const ShownCall* call = PhoneRecordAt(phoneLists().ShownCalls, row)) {
    p.ContactField = call->number;
    p.ContactName = call->name;
  }
  ClearContactAddress(p);
  if (p.ContactName == kUnknownCallerName) p.ContactName = p.UnknownCallerText;
  p.SelectedEntryIndex = row;
  if (list == phonelist::kAllCalls || list == phonelist::kMissedCalls) p.MissedCallFlag = false;
  app().values.CoverArtPath = ContactPicturePath(p.ContactName);
}

void TakeSmsEntry(const SmsEntry& sms) {
  PhoneState& p = ListPhone();
  p.EntryName = sms.name;
  p.EntryNumber = sms.number;
  p.EntryText = sms.text;
  p.EntryTime = sms.time;
  p.EntryDate = sms.date;
}

void SelectSms(const ScreenHandle& screen, int16_t list, int32_t row) {
  PhoneState& p = ListPhone();
  if (list == phonelist::kSmsIn) p.IncomingSmsFlag = false;
  p.SelectedEntryIndex = row;
  // Rows run newest first: row r shows the record Max - r.
  const std::vector<SmsEntry>* messages = SmsListOf(ListPhone(), list);
  const int64_t shown = screen->PB ? int64_t{screen->PB->Max()} - row : -1;
  if (screen->PB && shown >= INT32_MIN && shown <= INT32_MAX) p.SmsIndex = static_cast<int32_t>(shown);
  const SmsEntry* sms = PhoneRecordAt(*messages, p.SmsIndex);
  if (list == phonelist::kSmsIn) p.EntryKind = "in";
  else if (list != phonelist::kSmsArchive) p.EntryKind = "out";
  else if (sms) p.EntryKind = sms->kind;
  if (sms) TakeSmsEntry(*sms);
  p.PhoneListNo = list;
  app().values.CoverArtPath = ContactPicturePath(p.EntryName);
}

// The list a screen of the group shows after c, forward or back.
int16_t NeighbourPhoneList(int16_t c, bool next) {
  const int32_t n = c;
  if (n <= phonelist::kSimContacts) {
    if (next) return n == phonelist::kSimContacts ? phonelist::kIntContacts : static_cast<int16_t>(n + 1);
    return n <= phonelist::kIntContacts ? phonelist::kSimContacts : static_cast<int16_t>(n - 1);
  }
  if (n <= phonelist::kMissedCalls) {
    if (next) return n == phonelist::kMissedCalls ? phonelist::kAllCalls : static_cast<int16_t>(n + 1);
    return n == phonelist::kAllCalls ? phonelist::kMissedCalls : static_cast<int16_t>(n - 1);
  }
  if (next) return n >= phonelist::kSmsArchive ? phonelist::kSmsIn : static_cast<int16_t>(n + 1);
  return n == phonelist::kSmsIn ? phonelist::kSmsArchive : static_cast<int16_t>(n - 1);
}

void StepPhoneList(bool next) {
  const ScreenHandle screen = CurrentScreenHandle();
  if (!screen || !screen->ShowPB) return;
  const int16_t list = NeighbourPhoneList(screen->CurInList, next);
  screen->CurInList = list;
  FillPhoneList(list);
}

// ---- Words ----

// In list number order.
constexpr std::array<const char*, phonelist::kCount> kShowListWords = {
    "showinternallist", "showphonelist",     "showsimlist",     "showallcalls",
    "showreceivedcalls", "showdialedcalls", "showmissedcalls", "showreceivedsms",
    "showoutgoingsms",  "showsentsms",      "showarchivedsms"};

StageHandler PhoneListWord(void (*operation)()) {
  return [operation](std::string&, ScreenHandle, bool&) {
    Step("Exec", operation);
    return StageResult::Done;
  };
}

StageResult RerunAs(std::string& Cmd, const char* command) {
  Cmd = command;
  return StageResult::Rerun;
}

StageResult ContactsWord(std::string& Cmd, ScreenHandle, bool&) {
  // On the contact list the word opens the selected contact.
  return RerunAs(Cmd, app().screen.CurScreen == "contacts.skin" ? "load;contactdetails.skin" : "load;contacts.skin");
}

StageResult CallsWord(std::string& Cmd, ScreenHandle, bool&) { return RerunAs(Cmd, "load;calls.skin"); }

// Opens the message selected in a message list; on a contact or call list
// the word does nothing.
StageResult DetailsWord(std::string& Cmd, ScreenHandle, bool&) {
  const ScreenHandle screen = CurrentScreenHandle();
  if (!screen || !screen->ShowPB || screen->CurInList <= phonelist::kMissedCalls) return StageResult::Done;
  std::string& kind = app().phone.EntryKind;
  kind = std::string(text::TrimSpaces(kind));
  return RerunAs(Cmd, kind == "in" ? "load;smsindetails.skin" : "load;smsoutdetails.skin");
}

bool SkinFolderHoldsSmsScreen() {
  const auto found = paths::Resolve(paths::Join(app().shell.skinpath, "sms.skin"));
  return found && paths::FileExists(*found);
}

// The message screen when the skin has one; else the phone screen shows
// the message list last shown, or the inbox.
StageResult SmsWord(std::string& Cmd, ScreenHandle, bool&) {
  if (SkinFolderHoldsSmsScreen()) return RerunAs(Cmd, "load;sms.skin");
  const ScreenHandle screen = CurrentScreenHandle();
  if (app().screen.CurScreen == "rozed.skin" && screen && screen->ShowPB) {
    const int16_t last = app().phone.PhoneListNo;
    Step("Exec", [&] { FillPhoneList(last > phonelist::kNone ? last : phonelist::kSmsIn); });
  }
  return StageResult::Done;
}

}  // namespace

void FillPhoneList(int16_t list) {
  const ScreenHandle screen = CurrentScreenHandle();
  TouchList* pb = PhoneListOfScreen(screen);
  if (!pb) return;
  if (list < 0) list = screen->CurInList;
  PhoneState& p = ListPhone();
  phoneLists().SelectedListNo = list;
  pb->Clear();
  pb->CenterList();
  screen->CurInList = list;
  if (list < phonelist::kSmsIn) {
    ClearSelectedContact();
    p.SelectedEntryIndex = -1;
  }
  // A list not loaded stays empty: its title changes, nothing else.
  if (IsPhoneList(list) && !AddListRows(*pb, list)) return;
  SetPhoneListLabel("inlist_rozed", p.PhoneListTitle);
  pb->ShowIcons = false;
  SelectRememberedRow(*pb, list);
  int32_t row = pb->Value();
  SelectPhoneListEntry(row);
}

void NextPhoneList() { StepPhoneList(true); }
void PreviousPhoneList() { StepPhoneList(false); }

void SelectPhoneListEntry(int32_t& index) {
  const ScreenHandle screen = CurrentScreenHandle();
  if (!screen) return;
  const int32_t row = index;
  const int16_t n = screen->CurInList;
  PhoneListState& lists = phoneLists();
  lists.SelectedListNo = n;
  if (!IsPhoneList(n)) return;
  lists.ListRowMemory[static_cast<size_t>(n)] = row;
  if (n <= phonelist::kSimContacts) SelectContact(n, row);
  else if (n <= phonelist::kMissedCalls) SelectCall(n, row);
  else SelectSms(screen, n, row);
}

void StepSmsEntry(bool up) {
  PhoneState& p = ListPhone();
  const int16_t l = p.PhoneListNo;
  const std::vector<SmsEntry>* messages = SmsListOf(ListPhone(), l);
  const int32_t u = messages && !messages->empty() ? static_cast<int32_t>(messages->size() - 1) : 0;
  if (up && p.SmsIndex < u) ++p.SmsIndex;
  else if (!up && p.SmsIndex > 0) --p.SmsIndex;
  else return;
  // The first step that fails ends the step: without a message list shown
  // only the index moves.
  if (!IsSmsList(l)) return;
  phoneLists().ListRowMemory[static_cast<size_t>(l)] = u - p.SmsIndex;
  const SmsEntry* sms = PhoneRecordAt(*messages, p.SmsIndex);
  if (!sms) return;
  TakeSmsEntry(*sms);
  app().values.CoverArtPath = ContactPicturePath(sms->name);
  const ScreenHandle screen = CurrentScreenHandle();
  if (platform::TextBox* text = screen ? TextBoxAt(*screen, 0) : nullptr) text->SetText(p.EntryText);
}

void InstallPhoneList() {
  app().player.ScreenChange.FillPhoneList = [](int16_t list) { FillPhoneList(list); };
  app().player.Transport.StepSmsEntry = [](bool up) { StepSmsEntry(up); };
}

void RegisterPhoneListWords(WordTable& words) {
  for (size_t list = 0; list < kShowListWords.size(); ++list)
    words.Add(kShowListWords[list], [list](std::string&, ScreenHandle, bool&) {
      Step("Exec", [list] { FillPhoneList(static_cast<int16_t>(list)); });
      return StageResult::Done;
    });
  words.Add("contactsnext", PhoneListWord(NextPhoneList));
  words.Add("contactsprev", PhoneListWord(PreviousPhoneList));
  words.Add("contacts", ContactsWord);
  words.Add("calls", CallsWord);
  words.Add("details", DetailsWord);
  words.Add("sms", SmsWord);
}

PhoneListState& phoneLists() { return app().phone.Lists; }

}  // namespace dw
