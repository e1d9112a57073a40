#include "phone/PhoneMessageDocument.h"

#include <array>
#include <cstring>
#include <vector>

namespace dw {
namespace {

constexpr std::array<const char*, static_cast<size_t>(PhoneElement::Count)> kPhoneElementNames = {
    "Error",         "PhoneControl.NET", "Operator",       "BTDevices",           "BTDevice",
    "BTService",     "InitDone",         "IncomingCall",   "SMSSent",             "IncomingSMS",
    "AllSMS",        "SMS",              "InCall",         "SignalQuality",       "BatteryStatus",
    "ConnectionLost", "ConnectionRecovered", "PhoneBooks", "PhoneBook",           "PhoneBookEntry",
};

constexpr size_t kLongestPhoneElementName = 19;

// The first letters of the names above: most elements of a message (a
// book's Name, Number and Type) are ruled out by their first letter.
constexpr std::array<bool, 256> kPhoneElementFirstLetters = [] {
  std::array<bool, 256> first{};
  for (const char* name : kPhoneElementNames) first[static_cast<unsigned char>(name[0])] = true;
  return first;
}();

// Run for every element of a message: only the names of its length are
// compared.
int PhoneElementIndex(const char* name) {
  static const auto byLength = [] {
    std::array<std::vector<int>, kLongestPhoneElementName + 1> table;
    for (size_t i = 0; i < kPhoneElementNames.size(); ++i)
      table[std::strlen(kPhoneElementNames[i])].push_back(static_cast<int>(i));
    return table;
  }();
  if (!kPhoneElementFirstLetters[static_cast<unsigned char>(name[0])]) return -1;
  const size_t length = ::strnlen(name, kLongestPhoneElementName + 1);
  if (length > kLongestPhoneElementName) return -1;
  for (const int i : byLength[length])
    if (std::memcmp(name, kPhoneElementNames[static_cast<size_t>(i)], length) == 0) return i;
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

// The library's own walk (no stack of ours, one call a node). Depth 0 is
// the document's top level; a node below depth 256 refuses the message.
class PhoneMessageSurveyWalker : public pugi::xml_tree_walker {
 public:
  using Found = std::array<std::vector<pugi::xml_node>, static_cast<size_t>(PhoneElement::Count)>;
  PhoneMessageSurveyWalker(uint32_t& present, Found& found) : present_(present), found_(found) {}

  PhoneMessageDocument::Refusal refusal = PhoneMessageDocument::Refusal::None;

  bool for_each(pugi::xml_node& node) override {
    if (static_cast<uint32_t>(depth()) > kPhoneMessageMaxDepth) {
      refusal = PhoneMessageDocument::Refusal::TooDeep;
      return false;
    }
    if (node.type() != pugi::node_element) return true;
    if (++elements_ > kPhoneMessageMaxElements) {
      refusal = PhoneMessageDocument::Refusal::TooManyElements;
      return false;
    }
    const int index = PhoneElementIndex(node.name());
    if (index >= 0) {
      present_ |= 1u << index;
      found_[static_cast<size_t>(index)].push_back(node);
    }
    return true;
  }

 private:
  uint32_t& present_;
  Found& found_;
  uint32_t elements_ = 0;
};

}  // namespace

void PhoneMessageDocument::Clear() {
  doc_.reset();
  present_ = 0;
  for (std::vector<pugi::xml_node>& nodes : found_) nodes.clear();
}

PhoneMessageScan ScanPhoneMessage(std::string_view text, std::string_view openTag) {
  constexpr std::string_view kDoctype = "<!DOCTYPE";
  PhoneMessageScan scan;
  // The character after each "<" decides which of the longer comparisons
  // can match at all.
  const char openSecond = openTag.size() > 1 ? openTag[1] : '\0';
  for (size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
    if (at + 1 >= text.size()) {
      if (text.substr(at).starts_with(openTag)) {
        scan.lastOpen = at;
        scan.elementStartsAtMost = 0;
      }
      break;
    }
    const char second = text[at + 1];
    if (second == '!' && text.substr(at).starts_with(kDoctype)) scan.doctype = true;
    if ((openTag.size() < 2 || second == openSecond) && text.substr(at).starts_with(openTag)) {
      scan.lastOpen = at;
      scan.elementStartsAtMost = 0;
    }
    if (IsNameStart(static_cast<unsigned char>(second))) ++scan.elementStartsAtMost;
  }
  return scan;
}

PhoneMessageDocument::Refusal PhoneMessageDocument::Load(std::string_view text) {
  return Load(text, ElementStartsAtMost(text));
}

PhoneMessageDocument::Refusal PhoneMessageDocument::Load(std::string_view text, size_t elementStartsAtMost) {
  Clear();
  if (elementStartsAtMost > kPhoneMessageMaxElements) return Refusal::TooManyElements;
  const pugi::xml_parse_result result =
      doc_.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_doctype, pugi::encoding_utf8);
  Refusal refusal = Refusal::None;
  if (!result) refusal = Refusal::NotWellFormed;
  for (pugi::xml_node child = doc_.first_child(); refusal == Refusal::None && child; child = child.next_sibling())
    if (child.type() == pugi::node_doctype) refusal = Refusal::Doctype;
  if (refusal == Refusal::None) refusal = Survey();
  if (refusal != Refusal::None) Clear();
  return refusal;
}

PhoneMessageDocument::Refusal PhoneMessageDocument::Survey() {
  PhoneMessageSurveyWalker walker(present_, found_);
  doc_.traverse(walker);
  return walker.refusal;
}

pugi::xml_node PhoneMessageDocument::First(PhoneElement element) const {
  const std::vector<pugi::xml_node>& nodes = found_[static_cast<size_t>(element)];
  return nodes.empty() ? pugi::xml_node{} : nodes.front();
}

}  // namespace dw
