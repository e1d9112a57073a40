#include "phone/PhoneListFiles.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <iterator>
#include <pugixml.hpp>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "phone/PhoneListEncoding.h"
#include "phone/PhoneState.h"
#include "platform/system/AsciiCase.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/PrivateFolder.h"
#include "platform/system/RegularFile.h"
#include "shell/App.h"
#include "shell/DebugLog.h"

namespace dw {

namespace {

PhoneState& PhoneOfFiles() { return app().phone; }

// One field of a record and the element that holds it in the file.
template <class Record>
struct ListFileField {
  const char* element;
  std::string Record::*member;
  // Known when the table is made, so writing a tag measures nothing.
  size_t elementLength = std::char_traits<char>::length(element);
};

// The children of an entry, in the order they are written.
constexpr ListFileField<Contact> kContactFileFields[] = {
    {"Name", &Contact::Name},         {"PhoneHome", &Contact::PhoneHome},   {"PhoneWork", &Contact::PhoneWork},
    {"PhoneMobil", &Contact::PhoneMobil}, {"Fax", &Contact::Fax},         {"PhoneOther", &Contact::PhoneOther},
    {"E-Mail", &Contact::EMail},      {"Street", &Contact::Street},         {"City", &Contact::City},
    {"ZIP", &Contact::ZIP},           {"Country", &Contact::Country},
};
constexpr ListFileField<CallEntry> kCallFileFields[] = {
    {"cdate", &CallEntry::date}, {"ctime", &CallEntry::time},     {"ctype", &CallEntry::kind},
    {"name", &CallEntry::name},  {"number", &CallEntry::number},
};
// "Type", the sixth child, names the message's list.
constexpr ListFileField<SmsEntry> kSmsFileFields[] = {
    {"Name", &SmsEntry::name}, {"Number", &SmsEntry::number}, {"Date", &SmsEntry::date},
    {"Time", &SmsEntry::time}, {"Text", &SmsEntry::text},
};

// The four message lists in the order SMS.XML holds them, with their Type
// words.
struct SmsFileList {
  std::vector<SmsEntry> PhoneState::*list;
  const char* type;
  std::string_view typeLower;  // read in any letter case
};
constexpr SmsFileList kSmsFileLists[] = {
    {&PhoneState::SmsInList, "Inbox", "inbox"},
    {&PhoneState::SmsOutList, "Outbox", "outbox"},
    {&PhoneState::SmsSentList, "SMSSent", "smssent"},
    {&PhoneState::SmsArchiveList, "Archiv", "archiv"},
};

constexpr unsigned kListFileParseFlags =
    pugi::parse_escapes | pugi::parse_cdata | pugi::parse_ws_pcdata | pugi::parse_doctype;

// ---- Reading ----

// A parsed file: the document parses the bytes in place, so both live
// together.
struct ListFileDocument {
  std::string bytes;
  pugi::xml_document doc;
};

enum class ListFileRead { kMissing, kLeftInPlace, kParsed };

bool IsUnreadListFile(const std::string& path) {
  const std::vector<std::string>& unread = PhoneOfFiles().UnreadListFiles;
  return std::find(unread.begin(), unread.end(), path) != unread.end();
}

void KeepUnread(const std::string& path) {
  if (!IsUnreadListFile(path)) PhoneOfFiles().UnreadListFiles.push_back(path);
}

// A file read again is judged afresh: one that reads now (or is gone) may
// be written over again.
void ForgetUnreadListFile(const std::string& path) {
  std::vector<std::string>& unread = PhoneOfFiles().UnreadListFiles;
  unread.erase(std::remove(unread.begin(), unread.end(), path), unread.end());
}

// The next node after `node` and everything below it, in document order
// below `top`, null after the last; `depth` follows it.
pugi::xml_node NextAfter(pugi::xml_node node, pugi::xml_node top, int& depth) {
  while (node != top) {
    if (pugi::xml_node sibling = node.next_sibling()) return sibling;
    node = node.parent();
    --depth;
  }
  return {};
}

// The next node after `node` in document order below `top`, null after the
// last; `depth` follows it (the children of `top` are at depth 1). A loop,
// not a recursion, so any nesting is walked in constant stack.
pugi::xml_node NextBelow(pugi::xml_node node, pugi::xml_node top, int& depth) {
  if (pugi::xml_node child = node.first_child()) {
    ++depth;
    return child;
  }
  return NextAfter(node, top, depth);
}

bool IsTextNode(pugi::xml_node n) {
  const pugi::xml_node_type type = n.type();
  return type == pugi::node_pcdata || type == pugi::node_cdata;
}

// The element's text content: every text and CDATA below it, in order.
std::string TextContent(pugi::xml_node element) {
  std::string text;
  int depth = 0;
  for (pugi::xml_node n = NextBelow(element, element, depth); n; n = NextBelow(n, element, depth))
    if (IsTextNode(n)) text += n.value();
  return text;
}

// One entry's fields: each from the first child of its name, missing
// children leave fields empty, other children are ignored; `type`, when
// asked for, gets the text of the first "Type" child. Returns whether the
// entry is flat (every child element holds at most one text, none is an
// entry itself), so nothing below it needs a look of its own.
template <class Record, size_t N>
bool ReadEntryFields(pugi::xml_node entry, const char* entryName, const ListFileField<Record> (&fields)[N],
                     Record& record, std::string* type = nullptr) {
  std::array<bool, N> taken{};
  bool typeTaken = type == nullptr;
  bool flat = true;
  size_t expected = 0;  // files written here hold the fields in table order
  for (pugi::xml_node child = entry.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;  // only elements have children
    const char* name = child.name();
    const pugi::xml_node first = child.first_child();
    const bool plain = !first || (!first.next_sibling() && IsTextNode(first));
    if (!plain || std::strcmp(name, entryName) == 0) flat = false;
    std::string* into = nullptr;
    size_t i = N;
    if (expected < N && std::strcmp(name, fields[expected].element) == 0) {
      i = expected;
    } else {
      for (size_t k = 0; k < N && i == N; ++k)
        if (std::strcmp(name, fields[k].element) == 0) i = k;
    }
    if (i < N && !taken[i]) {
      taken[i] = true;
      into = &(record.*fields[i].member);
      expected = i + 1;
    } else if (i == N && !typeTaken && std::strcmp(name, "Type") == 0) {
      typeTaken = true;
      into = type;
    }
    if (!into) continue;
    if (!plain)
      *into = TextContent(child);
    else if (first)
      into->assign(first.value());
  }
  return flat;
}

// Walks the whole document for the entry elements (at any depth) and hands
// each to `take`, which reads it and says whether it is flat. False (with
// `why`) when a DOCTYPE is there or the nesting is deeper than any list
// file's. The walk steps over a flat entry's children: they were just read,
// and they nest two below it.
template <class TakeEntry>
bool WalkEntries(ListFileDocument& file, const char* entryName, std::string& why, TakeEntry take) {
  for (pugi::xml_node top = file.doc.first_child(); top; top = top.next_sibling())
    if (top.type() == pugi::node_doctype) {
      why = "it holds a DOCTYPE";
      return false;
    }
  int depth = 0;
  pugi::xml_node n = NextBelow(file.doc, file.doc, depth);
  while (n) {
    if (depth > kPhoneListMaxDepth) {
      why = "elements nested deeper than " + std::to_string(kPhoneListMaxDepth);
      return false;
    }
    if (n.type() == pugi::node_element && std::strcmp(n.name(), entryName) == 0 && take(n) &&
        depth + 2 <= kPhoneListMaxDepth) {
      n = NextAfter(n, file.doc, depth);
      continue;
    }
    n = NextBelow(n, file.doc, depth);
  }
  return true;
}

// Reads the whole regular file, or says why not and whether it is too
// large.
bool ReadListFileBytes(const std::string& path, std::string& bytes, bool& tooLarge, std::string& why) {
  tooLarge = false;
  const platform::RegularFile file(path);
  if (file.GetStatus() == platform::RegularFile::Status::NotRegular) {
    why = "not an ordinary file";
    return false;
  }
  if (!file.IsOpen()) {
    why = std::strerror(file.OpenErrno());
    return false;
  }
  const int fd = file.Fd();
  bool ok = true;
  if (file.Size() > PhoneListFileCap) ok = false, tooLarge = true;
  if (ok) {
    // One byte of room beyond the size, so the read that finds the end
    // needs no larger buffer.
    bytes.resize(static_cast<size_t>(file.Size()) + 1);
    size_t have = 0;
    // A file that grows while it is read is taken up to the cap and no
    // further.
    while (ok) {
      if (have == bytes.size()) {
        if (have > PhoneListFileCap) {
          ok = false, tooLarge = true;
          break;
        }
        bytes.resize(have + 4096);
      }
      const ssize_t got = ::read(fd, bytes.data() + have, bytes.size() - have);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        why = std::strerror(errno);
        ok = false;
      } else if (got == 0) {
        break;
      } else {
        have += static_cast<size_t>(got);
      }
    }
    bytes.resize(have);
  }
  return ok;
}

// Renames an unreadable file to the first free name of NAME.unreadable,
// NAME.unreadable.1 ... .9, never over an existing one.
bool SetUnreadableAside(const std::string& path, std::string& aside, std::string& why) {
  for (int n = 0; n <= 9; ++n) {
    aside = path + ".unreadable" + (n ? "." + std::to_string(n) : std::string());
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno == EINVAL) {
      // A file system without the no-replace rename: a new link refuses an
      // existing name just the same.
      if (::link(path.c_str(), aside.c_str()) == 0) {
        if (::unlink(path.c_str()) == 0) return true;
        why = std::strerror(errno);
        ::unlink(aside.c_str());
        return false;
      }
    }
    if (errno != EEXIST) {
      why = std::strerror(errno);
      return false;
    }
  }
  why = "ten copies are already kept aside";
  return false;
}

// How many times the start tag of an entry is in `bytes`: the number of
// records to make room for (a tag in a comment or CDATA only adds room).
size_t EntryTagsIn(std::string_view bytes, const char* entryName) {
  const std::string tag = std::string("<") + entryName;
  size_t count = 0;
  const char* at = bytes.data();
  const char* const end = bytes.data() + bytes.size();
  while (const void* found = ::memmem(at, static_cast<size_t>(end - at), tag.data(), tag.size())) {
    ++count;
    at = static_cast<const char*>(found) + tag.size();
  }
  return count;
}

// Puts a file that cannot be read aside (or leaves it in place, unread,
// when that fails) and says which.
ListFileRead SetAsideUnreadable(const std::string& path, const std::string& why) {
  std::string aside, asideWhy;
  if (SetUnreadableAside(path, aside, asideWhy)) {
    WriteDebugLog("WARNING! Phone lists: " + path + " cannot be read, kept as " + aside);
    return ListFileRead::kMissing;
  }
  WriteDebugLog("WARNING! Phone lists: " + path + " cannot be read (" + why + ") and stays in place, not loaded: " +
                asideWhy);
  KeepUnread(path);
  return ListFileRead::kLeftInPlace;
}

// Reads and parses the file; kParsed only when it is well-formed in its
// encoding. The entries are read by the caller's walk.
template <class Record>
ListFileRead ReadListFile(const std::string& path, const char* entryName, ListFileDocument& file,
                          std::vector<Record>& records) {
  ForgetUnreadListFile(path);
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR)) return ListFileRead::kMissing;
  bool tooLarge = false;
  std::string why;
  if (!ReadListFileBytes(path, file.bytes, tooLarge, why)) {
    WriteDebugLog(tooLarge ? "WARNING! Phone lists: " + path + " is too large, not loaded"
                           : "WARNING! Phone lists: " + path + " cannot be opened, not loaded: " + why);
    KeepUnread(path);
    return ListFileRead::kLeftInPlace;
  }
  bool readable = XmlBytesToUtf8(file.bytes, &why);
  if (readable) {
    records.reserve(EntryTagsIn(file.bytes, entryName));
    const pugi::xml_parse_result parsed = file.doc.load_buffer_inplace(file.bytes.data(), file.bytes.size(),
                                                                       kListFileParseFlags, pugi::encoding_utf8);
    readable = static_cast<bool>(parsed);
    if (!readable) why = std::string(parsed.description()) + " at byte " + std::to_string(parsed.offset);
  }
  return readable ? ListFileRead::kParsed : SetAsideUnreadable(path, why);
}

// Reads a file of records into `list`: exactly its entries, in file
// order, or one empty record when it has none. A file found unreadable
// during the walk is set aside and the list stays as it was. True when
// the list was read.
template <class Record, size_t N>
bool LoadRecordFile(const std::string& path, const char* entryName, std::vector<Record>& list,
                    const ListFileField<Record> (&fields)[N]) {
  ListFileDocument file;
  std::vector<Record> records;
  if (ReadListFile(path, entryName, file, records) != ListFileRead::kParsed) return false;
  std::string why;
  const bool readable = WalkEntries(file, entryName, why, [&](pugi::xml_node entry) {
    return ReadEntryFields(entry, entryName, fields, records.emplace_back());
  });
  if (!readable) {
    SetAsideUnreadable(path, why);
    return false;
  }
  if (records.empty())
    EmptyPhoneList(list);
  else
    list = std::move(records);
  return true;
}

// ---- Writing ----

bool IsEmptyRecord(const Contact& c) {
  for (const auto& field : kContactFileFields)
    if (!(c.*field.member).empty()) return false;
  return true;
}
bool IsEmptyRecord(const CallEntry& c) {
  for (const auto& field : kCallFileFields)
    if (!(c.*field.member).empty()) return false;
  return true;
}
// A message's date and time alone do not make it a message.
bool IsEmptyRecord(const SmsEntry& s) { return s.name.empty() && s.number.empty() && s.text.empty(); }

// Whether a list is written with entries: one empty record stands for an
// empty list.
template <class Record>
bool HasEntries(const std::vector<Record>& list) {
  return !list.empty() && !(list.size() == 1 && IsEmptyRecord(list.front()));
}

// The entry with every field, in table order; an empty field is an element
// without content.
template <class Record, size_t N>
void AppendEntry(std::string& out, std::string_view entryName, const Record& record,
                 const ListFileField<Record> (&fields)[N], const char* smsType = nullptr) {
  const auto tag = [&](std::string_view open, std::string_view name) {
    out += open;
    out += name;
    out += '>';
  };
  tag("<", entryName);
  for (const auto& field : fields) {
    const std::string_view element(field.element, field.elementLength);
    tag("<", element);
    AppendXmlText(out, record.*field.member);
    tag("</", element);
  }
  if (smsType) {
    out += "<Type>";
    out += smsType;
    out += "</Type>";
  }
  tag("</", entryName);
}

// About the size of the entries of `list` as text (a little over for the
// escapes), so the file's text is made in one buffer without regrowing.
template <class Record, size_t N>
size_t EntriesTextSize(const std::vector<Record>& list, std::string_view entryName,
                       const ListFileField<Record> (&fields)[N]) {
  size_t markup = 2 * entryName.size() + 5 + sizeof "<Type>SMSSent</Type>";
  for (const auto& field : fields) markup += 2 * field.elementLength + 5;
  size_t values = 0;
  for (const Record& record : list)
    for (const auto& field : fields) values += (record.*field.member).size();
  return list.size() * markup + values + values / 8;
}

// Writes one file: the declaration, the root, and the entries `fill` adds
// (about `sizeHint` bytes of them). The layout is fixed and flat, so the
// text is made straight from the lists, escaped as an XML writer escapes
// element text. True when the file now holds the list.
template <class Fill>
bool SaveListFile(const std::string& path, bool loaded, const std::string& encoding, std::string_view rootName,
                  size_t sizeHint, Fill fill) {
  // No path before the link's first start: nowhere to write yet.
  if (!loaded || path.empty()) return false;
  if (IsUnreadListFile(path)) {
    WriteDebugLog("WARNING! Phone lists: " + path + " was not read, not written over");
    return false;
  }
  std::string text;
  text.reserve(sizeHint + encoding.size() + 2 * rootName.size() + 64);
  text += "<?xml version=\"1.0\" encoding=\"";
  text += encoding;
  text += "\"?><";
  text += rootName;
  text += '>';
  fill(text);
  text += "</";
  text += rootName;
  text += '>';

  std::string why;
  bool ok = true;
  if (!IsUtf8EncodingName(encoding)) {
    std::string encoded;
    ok = Utf8ToEncoding(text, encoding, encoded, &why);
    text.swap(encoded);
  }
  // Contacts, calls and messages are the driver's own: nobody else reads them.
  if (ok) ok = platform::WriteFileAtomic(path, text, &why, platform::FileAccess::OwnerOnly);
  if (!ok) WriteDebugLog("ERROR: Phone lists: cannot write " + path + ": " + why);
  return ok;
}

template <class Record, size_t N>
bool SaveRecordFile(const std::string& path, bool loaded, const std::string& encoding, const char* rootName,
                    const char* entryName, const std::vector<Record>& list, const ListFileField<Record> (&fields)[N]) {
  if (!loaded) return false;
  const bool hasEntries = HasEntries(list);
  const size_t sizeHint = hasEntries ? EntriesTextSize(list, entryName, fields) : 0;
  return SaveListFile(path, loaded, encoding, rootName, sizeHint, [&](std::string& out) {
    if (!hasEntries) return;
    for (const Record& record : list) AppendEntry(out, entryName, record, fields);
  });
}

// ---- The five files ----

bool WriteIntContactFile(const PhoneState& p, const std::string& encoding) {
  return SaveRecordFile(p.IntContactFile, p.IntListLoaded, encoding, "AddressBook", "AddressBookEntry",
                        p.IntContactList.records(), kContactFileFields);
}
bool WritePhoneContactFile(const PhoneState& p, const std::string& encoding) {
  return SaveRecordFile(p.PhoneContactFile, p.PhoneBookLoaded, encoding, "AddressBook", "AddressBookEntry",
                        p.PhoneContactList.records(), kContactFileFields);
}
// The SIM book is UTF-8 whatever the setting says.
bool WriteSimContactFile(const PhoneState& p, const std::string&) {
  return SaveRecordFile(p.SimContactFile, p.SimBookLoaded, "utf-8", "AddressBook", "AddressBookEntry",
                        p.SimContactList.records(), kContactFileFields);
}
bool WriteCallListFile(const PhoneState& p, const std::string& encoding) {
  return SaveRecordFile(p.CallListFile, p.CallsLoaded, encoding, "AllCalls", "Call", p.CallList, kCallFileFields);
}
bool WriteSmsFile(const PhoneState& p, const std::string& encoding) {
  size_t sizeHint = 0;
  if (p.SmsLoaded)
    for (const SmsFileList& kind : kSmsFileLists) sizeHint += EntriesTextSize(p.*kind.list, "SMS", kSmsFileFields);
  return SaveListFile(p.SmsFile, p.SmsLoaded, encoding, "AllSMS", sizeHint, [&](std::string& out) {
    for (const SmsFileList& kind : kSmsFileLists) {
      const std::vector<SmsEntry>& list = p.*kind.list;
      if (!HasEntries(list)) continue;
      for (const SmsEntry& message : list) AppendEntry(out, "SMS", message, kSmsFileFields, kind.type);
    }
  });
}

void EmptyIntContactList(PhoneState& p) { EmptyPhoneList(p.IntContactList); }
void EmptyPhoneContactList(PhoneState& p) { EmptyPhoneList(p.PhoneContactList); }
void EmptySimContactList(PhoneState& p) { EmptyPhoneList(p.SimContactList); }
void EmptyCallList(PhoneState& p) { EmptyPhoneList(p.CallList); }
void EmptySmsLists(PhoneState& p) {
  EmptyPhoneList(p.SmsInList);
  EmptyPhoneList(p.SmsOutList);
  EmptyPhoneList(p.SmsSentList);
  EmptyPhoneList(p.SmsArchiveList);
}

// One list file: where it is, its flags, how it is written and how its
// lists are emptied at a link start.
struct PhoneListFileSlot {
  const char* fileName;
  std::string PhoneState::*path;
  bool PhoneState::*loaded;
  bool PhoneState::*changed;
  bool (*write)(const PhoneState&, const std::string& encoding);
  void (*empty)(PhoneState&);
};
// In the order the files are written.
constexpr PhoneListFileSlot kPhoneListFileSlots[] = {
    {"INTERNALPB.XML", &PhoneState::IntContactFile, &PhoneState::IntListLoaded, &PhoneState::IntListChanged,
     WriteIntContactFile, EmptyIntContactList},
    {"PHONEPB.XML", &PhoneState::PhoneContactFile, &PhoneState::PhoneBookLoaded, &PhoneState::PhoneBookChanged,
     WritePhoneContactFile, EmptyPhoneContactList},
    {"SIMPB.XML", &PhoneState::SimContactFile, &PhoneState::SimBookLoaded, &PhoneState::SimBookChanged,
     WriteSimContactFile, EmptySimContactList},
    {"CALLS.XML", &PhoneState::CallListFile, &PhoneState::CallsLoaded, &PhoneState::CallsChanged, WriteCallListFile,
     EmptyCallList},
    {"SMS.XML", &PhoneState::SmsFile, &PhoneState::SmsLoaded, &PhoneState::SmsChanged, WriteSmsFile, EmptySmsLists},
};

// The file of a list number: 0..2 the books, 3..6 the call log, 7..10
// the messages; null for any other number.
const PhoneListFileSlot* ListFileOfNumber(int16_t list) {
  if (list < phonelist::kIntContacts || list > phonelist::kSmsArchive) return nullptr;
  if (list <= phonelist::kSimContacts) return &kPhoneListFileSlots[list];
  return &kPhoneListFileSlots[list < phonelist::kSmsIn ? 3 : 4];
}

std::string PhoneListEncodingNow() { return PhoneListWriteEncoding(app().shell.phonebooksencoding); }

// Writes a loaded list's file and clears its mark when the file now holds
// it.
void WriteListFileAndClearMark(PhoneState& p, const PhoneListFileSlot& slot, const std::string& encoding) {
  if (p.*slot.loaded && slot.write(p, encoding)) p.*slot.changed = false;
}

// The messages of the inbox, outbox and sent lists, taken out of them.
// Held while SMS.XML could not be read, they were changed in memory only.
std::array<std::vector<SmsEntry>, 3> TakeHeldSmsMessages(PhoneState& p) {
  std::array<std::vector<SmsEntry>, 3> held;
  for (size_t k = 0; k < held.size(); ++k)
    for (SmsEntry& message : p.*kSmsFileLists[k].list)
      if (!IsEmptyRecord(message)) held[k].push_back(std::move(message));
  return held;
}

}  // namespace

void LoadContactsXml(int16_t list) {
  PhoneState& phone = PhoneOfFiles();
  struct ContactFile {
    std::string PhoneState::*path;
    ContactBook PhoneState::*list;
    bool PhoneState::*loaded;
  };
  static constexpr ContactFile kContactFiles[] = {
      {&PhoneState::IntContactFile, &PhoneState::IntContactList, &PhoneState::IntListLoaded},
      {&PhoneState::PhoneContactFile, &PhoneState::PhoneContactList, &PhoneState::PhoneBookLoaded},
      {&PhoneState::SimContactFile, &PhoneState::SimContactList, &PhoneState::SimBookLoaded},
  };
  if (list < 0 || list > 2) return;
  const ContactFile& which = kContactFiles[list];
  if (LoadRecordFile(phone.*which.path, "AddressBookEntry", (phone.*which.list).Edit(), kContactFileFields))
    phone.*which.loaded = true;
}

void LoadCallsXml() {
  PhoneState& phone = PhoneOfFiles();
  if (LoadRecordFile(phone.CallListFile, "Call", phone.CallList, kCallFileFields)) phone.CallsLoaded = true;
}

void LoadSmsXml() {
  PhoneState& phone = PhoneOfFiles();
  // Messages changed while the file could not be read: kept after the
  // file's once it reads.
  const bool keepHeld = phone.SmsChanged && !phone.SmsLoaded;
  ListFileDocument file;
  // The messages in file order with the list each goes to; those whose
  // Type names no list are left out.
  std::vector<SmsEntry> messages;
  if (ReadListFile(phone.SmsFile, "SMS", file, messages) != ListFileRead::kParsed) return;
  std::vector<uint8_t> kinds;
  std::string type;
  std::string why;
  const bool readable = WalkEntries(file, "SMS", why, [&](pugi::xml_node entry) {
    type.clear();
    const bool flat = ReadEntryFields(entry, "SMS", kSmsFileFields, messages.emplace_back(), &type);
    size_t kind = 0;
    while (kind < std::size(kSmsFileLists) && !platform::EqualsFolded(type, kSmsFileLists[kind].typeLower)) ++kind;
    if (kind == std::size(kSmsFileLists))
      messages.pop_back();
    else
      kinds.push_back(static_cast<uint8_t>(kind));
    return flat;
  });
  if (!readable) {
    SetAsideUnreadable(phone.SmsFile, why);
    return;
  }
  std::array<std::vector<SmsEntry>, 3> held;
  if (keepHeld) held = TakeHeldSmsMessages(phone);
  EmptyPhoneList(phone.SmsInList);
  EmptyPhoneList(phone.SmsOutList);
  EmptyPhoneList(phone.SmsSentList);
  // Whether this load has filed a message into each list yet.
  std::array<bool, std::size(kSmsFileLists)> filed{};
  for (size_t m = 0; m < messages.size(); ++m) {
    const size_t kind = kinds[m];
    std::vector<SmsEntry>& list = phone.*kSmsFileLists[kind].list;
    // The first message a load files goes into the placeholder an emptied
    // list holds; every other one follows the last.
    if (!filed[kind] && list.size() == 1 && list.front().date.empty())
      list.front() = std::move(messages[m]);
    else
      list.push_back(std::move(messages[m]));
    filed[kind] = true;
  }
  for (size_t k = 0; k < held.size(); ++k) {
    if (held[k].empty()) continue;
    std::vector<SmsEntry>& list = phone.*kSmsFileLists[k].list;
    if (!HasEntries(list)) list.clear();
    std::move(held[k].begin(), held[k].end(), std::back_inserter(list));
  }
  phone.SmsLoaded = true;
}

void EnsureSmsLoaded() {
  PhoneState& phone = PhoneOfFiles();
  // Before the link's first start there is no file to read or write; a
  // file left unread at this start is not tried again until the next.
  if (phone.SmsLoaded || phone.SmsFile.empty() || IsUnreadListFile(phone.SmsFile)) return;
  LoadSmsXml();
  // Missing or set aside: what the lists hold is all there is.
  if (!IsUnreadListFile(phone.SmsFile)) phone.SmsLoaded = true;
}

std::string PhoneListWriteEncoding(std::string_view setting) {
  if (setting.empty() || !CanWritePhoneListEncoding(setting)) return "UTF-8";
  return std::string(setting);
}

void SavePhoneListsXml() {
  PhoneState& phone = PhoneOfFiles();
  const std::string encoding = PhoneListEncodingNow();
  for (const PhoneListFileSlot& slot : kPhoneListFileSlots) WriteListFileAndClearMark(phone, slot, encoding);
}

void MarkPhoneListChanged(int16_t list) {
  if (const PhoneListFileSlot* slot = ListFileOfNumber(list)) PhoneOfFiles().*slot->changed = true;
}

bool PhoneListChanged(int16_t list) {
  const PhoneListFileSlot* slot = ListFileOfNumber(list);
  return slot && PhoneOfFiles().*slot->changed;
}

void SavePhoneList(int16_t list) {
  const PhoneListFileSlot* slot = ListFileOfNumber(list);
  if (!slot) return;
  PhoneState& phone = PhoneOfFiles();
  phone.*slot->changed = true;
  WriteListFileAndClearMark(phone, *slot, PhoneListEncodingNow());
}

void SaveChangedPhoneLists() {
  PhoneState& phone = PhoneOfFiles();
  const std::string encoding = PhoneListEncodingNow();
  for (const PhoneListFileSlot& slot : kPhoneListFileSlots)
    if (phone.*slot.changed) WriteListFileAndClearMark(phone, slot, encoding);
}

void StartPhoneListFiles(const std::string& folder) {
  PhoneState& phone = PhoneOfFiles();
  // The lists' folder is made when missing, for their owner alone; without
  // it every change would live in memory only.
  const std::string listFolder = std::filesystem::path(folder + kPhoneListFileSlots[0].fileName).parent_path().string();
  std::string why;
  if (!platform::MakePrivateFolders(listFolder, &why)) WriteDebugLog("ERROR: Phone lists: " + why);
  const std::vector<std::string> unread = std::move(phone.UnreadListFiles);
  phone.UnreadListFiles.clear();
  for (const PhoneListFileSlot& slot : kPhoneListFileSlots) {
    std::string path = folder + slot.fileName;
    // Changes that could not be written stay, with the list's flags, while
    // the file is the same: the next save tries again. A file left unread
    // stays protected while the list it would be written from is loaded;
    // otherwise it is read afresh.
    if (phone.*slot.changed && phone.*slot.path == path) {
      if (phone.*slot.loaded && std::find(unread.begin(), unread.end(), path) != unread.end())
        phone.UnreadListFiles.push_back(path);
      continue;
    }
    phone.*slot.path = std::move(path);
    phone.*slot.loaded = false;
    phone.*slot.changed = false;
    slot.empty(phone);
  }
}

}  // namespace dw
