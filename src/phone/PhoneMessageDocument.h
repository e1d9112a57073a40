#pragma once
// One message from the phone program, parsed: the document, and which of
// the elements the message handling looks for it holds. A message is
// refused whole, before any of it is used, when it is not well-formed, holds
// a DOCTYPE (no entity of the peer's is ever expanded), or is larger or
// deeper than any real message.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace dw {

// Far above real use (a book of 20,000 contacts with three numbers each is
// about 250,000 elements, nested four deep).
inline constexpr uint32_t kPhoneMessageMaxElements = 2'000'000;
inline constexpr uint32_t kPhoneMessageMaxDepth = 256;

// How a message is parsed: DOCTYPE nodes kept (to refuse the message, no
// entity expanded); the text an element holds before any child kept as the
// element's own value rather than a node of its own (most elements of a
// message hold one text: a book has a third as many nodes to build).
inline constexpr unsigned kPhoneMessageParseOptions =
    pugi::parse_default | pugi::parse_doctype | pugi::parse_embed_pcdata;

// The elements the handling looks for, by their exact names.
enum class PhoneElement : uint8_t {
  Error,
  Root,  // PhoneControl.NET
  Operator,
  BTDevices,
  BTDevice,
  BTService,
  InitDone,
  IncomingCall,
  SMSSent,
  IncomingSMS,
  AllSMS,
  SMS,
  InCall,
  SignalQuality,
  BatteryStatus,
  ConnectionLost,
  ConnectionRecovered,
  PhoneBooks,
  PhoneBook,
  PhoneBookEntry,
  Count
};

// What one forward pass over a message's text tells before parsing:
// whether a DOCTYPE stands anywhere in it, where the last opening tag
// starts, and from there (or from the start without one): at most how many
// elements and how many book entries follow (the count of "<" bounds the
// elements; they are counted exactly only when it passes
// kPhoneMessageMaxElements), and whether the text is UTF-8.
struct PhoneMessageScan {
  bool doctype = false;
  bool utf8 = true;
  size_t lastOpen = std::string_view::npos;
  size_t elementStartsAtMost = 0;
  size_t bookEntriesAtMost = 0;
};
PhoneMessageScan ScanPhoneMessage(std::string_view text, std::string_view openTag);

// One of an entry's fields (its first Name, Number or Type child) as the
// survey met it. A field of plain text is read right there: text is that
// text, in the document or in the message's own text (the same characters).
// Any other shape (a text and nodes, elements inside) is marked joined: its
// text is all the text below element, put together when it is used.
// (Plain members, in this order: a book has thousands of these, written
// once each.)
struct PhoneEntryField {
  std::string_view text;
  pugi::xml_node_struct* node = nullptr;  // the element, set for a joined field
  bool present = false;                   // false: the entry has no child of that name
  bool joined = false;

  pugi::xml_node element() const { return pugi::xml_node(node); }
};

// A PhoneBookEntry element and, when the survey could read them on its way
// (always, but for an entry holding another entry), its three fields.
struct PhoneBookEntryFields {
  pugi::xml_node entry;
  PhoneEntryField name;
  PhoneEntryField number;
  PhoneEntryField type;
  bool read = true;

  explicit PhoneBookEntryFields(pugi::xml_node e) : entry(e) {}
};

class PhoneMessageDocument {
 public:
  enum class Refusal { None, NotWellFormed, Doctype, TooManyElements, TooDeep };

  // Parses the text (UTF-8). Anything but None leaves the document empty.
  // The entries' fields may point into the text: it must stay as long as
  // they are used.
  Refusal Load(std::string_view text);
  // The same, with the element starts of the text already counted.
  Refusal Load(std::string_view text, const PhoneMessageScan& counted);

  bool Has(PhoneElement element) const { return (present_ >> static_cast<unsigned>(element)) & 1u; }
  // The first element of that name anywhere in the document, in document
  // order ("//Name"); a null node when there is none.
  pugi::xml_node First(PhoneElement element) const;
  // Every element of that name, in document order.
  const std::vector<pugi::xml_node>& All(PhoneElement element) const {
    return found_[static_cast<size_t>(element)];
  }
  // Every PhoneBookEntry element in document order (as All), each with its
  // fields as the survey read them.
  const std::vector<PhoneBookEntryFields>& BookEntries() const { return entries_; }

 private:
  // One walk over the whole document: counts and depth checked, each
  // element the handling looks for noted where it stands, and the book
  // entries' fields read as they pass, so no test has to walk the document
  // again. An entry of plain fields is read from the text instead, and the
  // walk passes over its nodes.
  Refusal Survey(std::string_view text);
  void Clear();

  pugi::xml_document doc_;
  uint32_t present_ = 0;
  std::array<std::vector<pugi::xml_node>, static_cast<size_t>(PhoneElement::Count)> found_;
  std::vector<PhoneBookEntryFields> entries_;
};

}  // namespace dw
