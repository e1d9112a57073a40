// The entries of a book or a call list the phone program sends: merged by
// contact name into the book's staging buffer, or added to the calls, which
// then replace the shown list.
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "phone/PhoneListFiles.h"
#include "phone/PhoneListReload.h"
#include "phone/PhoneMessageElements.h"
#include "phone/PhoneMessageValues.h"
#include "phone/PhoneMessages.h"
#include "phone/state/PhoneSorts.h"
#include "shell/App.h"
#include "shell/Step.h"
#include "shell/Text.h"

namespace dw {
namespace {

constexpr int32_t kBookReceived = 3;
constexpr int32_t kBookWanted = 1;
// The date and time of a call come as one text, three blanks between them.
constexpr std::string_view kCallStampSeparator = "   ";

enum class EntryBook { None, Phone, Sim, Calls };

struct BookEntry {
  std::string name;
  std::string number;
  std::string type;
};

PhoneState& BookPhone() { return app().phone; }

EntryBook BookById(const std::string& id) {
  const PhoneState& phone = BookPhone();
  const std::string lower = text::ToLower(id);
  if ((!phone.PhoneBookIds.empty() && lower == text::ToLower(phone.PhoneBookIds.front())) || lower == "tel" ||
      lower == "main")
    return EntryBook::Phone;
  if (lower == "sim") return EntryBook::Sim;
  if (lower == "rc" || lower == "dc" || lower == "mc") return EntryBook::Calls;
  return EntryBook::None;
}

// Each entry's fields from its own children only: a missing child is empty,
// never the entry before's value (that gave a contact someone else's number).
// One walk over the entry's children: the first child of each name counts.
// The fields are written into read, whose buffers the next entry reuses.
void ReadBookEntry(const pugi::xml_node& entry, BookEntry& read) {
  read.name.clear();
  read.number.clear();
  read.type.clear();
  bool name = false, number = false, type = false;
  for (pugi::xml_node child = entry.first_child(); child; child = child.next_sibling()) {
    const char* tag = child.name();
    if (!name && std::strcmp(tag, "Name") == 0) {
      XmlElementTextTo(child, read.name);
      name = true;
    } else if (!number && std::strcmp(tag, "Number") == 0) {
      XmlElementTextTo(child, read.number);
      number = true;
    } else if (!type && std::strcmp(tag, "Type") == 0) {
      XmlElementTextTo(child, read.type);
      type = true;
    }
  }
}

std::string Contact::*NumberFieldByType(const std::string& type) {
  if (type == "/W") return &Contact::PhoneWork;
  if (type == "/M") return &Contact::PhoneMobil;
  if (type == "/F") return &Contact::Fax;
  if (type == "/O") return &Contact::PhoneOther;
  return &Contact::PhoneHome;
}

// Names compared as FindContactIndexByName compares them (ASCII letters
// without regard to case), looked up without a folded copy of each name.
struct FoldedNameHash {
  using is_transparent = void;
  size_t operator()(std::string_view name) const {
    uint64_t h = 14695981039346656037ull;
    for (const char c : name) h = (h ^ static_cast<unsigned char>(text::ToLowerAscii(c))) * 1099511628211ull;
    return static_cast<size_t>(h);
  }
};
struct FoldedNameEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return text::IEquals(a, b); }
};

// Merges contacts by name into a staging buffer. Names are found through an
// index that answers as FindContactIndexByName does (the first record of
// that name), so a book of 20,000 contacts is not searched once per entry.
class ContactMerge {
 public:
  explicit ContactMerge(std::vector<Contact>& staging) : staging_(staging) {
    // A book spread over several messages: this one's contacts follow the
    // records staged already; the emptied buffer's one record counts as none.
    const bool emptied = staging.size() == 1 && staging.front().Name.empty();
    next_ = emptied ? 0 : staging.size();
    for (size_t i = 0; i < next_; ++i)
      if (!staging[i].Name.empty()) index_.try_emplace(staging[i].Name, i);
  }

  void Add(const BookEntry& entry) {
    auto found = index_.find(std::string_view(entry.name));
    if (found == index_.end()) {
      found = index_.try_emplace(entry.name, next_).first;
      staging_.resize(next_ + 1);
      ++next_;
    }
    Contact& contact = staging_[found->second];
    // The form of the name met last wins.
    contact.Name = entry.name;
    contact.*NumberFieldByType(entry.type) = entry.number;
  }

 private:
  std::vector<Contact>& staging_;
  std::unordered_map<std::string, size_t, FoldedNameHash, FoldedNameEqual> index_;
  size_t next_ = 0;
};

const char* CallKindById(const std::string& id) {
  if (id == "RC") return "in";
  if (id == "DC") return "out";
  if (id == "MC") return "missed";
  return "";
}

void AddCallEntry(const std::string& id, const BookEntry& entry) {
  std::vector<CallEntry>& calls = BookPhone().CallStaging;
  if (entry.type == "/DT") {
    // The date and time of the call before it, by the same name.
    if (calls.empty() || calls.back().name != entry.name) return;
    const size_t cut = entry.number.find(kCallStampSeparator);
    calls.back().date = std::string(text::TrimSpaces(std::string_view(entry.number).substr(0, cut)));
    if (cut != std::string::npos) {
      const std::string_view rest = std::string_view(entry.number).substr(cut + kCallStampSeparator.size());
      calls.back().time = std::string(text::TrimSpaces(rest.substr(0, rest.find(kCallStampSeparator))));
    }
    return;
  }
  const bool emptied = calls.size() == 1 && calls.front().name.empty() && calls.front().number.empty();
  CallEntry& call = emptied ? calls.front() : calls.emplace_back();
  call = CallEntry{};
  call.name = entry.name;
  call.number = entry.number;
  call.kind = CallKindById(id);
}

// A book whole in its staging buffer: sorted there and shown. The staging
// keeps its records (a book sent over two messages appends the second part
// to them), so the shown list is a copy.
struct StagedBook {
  std::vector<Contact> PhoneState::*staging;
  ContactBook PhoneState::*shown;
  bool PhoneState::*loaded;
  int32_t PhoneState::*refreshState;
  int16_t list;
};

constexpr StagedBook kPhoneBookStaged{&PhoneState::PhoneBookStaging, &PhoneState::PhoneContactList,
                                      &PhoneState::PhoneBookLoaded, &PhoneState::PhoneBookRefreshState,
                                      phonelist::kPhoneContacts};
constexpr StagedBook kSimBookStaged{&PhoneState::SimBookStaging, &PhoneState::SimContactList,
                                    &PhoneState::SimBookLoaded, &PhoneState::SimBookRefreshState,
                                    phonelist::kSimContacts};

void BookStaged(const StagedBook& book) {
  PhoneState& phone = BookPhone();
  std::vector<Contact>& staging = phone.*book.staging;
  SortContacts(staging);
  phone.*book.shown = staging;
  phone.*book.loaded = true;
  phone.*book.refreshState = kBookReceived;
  MarkPhoneListChanged(book.list);
  RefillShownPhoneList(book.list, false);
  // The internal book starts as a copy of the phone's when it has no file.
  if (book.list == phonelist::kPhoneContacts && phone.IntListRefreshState == kBookWanted)
    Step("ReloadPhoneLists", [] { ReloadPhoneLists(phonelist::kIntContacts); });
}

void CallsStaged() {
  PhoneState& phone = BookPhone();
  SortCalls();
  phone.CallList = phone.CallStaging;
  phone.CallsLoaded = true;
  phone.CallsRefreshState = kBookReceived;
  MarkPhoneListChanged(phonelist::kAllCalls);
  for (int16_t list = phonelist::kAllCalls; list <= phonelist::kMissedCalls; ++list) RefillShownPhoneList(list, false);
}

}  // namespace

bool HandlePhoneBookEntries(const PhoneMessageDocument& m) {
  if (!m.Has(PhoneElement::PhoneBookEntry)) return false;
  PhoneState& phone = BookPhone();
  const bool alive = phone.PhoneLinkUp;
  // Entries of no book change nothing.
  if (!m.Has(PhoneElement::PhoneBook)) return alive;
  const std::string id = GetXmlAttr("id", m.First(PhoneElement::PhoneBook));
  const EntryBook book = BookById(id);
  if (book == EntryBook::None) return alive;
  std::optional<ContactMerge> merge;
  if (book != EntryBook::Calls) merge.emplace(book == EntryBook::Sim ? phone.SimBookStaging : phone.PhoneBookStaging);
  BookEntry entry;
  for (const pugi::xml_node& element : m.All(PhoneElement::PhoneBookEntry)) {
    ReadBookEntry(element, entry);
    if (entry.name.empty()) continue;
    if (book == EntryBook::Calls) {
      AddCallEntry(id, entry);
    } else {
      merge->Add(entry);
    }
  }
  if (book == EntryBook::Phone) BookStaged(kPhoneBookStaged);
  if (book == EntryBook::Sim) BookStaged(kSimBookStaged);
  if (book == EntryBook::Calls) CallsStaged();
  return alive;
}

}  // namespace dw
