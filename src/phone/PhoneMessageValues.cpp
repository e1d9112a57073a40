#include "phone/PhoneMessageValues.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "shell/Numbers.h"
#include "shell/Text.h"

namespace dw {
namespace {

bool IsMessageDigit(char c) { return c >= '0' && c <= '9'; }

// Digits from text[at], at least min and at most max of them; the value,
// with at moved past them. Empty when there are too few.
std::optional<int> TakeDigits(std::string_view text, size_t& at, size_t min, size_t max) {
  size_t n = 0;
  int value = 0;
  while (at + n < text.size() && n < max && IsMessageDigit(text[at + n])) value = value * 10 + (text[at + n++] - '0');
  if (n < min) return std::nullopt;
  at += n;
  return value;
}

bool TakeChar(std::string_view text, size_t& at, char c) {
  if (at >= text.size() || text[at] != c) return false;
  ++at;
  return true;
}

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

bool IsRealDay(int y, int m, int d) {
  static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m < 1 || m > 12 || d < 1) return false;
  return d <= kDays[m - 1] + (m == 2 && IsLeapYear(y) ? 1 : 0);
}

struct MessageDate {
  int year;
  int month;
  int day;
};

// Year first: "yyyy/mm/dd" or "yyyy-mm-dd".
std::optional<MessageDate> YearFirstDate(std::string_view t) {
  size_t at = 0;
  const auto y = TakeDigits(t, at, 4, 4);
  if (!y || at >= t.size() || (t[at] != '/' && t[at] != '-')) return std::nullopt;
  const char sep = t[at++];
  const auto m = TakeDigits(t, at, 1, 2);
  if (!m || !TakeChar(t, at, sep)) return std::nullopt;
  const auto d = TakeDigits(t, at, 1, 2);
  if (!d || at != t.size()) return std::nullopt;
  return MessageDate{*y, *m, *d};
}

// Year last: "dd.mm.yyyy" or "mm/dd/yyyy".
std::optional<MessageDate> YearLastDate(std::string_view t) {
  size_t at = 0;
  const auto first = TakeDigits(t, at, 1, 2);
  if (!first || at >= t.size() || (t[at] != '.' && t[at] != '/')) return std::nullopt;
  const char sep = t[at++];
  const auto second = TakeDigits(t, at, 1, 2);
  if (!second || !TakeChar(t, at, sep)) return std::nullopt;
  const auto y = TakeDigits(t, at, 4, 4);
  if (!y || at != t.size()) return std::nullopt;
  if (sep == '.') return MessageDate{*y, *second, *first};
  return MessageDate{*y, *first, *second};
}

std::string WithoutControlCharacters(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out += c;
  return out;
}

}  // namespace

std::string GetXmlAttr(const std::string& name, const pugi::xml_node& element) {
  const pugi::xml_attribute attribute = element.attribute(name.c_str());
  if (!attribute) return {};
  std::string value = attribute.value();
  if (value.size() < 2 || value[0] != '0' || (value[1] != 'x' && value[1] != 'X')) return value;
  std::string out;
  out.reserve(value.size() + 4);
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '0' && i + 1 < value.size() && value[i + 1] == 'x') {
      out += "&H";
      ++i;
    } else {
      out += value[i];
    }
  }
  return out;
}

std::string XmlElementText(const pugi::xml_node& element) {
  std::string text;
  XmlElementTextTo(element, text);
  return text;
}

namespace {

// The text a node adds to its element's text: a text or CDATA node's, or
// the text an element holds as its own value.
const char* PhoneNodeOwnText(const pugi::xml_node& node) {
  switch (node.type()) {
    case pugi::node_element:
    case pugi::node_pcdata:
    case pugi::node_cdata: return node.value();
    default: return "";
  }
}

// The node's own text added to out, up to out's size of most bytes (the
// rest of a longer text is not even measured).
void AppendOwnText(const pugi::xml_node& node, std::string& out, size_t most) {
  const char* own = PhoneNodeOwnText(node);
  out.append(own, strnlen(own, most - out.size()));
}

// The element's text written into out, which stops growing at most bytes:
// the walk ends there, however much text the element holds past them.
void ElementTextTo(const pugi::xml_node& element, std::string& out, size_t most) {
  out.clear();
  if (!element) return;
  AppendOwnText(element, out, most);
  pugi::xml_node node = element.first_child();
  while (node && out.size() < most) {
    AppendOwnText(node, out, most);
    if (node.first_child()) {
      node = node.first_child();
      continue;
    }
    while (node && node != element && !node.next_sibling()) node = node.parent();
    if (!node || node == element) break;
    node = node.next_sibling();
  }
}

}  // namespace

std::string XmlElementTextUpTo(const pugi::xml_node& element, size_t maxBytes) {
  // One byte more than is kept tells whether the text goes on, and where
  // the character at the cut starts.
  std::string text;
  ElementTextTo(element, text, maxBytes + 1);
  if (text.size() <= maxBytes) return text;
  size_t cut = maxBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  text.resize(cut);
  return text;
}

void XmlElementTextTo(const pugi::xml_node& element, std::string& out) {
  ElementTextTo(element, out, std::string::npos);
}

std::optional<int16_t> ReadPhoneInt16(std::string_view text) { return num::ToInt16(num::LeadingNumber(text)); }

std::optional<bool> ReadPhoneSwitch(std::string_view text) { return num::ParseSwitch(text); }

std::string ReadPhoneDate(std::string_view text) {
  const std::string_view t = text::TrimSpaces(text);
  std::optional<MessageDate> date = YearFirstDate(t);
  if (!date) date = YearLastDate(t);
  if (!date || !IsRealDay(date->year, date->month, date->day)) return WithoutControlCharacters(text);
  char out[40];
  std::snprintf(out, sizeof out, "%04d/%02d/%02d", date->year, date->month, date->day);
  return out;
}

std::string ReadPhoneTime(std::string_view text) {
  const std::string_view t = text::TrimSpaces(text);
  size_t at = 0;
  const auto h = TakeDigits(t, at, 1, 2);
  if (!h || !TakeChar(t, at, ':')) return {};
  const auto m = TakeDigits(t, at, 2, 2);
  if (!m) return {};
  if (at != t.size()) {
    const auto s = TakeChar(t, at, ':') ? TakeDigits(t, at, 2, 2) : std::nullopt;
    if (!s || at != t.size() || *s > 59) return {};
  }
  if (*h > 23 || *m > 59) return {};
  char out[32];
  std::snprintf(out, sizeof out, "%02d:%02d", *h, *m);
  return out;
}

}  // namespace dw
