// The entries of a book or a call list the phone program sends: merged by
// contact name into the book's staging buffer, or added to the calls, which
// then replace the shown list.
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>
#include <utility>

#include "phone/TextWords.h"
#include "phone/PhoneListFiles.h"
#include "phone/PhoneListReload.h"
#include "phone/PhoneMessageDocument.h"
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

// An entry's fields, pointing into the message (its document or its text)
// or into the reader's buffers: valid until the next entry is read.
// nameInDocument: the name points into the message (valid as long as it).
struct BookEntry {
  std::string_view name;
  std::string_view number;
  std::string_view type;
  bool nameInDocument = false;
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
// The first child of each name counts. Most entries were read by the
// document's survey; a field of more than one text node is joined here, in
// buffers the next entry reuses.
class BookEntryReader {
 public:
  BookEntry Read(const PhoneBookEntryFields& fields) {
    if (!fields.read) return Walk(fields.entry);
    return BookEntry{Text(fields.name, name_), Text(fields.number, number_), Text(fields.type, type_),
                     !fields.name.joined};
  }

 private:
  static std::string_view Text(const PhoneEntryField& field, std::string& joined) {
    if (!field.present) return {};
    if (!field.joined) return field.text;
    XmlElementTextTo(field.element(), joined);
    return joined;
  }

  // An entry the survey left: one walk over its children.
  BookEntry Walk(const pugi::xml_node& entry) {
    name_.clear();
    number_.clear();
    type_.clear();
    bool name = false, number = false, type = false;
    for (pugi::xml_node child = entry.first_child(); child; child = child.next_sibling()) {
      const char* tag = child.name();
      if (!name && std::strcmp(tag, "Name") == 0) {
        XmlElementTextTo(child, name_);
        name = true;
      } else if (!number && std::strcmp(tag, "Number") == 0) {
        XmlElementTextTo(child, number_);
        number = true;
      } else if (!type && std::strcmp(tag, "Type") == 0) {
        XmlElementTextTo(child, type_);
        type = true;
      }
    }
    return BookEntry{name_, number_, type_};
  }

  std::string name_;
  std::string number_;
  std::string type_;
};

// "/W", "/M", "/F" and "/O" exactly (upper case); anything else is a home
// number. Told by its two characters, as this runs once per entry.
std::string Contact::*NumberFieldByType(std::string_view type) {
  if (type.size() == 2 && type[0] == '/') {
    switch (type[1]) {
      case 'W': return &Contact::PhoneWork;
      case 'M': return &Contact::PhoneMobil;
      case 'F': return &Contact::Fax;
      case 'O': return &Contact::PhoneOther;
      default: break;
    }
  }
  return &Contact::PhoneHome;
}

// The places of a staging buffer's contacts by name, compared as
// FindContactIndexByName compares them (ASCII letters without regard to
// case): open addressing over places. Each slot keeps a view of its name's
// characters (in the message's document, or in the staged record), so a
// name costs no copy and no allocation of its own, and a look-up reads no
// record.
class StagedNameIndex {
 public:
  // The slots' room is kept on the thread from index to index (one per
  // message of a book), unless a book far above the usual size made it.
  StagedNameIndex() : slots_(std::move(KeptSlots())) { slots_.clear(); }
  ~StagedNameIndex() {
    if (slots_.capacity() <= kSlotsKeptUpTo) KeptSlots() = std::move(slots_);
  }
  StagedNameIndex(const StagedNameIndex&) = delete;
  StagedNameIndex& operator=(const StagedNameIndex&) = delete;

  // What FindOrAdd found: the record's place, and whether the name kept for
  // it has the very bytes looked for (not only the same letters).
  struct Found {
    size_t place;
    bool sameBytes;
  };

  // Room for names without growing on the way.
  void Reserve(size_t names) {
    const size_t wanted = std::bit_ceil(std::max<size_t>(64, 2 * (names + 1)));
    if (wanted > slots_.size()) Rehash(wanted);
  }

  // The place recorded first for that name; when there is none, place is
  // recorded for it with name as its view, which must stay valid and equal
  // to the record's name as long as the index (see KeepLastIn).
  // hash: Hash(name).
  Found FindOrAdd(std::string_view name, uint32_t hash, size_t place) {
    if ((count_ + 1) * 2 > slots_.size()) Rehash(slots_.empty() ? 64 : slots_.size() * 2);
    const size_t mask = slots_.size() - 1;
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
      Slot& slot = slots_[at];
      if (slot.place == 0) {
        slot = Slot{name.data(), static_cast<uint32_t>(name.size()), hash, static_cast<uint32_t>(place + 1)};
        ++count_;
        last_ = at;
        return Found{place, true};
      }
      if (slot.hash != hash || slot.size != name.size()) continue;
      // Mostly the same name in the same form.
      if (SameWords(slot.chars, name.data(), name.size(), SameWord{}))
        return Found{slot.place - 1, true};
      if (SameWords(slot.chars, name.data(), name.size(), FoldedAsciiWord)) {
        last_ = at;
        return Found{slot.place - 1, false};
      }
    }
  }

  Found FindOrAdd(std::string_view name, size_t place) { return FindOrAdd(name, Hash(name), place); }

  // A look-up lands anywhere in the slots and then in the characters of
  // the name its slot keeps: loading both some names ahead lets the misses
  // of several look-ups overlap. These only start loads; what they find
  // may change before the look-up. (Inlined always: to the compiler a
  // call that only starts loads has no effect, and it drops the call.)
  // The slot a look-up of that hash reads first.
  [[gnu::always_inline]] void LoadSlot(uint32_t hash) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
  }
  // The characters of the name in that first slot, when it is a name of
  // that hash; its record's place then (most likely the place the look-up
  // will find), else npos.
  [[gnu::always_inline]] size_t LoadName(uint32_t hash) const {
    if (slots_.empty()) return std::string_view::npos;
    const Slot& slot = slots_[hash & (slots_.size() - 1)];
    if (slot.place == 0 || slot.hash != hash) return std::string_view::npos;
    __builtin_prefetch(slot.chars);
    return slot.place - 1;
  }

  // Over the folded words of the name: whole words, then the last eight
  // bytes (overlapping the word before) or, for a name shorter than a word,
  // its bytes padded with zero bytes; names alike but for case hash alike.
  static uint32_t Hash(std::string_view name) {
    const size_t size = name.size();
    uint64_t h = 0x9E3779B97F4A7C15ull ^ size;
    auto mix = [&h](uint64_t w) {
      h = (h ^ FoldedAsciiWord(w)) * 0xFF51AFD7ED558CCDull;
      h ^= h >> 29;
    };
    if (size < 8) {
      uint64_t w = 0;
      std::memcpy(&w, name.data(), size);
      mix(w);
    } else {
      for (size_t i = 0; i + 8 < size; i += 8) mix(LoadWord(name.data() + i));
      mix(LoadWord(name.data() + size - 8));
    }
    h *= 0xC4CEB9FE1A85EC53ull;
    return static_cast<uint32_t>(h ^ (h >> 32));
  }

  // The name added last, or found last in another form and then rewritten
  // in the record, is now read from stored: the record's own name, so the
  // index's view always has the bytes the record has.
  void KeepLastIn(std::string_view stored) { slots_[last_].chars = stored.data(); }

 private:
  struct Slot {
    const char* chars = nullptr;
    uint32_t size = 0;
    uint32_t hash = 0;
    uint32_t place = 0;  // the record's place + 1; 0 for a free slot
  };

  static constexpr size_t kSlotsKeptUpTo = size_t{1} << 14;

  static std::vector<Slot>& KeptSlots() {
    static thread_local std::vector<Slot> kept;
    return kept;
  }

  void Rehash(size_t size) {
    if (count_ == 0) {
      slots_.assign(size, Slot{});  // in the room kept, when it fits
      return;
    }
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(size, Slot{});
    const size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
      if (slot.place == 0) continue;
      size_t at = slot.hash & mask;
      while (slots_[at].place != 0) at = (at + 1) & mask;
      slots_[at] = slot;
    }
  }

  std::vector<Slot> slots_;
  size_t count_ = 0;
  size_t last_ = 0;
};

// Merges contacts by name into a staging buffer. Names are found through an
// index that answers as FindContactIndexByName does (the first record of
// that name), so a book of 20,000 contacts is not searched once per entry.
class ContactMerge {
 public:
  ContactMerge(std::vector<Contact>& staging, size_t entries) : staging_(staging) {
    // A book spread over several messages: this one's contacts follow the
    // records staged already; the emptied buffer's one record counts as none.
    const bool emptied = staging.size() == 1 && staging.front().Name.empty();
    next_ = emptied ? 0 : staging.size();
    // Reserved before the index takes views of the staged names: the
    // records never move while it is in use (a name rewritten in another
    // case keeps its length, so its characters stay where they are).
    staging.reserve(std::max<size_t>(next_ + entries, 1));
    index_.Reserve(next_ + entries);
    for (size_t i = 0; i < next_; ++i)
      if (!staging[i].Name.empty()) index_.FindOrAdd(staging[i].Name, i);
  }

  // Every entry of the message, in order. A book's entries come in any
  // order, so each look-up lands at random in the index, the message's
  // text and the staging buffer: what an entry will read is loaded some
  // entries ahead (its slot first, then the name and the record found
  // there), so that those misses overlap rather than follow one another.
  void AddAll(const std::vector<PhoneBookEntryFields>& entries, BookEntryReader& reader) {
    const size_t n = entries.size();
    for (size_t k = 0; k < std::min(n, kSlotsAhead); ++k) LoadSlotOf(entries[k], k);
    for (size_t i = 0; i < n; ++i) {
      if (i + kSlotsAhead < n) LoadSlotOf(entries[i + kSlotsAhead], i + kSlotsAhead);
      if (i + kRecordsAhead < n) LoadRecordOf(entries[i + kRecordsAhead], i + kRecordsAhead);
      const BookEntry entry = reader.Read(entries[i]);
      if (entry.name.empty()) continue;
      const Ahead& ahead = ahead_[i % kAheadRing];
      Add(entry, ahead.hashed ? ahead.hash : StagedNameIndex::Hash(entry.name));
    }
  }

 private:
  static constexpr size_t kSlotsAhead = 16;
  static constexpr size_t kRecordsAhead = 8;
  static constexpr size_t kAheadRing = 32;  // more than kSlotsAhead: an entry's hash lasts until it is added

  // The name of an entry that the survey read as one piece, as the reader
  // will hand it on; empty for any other.
  static std::string_view PlainName(const PhoneBookEntryFields& fields) {
    return fields.read && !fields.name.joined ? fields.name.text : std::string_view{};
  }

  // (Both inlined always, as calls that only start loads would be dropped.)
  [[gnu::always_inline]] void LoadSlotOf(const PhoneBookEntryFields& fields, size_t k) {
    Ahead& ahead = ahead_[k % kAheadRing];
    const std::string_view name = PlainName(fields);
    ahead.hashed = !name.empty();
    if (!ahead.hashed) return;
    ahead.hash = StagedNameIndex::Hash(name);
    index_.LoadSlot(ahead.hash);
  }

  [[gnu::always_inline]] void LoadRecordOf(const PhoneBookEntryFields& fields, size_t k) {
    const Ahead& ahead = ahead_[k % kAheadRing];
    if (!ahead.hashed) return;
    const size_t place = index_.LoadName(ahead.hash);
    if (place >= staging_.size()) return;
    // The number's field of the record, which the entry writes.
    const std::string_view type = fields.type.joined ? std::string_view{} : fields.type.text;
    __builtin_prefetch(&(staging_[place].*NumberFieldByType(type)));
  }

  void Add(const BookEntry& entry, uint32_t hash) {
    const StagedNameIndex::Found found = index_.FindOrAdd(entry.name, hash, next_);
    const bool added = found.place == next_;
    if (added) {
      if (next_ == staging_.size()) staging_.emplace_back();
      ++next_;
    }
    Contact& contact = staging_[found.place];
    // The form of the name met last wins (mostly the same form again, which
    // the index has already told).
    if (added || !found.sameBytes) {
      contact.Name.assign(entry.name);
      if (!(added && entry.nameInDocument)) index_.KeepLastIn(contact.Name);
    }
    (contact.*NumberFieldByType(entry.type)).assign(entry.number);
  }

  // An entry's name hashed ahead of its look-up (hashed: its name was read
  // as one piece; the others are hashed when added).
  struct Ahead {
    uint32_t hash = 0;
    bool hashed = false;
  };

  std::vector<Contact>& staging_;
  StagedNameIndex index_;
  size_t next_ = 0;
  std::array<Ahead, kAheadRing> ahead_{};
};

const char* CallKindById(const std::string& id) {
  if (id == "RC") return "in";
  if (id == "DC") return "out";
  if (id == "MC") return "missed";
  return "";
}

// A call book replaces the calls of its kind (and an emptied buffer's blank
// record): the three books of a refresh come one by one, and one sent again
// unasked is not added twice.
void DropStagedCallsOf(const std::string& id) {
  const std::string kind = CallKindById(id);
  std::erase_if(BookPhone().CallStaging, [&](const CallEntry& c) {
    return c.kind == kind || (c.name.empty() && c.number.empty());
  });
}

void AddCallEntry(const std::string& id, const BookEntry& entry) {
  std::vector<CallEntry>& calls = BookPhone().CallStaging;
  if (entry.type == "/DT") {
    // The date and time of the call before it, by the same name.
    if (calls.empty() || calls.back().name != entry.name) return;
    const size_t cut = entry.number.find(kCallStampSeparator);
    calls.back().date = std::string(text::TrimSpaces(entry.number.substr(0, cut)));
    if (cut != std::string_view::npos) {
      const std::string_view rest = entry.number.substr(cut + kCallStampSeparator.size());
      calls.back().time = std::string(text::TrimSpaces(rest.substr(0, rest.find(kCallStampSeparator))));
    }
    return;
  }
  const bool emptied = calls.size() == 1 && calls.front().name.empty() && calls.front().number.empty();
  CallEntry& call = emptied ? calls.front() : calls.emplace_back();
  call = CallEntry{};
  call.name.assign(entry.name);
  call.number.assign(entry.number);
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

// One field copied over another, which keeps its room; a field empty in
// both (most of a contact's are) is left alone.
void CopyFieldOver(const std::string& from, std::string& to) {
  if (!from.empty() || !to.empty()) to = from;
}

void CopyContactOver(const Contact& from, Contact& to) {
  static_assert(sizeof(Contact) == 11 * sizeof(std::string), "every field of a contact is copied below");
  CopyFieldOver(from.Name, to.Name);
  CopyFieldOver(from.PhoneHome, to.PhoneHome);
  CopyFieldOver(from.PhoneMobil, to.PhoneMobil);
  CopyFieldOver(from.PhoneWork, to.PhoneWork);
  CopyFieldOver(from.Fax, to.Fax);
  CopyFieldOver(from.PhoneOther, to.PhoneOther);
  CopyFieldOver(from.EMail, to.EMail);
  CopyFieldOver(from.Street, to.Street);
  CopyFieldOver(from.City, to.City);
  CopyFieldOver(from.Country, to.Country);
  CopyFieldOver(from.ZIP, to.ZIP);
}

// Starts loading a whole record (every field is looked at when it is
// copied). Inlined always, as a call that only loads would be dropped.
[[gnu::always_inline]] inline void LoadContact(const Contact& c) {
  const char* const bytes = reinterpret_cast<const char*>(&c);
  for (size_t at = 0; at < sizeof(Contact); at += 64) __builtin_prefetch(bytes + at);
  __builtin_prefetch(bytes + sizeof(Contact) - 1);
}

// The staged records copied over the shown ones in the order given (a book
// shown again has mostly as many records): the shown records keep the room
// of their texts. Taken in name order, the staged records lie anywhere in
// the staging: each record is loaded some places ahead, and its name's
// characters a few places later, once the record holding where they are
// has come.
void CopyContactsOver(const std::vector<Contact>& from, const std::vector<size_t>& order, std::vector<Contact>& to) {
  constexpr size_t kRecordsAhead = 8;
  constexpr size_t kNamesAhead = 4;
  if (to.size() > order.size()) to.resize(order.size());
  const size_t kept = to.size();
  to.reserve(order.size());
  for (size_t i = 0; i < std::min(order.size(), kRecordsAhead); ++i) LoadContact(from[order[i]]);
  for (size_t i = 0; i < order.size(); ++i) {
    if (i + kRecordsAhead < order.size()) LoadContact(from[order[i + kRecordsAhead]]);
    if (i + kNamesAhead < order.size()) __builtin_prefetch(from[order[i + kNamesAhead]].Name.data());
    if (i < kept) {
      CopyContactOver(from[order[i]], to[i]);
    } else {
      to.push_back(from[order[i]]);
    }
  }
}

constexpr size_t kOrderKeptUpTo = 20'000;

// The shown book takes the staged records sorted by name; the staging keeps
// its own order (the next part of a book finds its names through an index,
// not by their order), so no record is moved twice.
void BookStaged(const StagedBook& book) {
  PhoneState& phone = BookPhone();
  std::vector<Contact>& staging = phone.*book.staging;
  static thread_local std::vector<size_t> order;
  ContactSortOrder(staging, order);
  // Edit gives the shown book a new stamp, as any change of it does.
  CopyContactsOver(staging, order, (phone.*book.shown).Edit());
  if (order.size() > kOrderKeptUpTo) order = {};  // a book far above the usual size gives its room back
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
  const std::vector<PhoneBookEntryFields>& entries = m.BookEntries();
  BookEntryReader reader;
  if (book == EntryBook::Calls) {
    DropStagedCallsOf(id);
    for (const PhoneBookEntryFields& fields : entries) {
      const BookEntry entry = reader.Read(fields);
      if (!entry.name.empty()) AddCallEntry(id, entry);
    }
    CallsStaged();
    return alive;
  }
  ContactMerge(book == EntryBook::Sim ? phone.SimBookStaging : phone.PhoneBookStaging, entries.size())
      .AddAll(entries, reader);
  BookStaged(book == EntryBook::Sim ? kSimBookStaged : kPhoneBookStaged);
  return alive;
}

}  // namespace dw
