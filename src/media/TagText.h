#pragma once
// Tag bytes to UTF-8 text. Single-byte tag texts follow the file rule (UTF-8
// when the bytes are valid UTF-8, else Windows-1252); texts declared UTF-8
// decode sequence by sequence with Windows-1252 for the bytes that are not.
#include <optional>
#include <string>
#include <string_view>

namespace dw::tagtext {

// The whole text as UTF-8 when it is valid UTF-8, else as Windows-1252.
std::string SingleByte(std::string_view bytes);
// Valid UTF-8 sequences as they are, every other byte as Windows-1252.
std::string Utf8OrWindows1252(std::string_view bytes);
// UTF-16 code units (an odd last byte is dropped); a surrogate without its
// partner becomes U+FFFD.
std::string Utf16(std::string_view bytes, bool bigEndian);
// The same text appended to out.
void AppendUtf16(std::string& out, std::string_view bytes, bool bigEndian);
// UTF-8 text as Windows-1252 bytes; nullopt when a character has no byte
// there (or the text is not UTF-8). SingleByte reads such bytes back.
std::optional<std::string> ToWindows1252(std::string_view utf8);
// UTF-8 text as UTF-16LE code units after the byte-order mark FF FE;
// invalid bytes become U+FFFD.
std::string ToUtf16LeWithMark(std::string_view utf8);

}  // namespace dw::tagtext
