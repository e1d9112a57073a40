#include "phone/PhoneMessageDocument.h"

#include <array>
#include <cstring>
#include <memory>
#include <string>

namespace dw {
namespace {

constexpr std::array<const char*, static_cast<size_t>(PhoneElement::Count)> kPhoneElementNames = {
    "Error",         "PhoneControl.NET", "Operator",       "BTDevices",           "BTDevice",
    "BTService",     "InitDone",         "IncomingCall",   "SMSSent",             "IncomingSMS",
    "AllSMS",        "SMS",              "InCall",         "SignalQuality",       "BatteryStatus",
    "ConnectionLost", "ConnectionRecovered", "PhoneBooks", "PhoneBook",           "PhoneBookEntry",
};

// The "//Name" queries, compiled once.
const std::array<std::unique_ptr<pugi::xpath_query>, kPhoneElementNames.size()>& PhoneElementQueries() {
  static const auto queries = [] {
    std::array<std::unique_ptr<pugi::xpath_query>, kPhoneElementNames.size()> q;
    for (size_t i = 0; i < q.size(); ++i)
      q[i] = std::make_unique<pugi::xpath_query>((std::string("//") + kPhoneElementNames[i]).c_str());
    return q;
  }();
  return queries;
}

// Run for every element of a message: the length is compared first.
int PhoneElementIndex(const char* name) {
  static const auto lengths = [] {
    std::array<size_t, kPhoneElementNames.size()> n{};
    for (size_t i = 0; i < n.size(); ++i) n[i] = std::strlen(kPhoneElementNames[i]);
    return n;
  }();
  const size_t length = std::strlen(name);
  for (size_t i = 0; i < kPhoneElementNames.size(); ++i)
    if (lengths[i] == length && std::memcmp(name, kPhoneElementNames[i], length) == 0) return static_cast<int>(i);
  return -1;
}

bool IsNameStart(unsigned char c) {
  const unsigned char lower = c | 0x20;
  return (lower >= 'a' && lower <= 'z') || c == '_' || c == ':' || c >= 0x80;
}

// At most the number of elements the text can hold: each starts with "<"
// and a name. Counted before parsing, so a flood of tiny elements is
// refused without building a node for each.
size_t ElementStartsAtMost(std::string_view text) {
  size_t n = 0;
  for (size_t at = text.find('<'); at != std::string_view::npos && at + 1 < text.size(); at = text.find('<', at + 1))
    if (IsNameStart(static_cast<unsigned char>(text[at + 1]))) ++n;
  return n;
}

}  // namespace

PhoneMessageDocument::Refusal PhoneMessageDocument::Load(std::string_view text) {
  doc_.reset();
  present_ = 0;
  if (ElementStartsAtMost(text) > kPhoneMessageMaxElements) return Refusal::TooManyElements;
  const pugi::xml_parse_result result =
      doc_.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_doctype, pugi::encoding_utf8);
  Refusal refusal = Refusal::None;
  if (!result) refusal = Refusal::NotWellFormed;
  for (pugi::xml_node child = doc_.first_child(); refusal == Refusal::None && child; child = child.next_sibling())
    if (child.type() == pugi::node_doctype) refusal = Refusal::Doctype;
  if (refusal == Refusal::None) refusal = Survey();
  if (refusal != Refusal::None) {
    doc_.reset();
    present_ = 0;
  }
  return refusal;
}

PhoneMessageDocument::Refusal PhoneMessageDocument::Survey() {
  uint32_t elements = 0;
  uint32_t depth = 0;
  pugi::xml_node node = doc_.first_child();
  while (node) {
    if (node.type() == pugi::node_element) {
      if (++elements > kPhoneMessageMaxElements) return Refusal::TooManyElements;
      const int index = PhoneElementIndex(node.name());
      if (index >= 0) present_ |= 1u << index;
    }
    if (node.first_child()) {
      if (++depth > kPhoneMessageMaxDepth) return Refusal::TooDeep;
      node = node.first_child();
      continue;
    }
    while (node && !node.next_sibling()) {
      node = node.parent();
      if (node == doc_) return Refusal::None;
      --depth;
    }
    if (node) node = node.next_sibling();
  }
  return Refusal::None;
}

pugi::xml_node PhoneMessageDocument::First(PhoneElement element) const {
  if (!Has(element)) return {};
  return PhoneElementQueries()[static_cast<size_t>(element)]->evaluate_node(doc_).node();
}

pugi::xpath_node_set PhoneMessageDocument::All(PhoneElement element) const {
  if (!Has(element)) return {};
  return PhoneElementQueries()[static_cast<size_t>(element)]->evaluate_node_set(doc_);
}

}  // namespace dw
