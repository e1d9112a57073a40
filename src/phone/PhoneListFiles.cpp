#include "phone/PhoneListFiles.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <pugixml.hpp>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "phone/PhoneListEncoding.h"
#include "phone/PhoneState.h"
#include "platform/system/AtomicFile.h"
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
// together; `entries` are the entry elements in document order.
struct ListFileDocument {
  std::string bytes;
  pugi::xml_document doc;
  std::vector<pugi::xml_node> entries;
};

enum class ListFileRead { kMissing, kLeftInPlace, kParsed };

void KeepUnread(const std::string& path) {
  std::vector<std::string>& unread = PhoneOfFiles().UnreadListFiles;
  if (std::find(unread.begin(), unread.end(), path) == unread.end()) unread.push_back(path);
}

// The next node after `node` in document order below `top`, null after the
// last; `depth` follows it (the children of `top` are at depth 1). A loop,
// not a recursion, so any nesting is walked in constant stack.
pugi::xml_node NextBelow(pugi::xml_node node, pugi::xml_node top, int& depth) {
  if (pugi::xml_node child = node.first_child()) {
    ++depth;
    return child;
  }
  while (node != top) {
    if (pugi::xml_node sibling = node.next_sibling()) return sibling;
    node = node.parent();
    --depth;
  }
  return {};
}

// The element's text content: every text and CDATA below it, in order.
std::string TextContent(pugi::xml_node element) {
  pugi::xml_node first = element.first_child();
  if (!first) return {};
  const auto isText = [](pugi::xml_node n) { return n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata; };
  if (!first.next_sibling() && isText(first)) return first.value();
  std::string text;
  int depth = 0;
  for (pugi::xml_node n = NextBelow(element, element, depth); n; n = NextBelow(n, element, depth))
    if (isText(n)) text += n.value();
  return text;
}

// The entry elements anywhere in the document, or false (with `why`) when
// a DOCTYPE is there or the nesting is deeper than any list file's.
bool FindEntries(ListFileDocument& file, const char* entryName, std::string& why) {
  for (pugi::xml_node top = file.doc.first_child(); top; top = top.next_sibling())
    if (top.type() == pugi::node_doctype) {
      why = "it holds a DOCTYPE";
      return false;
    }
  int depth = 0;
  for (pugi::xml_node n = NextBelow(file.doc, file.doc, depth); n; n = NextBelow(n, file.doc, depth)) {
    if (depth > kPhoneListMaxDepth) {
      why = "elements nested deeper than " + std::to_string(kPhoneListMaxDepth);
      return false;
    }
    if (n.type() == pugi::node_element && std::strcmp(n.name(), entryName) == 0) file.entries.push_back(n);
  }
  return true;
}

// Reads the whole regular file, or says why not and whether it is too
// large.
bool ReadListFileBytes(const std::string& path, std::string& bytes, bool& tooLarge, std::string& why) {
  tooLarge = false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (!ok) why = "not an ordinary file";
  if (ok && static_cast<uint64_t>(st.st_size) > PhoneListFileCap) ok = false, tooLarge = true;
  if (ok) {
    // One byte of room beyond the size, so the read that finds the end
    // needs no larger buffer.
    bytes.resize(static_cast<size_t>(st.st_size) + 1);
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
  ::close(fd);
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

ListFileRead ReadListFile(const std::string& path, const char* entryName, ListFileDocument& file) {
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
    const pugi::xml_parse_result parsed = file.doc.load_buffer_inplace(file.bytes.data(), file.bytes.size(),
                                                                       kListFileParseFlags, pugi::encoding_utf8);
    readable = static_cast<bool>(parsed);
    if (!readable) why = std::string(parsed.description()) + " at byte " + std::to_string(parsed.offset);
  }
  if (readable) readable = FindEntries(file, entryName, why);
  if (readable) return ListFileRead::kParsed;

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

// A record from an entry: each field from the first child of its name;
// missing children leave fields empty, other children are ignored.
template <class Record, size_t N>
Record RecordFromEntry(pugi::xml_node entry, const ListFileField<Record> (&fields)[N]) {
  Record record;
  std::array<bool, N> taken{};
  size_t expected = 0;  // files written here hold the fields in table order
  for (pugi::xml_node child = entry.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    const char* name = child.name();
    size_t i = N;
    if (expected < N && std::strcmp(name, fields[expected].element) == 0) {
      i = expected;
    } else {
      for (size_t k = 0; k < N && i == N; ++k)
        if (std::strcmp(name, fields[k].element) == 0) i = k;
    }
    if (i == N || taken[i]) continue;
    taken[i] = true;
    record.*fields[i].member = TextContent(child);
    expected = i + 1;
  }
  return record;
}

// The list read from the file: exactly its entries, in file order, or one
// empty record when it has none.
template <class Record, size_t N>
void FillFromEntries(std::vector<Record>& list, const ListFileDocument& file,
                     const ListFileField<Record> (&fields)[N]) {
  EmptyPhoneList(list);
  if (file.entries.empty()) return;
  list.clear();
  list.reserve(file.entries.size());
  for (pugi::xml_node entry : file.entries) list.push_back(RecordFromEntry(entry, fields));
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
    tag("<", field.element);
    AppendXmlText(out, record.*field.member);
    tag("</", field.element);
  }
  if (smsType) {
    out += "<Type>";
    out += smsType;
    out += "</Type>";
  }
  tag("</", entryName);
}

// Writes one file: the declaration, the root, and the entries `fill` adds.
// The layout is fixed and flat, so the text is made straight from the
// lists, escaped as an XML writer escapes element text.
template <class Fill>
void SaveListFile(const std::string& path, bool loaded, const std::string& encoding, std::string_view rootName,
                  Fill fill) {
  if (!loaded) return;
  const std::vector<std::string>& unread = PhoneOfFiles().UnreadListFiles;
  if (std::find(unread.begin(), unread.end(), path) != unread.end()) {
    WriteDebugLog("WARNING! Phone lists: " + path + " was not read, not written over");
    return;
  }
  std::string text = "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?><";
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
  if (ok) ok = platform::WriteFileAtomic(path, text, &why);
  if (!ok) WriteDebugLog("ERROR: Phone lists: cannot write " + path + ": " + why);
}

template <class Record, size_t N>
void SaveRecordFile(const std::string& path, bool loaded, const std::string& encoding, const char* rootName,
                    const char* entryName, const std::vector<Record>& list, const ListFileField<Record> (&fields)[N]) {
  SaveListFile(path, loaded, encoding, rootName, [&](std::string& out) {
    if (!HasEntries(list)) return;
    for (const Record& record : list) AppendEntry(out, entryName, record, fields);
  });
}

}  // namespace

void LoadContactsXml(int16_t list) {
  PhoneState& phone = PhoneOfFiles();
  struct ContactFile {
    std::string PhoneState::*path;
    std::vector<Contact> PhoneState::*list;
    bool PhoneState::*loaded;
  };
  static constexpr ContactFile kContactFiles[] = {
      {&PhoneState::IntContactFile, &PhoneState::IntContactList, &PhoneState::IntListLoaded},
      {&PhoneState::PhoneContactFile, &PhoneState::PhoneContactList, &PhoneState::PhoneBookLoaded},
      {&PhoneState::SimContactFile, &PhoneState::SimContactList, &PhoneState::SimBookLoaded},
  };
  if (list < 0 || list > 2) return;
  const ContactFile& which = kContactFiles[list];
  ListFileDocument file;
  if (ReadListFile(phone.*which.path, "AddressBookEntry", file) != ListFileRead::kParsed) return;
  FillFromEntries(phone.*which.list, file, kContactFileFields);
  phone.*which.loaded = true;
}

void LoadCallsXml() {
  PhoneState& phone = PhoneOfFiles();
  ListFileDocument file;
  if (ReadListFile(phone.CallListFile, "Call", file) != ListFileRead::kParsed) return;
  FillFromEntries(phone.CallList, file, kCallFileFields);
  phone.CallsLoaded = true;
}

void LoadSmsXml() {
  PhoneState& phone = PhoneOfFiles();
  ListFileDocument file;
  if (ReadListFile(phone.SmsFile, "SMS", file) != ListFileRead::kParsed) return;
  EmptyPhoneList(phone.SmsInList);
  EmptyPhoneList(phone.SmsOutList);
  EmptyPhoneList(phone.SmsSentList);
  // Whether this load has filed a message into each list yet.
  std::array<bool, std::size(kSmsFileLists)> filed{};
  for (pugi::xml_node entry : file.entries) {
    std::string type = TextContent(entry.child("Type"));
    std::transform(type.begin(), type.end(), type.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    size_t kind = 0;
    while (kind < std::size(kSmsFileLists) && type != kSmsFileLists[kind].typeLower) ++kind;
    if (kind == std::size(kSmsFileLists)) continue;
    std::vector<SmsEntry>& list = phone.*kSmsFileLists[kind].list;
    SmsEntry message = RecordFromEntry(entry, kSmsFileFields);
    // The first message a load files goes into the placeholder an emptied
    // list holds; every other one follows the last.
    if (!filed[kind] && list.size() == 1 && list.front().date.empty())
      list.front() = std::move(message);
    else
      list.push_back(std::move(message));
    filed[kind] = true;
  }
  phone.SmsLoaded = true;
}

std::string PhoneListWriteEncoding(std::string_view setting) {
  if (setting.empty() || !CanWritePhoneListEncoding(setting)) return "UTF-8";
  return std::string(setting);
}

void SavePhoneListsXml() {
  const PhoneState& phone = PhoneOfFiles();
  const std::string encoding = PhoneListWriteEncoding(app().shell.phonebooksencoding);
  SaveRecordFile(phone.IntContactFile, phone.IntListLoaded, encoding, "AddressBook", "AddressBookEntry",
                 phone.IntContactList, kContactFileFields);
  SaveRecordFile(phone.PhoneContactFile, phone.PhoneBookLoaded, encoding, "AddressBook", "AddressBookEntry",
                 phone.PhoneContactList, kContactFileFields);
  SaveRecordFile(phone.SimContactFile, phone.SimBookLoaded, "utf-8", "AddressBook", "AddressBookEntry",
                 phone.SimContactList, kContactFileFields);
  SaveRecordFile(phone.CallListFile, phone.CallsLoaded, encoding, "AllCalls", "Call", phone.CallList,
                 kCallFileFields);
  SaveListFile(phone.SmsFile, phone.SmsLoaded, encoding, "AllSMS", [&](std::string& out) {
    for (const SmsFileList& kind : kSmsFileLists) {
      const std::vector<SmsEntry>& list = phone.*kind.list;
      if (!HasEntries(list)) continue;
      for (const SmsEntry& message : list) AppendEntry(out, "SMS", message, kSmsFileFields, kind.type);
    }
  });
}

}  // namespace dw
