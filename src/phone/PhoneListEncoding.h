#pragma once
// The byte encodings of the phone list files. Inside, text is UTF-8; a file
// is read in the encoding its byte-order mark or its XML declaration names
// and written in the one the settings name, through glibc's iconv.
#include <string>
#include <string_view>

namespace dw {

// Turns the bytes of an XML file into UTF-8, in place. The encoding is the
// byte-order mark's (UTF-8, UTF-16 either way round), else that of a UTF-16
// "<?" without one, else the declaration's, else UTF-8. False, with the
// reason in `why`, for an encoding iconv does not know or bytes that are
// not in it; a leading UTF-8 byte-order mark is kept (the parser skips it).
bool XmlBytesToUtf8(std::string& bytes, std::string* why);

// Whether files can be written in the encoding `name`: iconv knows it and
// the name carries no "//" option (those change what is written, not how).
bool CanWritePhoneListEncoding(std::string_view name);

// True for the names that mean UTF-8 itself, in any letter case.
bool IsUtf8EncodingName(std::string_view name);

// The UTF-8 text of a written document in the encoding `name`. A character
// the encoding cannot hold becomes the character reference "&#N;" (the
// document's markup is ASCII, so it lands only in text); no byte-order mark
// is written. False, with `why`, when iconv cannot convert at all.
bool Utf8ToEncoding(std::string_view utf8, std::string_view name, std::string& out, std::string* why);

// Appends a value as element text of an XML 1.0 document: "&", "<" and ">"
// escaped; the control characters XML forbids (all below 0x20 but TAB, LF
// and CR) and the non-characters U+FFFE and U+FFFF dropped, since written
// raw they would make the file unreadable; each byte that is not part of
// valid UTF-8 written as U+FFFD.
//
// As a value of a message to the phone program (kMessageValue), the double
// quote is escaped too, so the value may stand in an attribute, and TAB, LF
// and CR become character references, so that they reach the reader as
// they were and not as the blanks a parser makes of them in attributes.
enum class XmlTextUse { kFileText, kMessageValue };
void AppendXmlText(std::string& out, std::string_view value, XmlTextUse use = XmlTextUse::kFileText);

// Whether `bytes` are well-formed UTF-8 (no overlong forms, surrogates or
// code points above U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// Checks the characters of bytes from `at` on, one after another, until
// the check stands at or past `to` (at most three bytes past it, at the end
// of a character) and returns where it stands. A byte that starts no
// well-formed character is noted in `lastBad` and stepped over alone, so a
// check from the start reaches every ASCII byte: the text from there is
// UTF-8 when no bad byte was noted at or after it.
size_t CheckUtf8Run(std::string_view bytes, size_t at, size_t to, size_t& lastBad);

}  // namespace dw
