#pragma once
// How the values in the phone program's messages are read: attributes, the
// text of an element, numbers, switches, dates and times.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace dw {

// The attribute's text; "" when the element has no attribute of that name.
// A value starting "0x" or "0X" is hexadecimal to the phone program: every
// "0x" in it (lower-case x only) becomes "&H", the marker the number reading
// takes hexadecimal digits by, so "0x1F" reads 31 and "0X1F" reads 0.
std::string GetXmlAttr(const std::string& name, const pugi::xml_node& element);

// All the text below an element, its text and CDATA nodes joined in
// document order; "" for no element. A text an element keeps as its own
// value (a document parsed with pugi::parse_embed_pcdata keeps there the
// text that comes before its first child) counts where it stands, before
// the element's children. A walk that keeps no stack, however deep the
// element nests.
std::string XmlElementText(const pugi::xml_node& element);
// The same text written into out (replacing what it held), so a loop over
// many elements reuses one buffer.
void XmlElementTextTo(const pugi::xml_node& element, std::string& out);
// The element's text cut to its first maxBytes at most, at the start of a
// character: for a value kept as long as the program runs, which a peer's
// huge text must not make as large.
std::string XmlElementTextUpTo(const pugi::xml_node& element, size_t maxBytes);

// A 16-bit number from the start of a text (blanks skipped, "&H" for
// hexadecimal, no number reads 0), rounded with halves to the even
// neighbour; empty when it does not fit 16 bits.
std::optional<int16_t> ReadPhoneInt16(std::string_view text);

// "True"/"False" in any case, or a number (0 false, else true); empty for
// any other text, so the value it would set stays as it was.
std::optional<bool> ReadPhoneSwitch(std::string_view text);

// A date as the lists keep it, "yyyy/mm/dd": read from "yyyy/mm/dd",
// "yyyy-mm-dd", "dd.mm.yyyy" or "mm/dd/yyyy" (four-digit year, a real day).
// Any other text is kept as the phone sent it, control characters removed.
std::string ReadPhoneDate(std::string_view text);

// A time as the lists keep it, "hh:mm" (24-hour clock): read from "h:mm",
// "hh:mm" or "hh:mm:ss"; "" for any other text.
std::string ReadPhoneTime(std::string_view text);

}  // namespace dw
