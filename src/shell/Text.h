#pragma once
// Text rules shared by every reader: UTF-8 inside, Windows-1252 fallback for
// files that are not valid UTF-8, CR LF / CR / LF line ends, ASCII case folding.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dw::text {

// Bytes as UTF-8: valid UTF-8 stays as it is, anything else is read as
// Windows-1252. NUL bytes are kept.
std::string DecodeBytes(std::string_view bytes);

// Splits at CR LF, CR alone or LF alone. A final line end does not make an
// extra empty line; a text without any line end is one line.
std::vector<std::string> SplitLines(std::string_view text);

// The character at byte i, and i moved past it. A byte that does not start
// a valid UTF-8 sequence gives nullopt and i moves one byte on.
std::optional<char32_t> DecodeUtf8At(std::string_view s, size_t& i);
// Appends one character (code point) as UTF-8.
void AppendUtf8(std::string& out, char32_t cp);

// Reads a whole text file as decoded lines; nullopt when it cannot be read
// (missing, a folder, no permission).
std::optional<std::vector<std::string>> ReadLines(const std::string& path);
// The one reader of every text file: a whole file's bytes, a UTF-8
// byte-order mark at the start skipped; nullopt when it cannot be read.
std::optional<std::string> ReadBytes(const std::string& path);
// Reads a whole file's bytes (as ReadBytes), decoded; nullopt when it cannot be read.
std::optional<std::string> ReadText(const std::string& path);

// The pieces of s between the separators: "a,,b" gives "a", "", "b"; an
// empty text gives one empty piece. The pieces point into s.
std::vector<std::string_view> SplitAt(std::string_view s, char separator);

inline char ToLowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
char ToUpperAscii(char c);
std::string ToLower(std::string_view s);
std::string ToUpper(std::string_view s);
bool IEquals(std::string_view a, std::string_view b);
// Whether text begins with prefix, ASCII case-folded; an empty prefix begins every text.
bool IStartsWith(std::string_view text, std::string_view prefix);
// <0, 0, >0 comparing ASCII case-folded.
int ICompare(std::string_view a, std::string_view b);

// Removes leading and trailing spaces (only spaces: tabs are text).
std::string_view TrimSpaces(std::string_view s);

// A text in double quotes, as the dispatcher queues its own texts.
std::string Quoted(std::string_view text);
// A whole number with at least two digits, the sign before them: 5 -> "05", -1 -> "-01".
std::string AtLeastTwoDigits(int64_t n);

// Number of characters (code points) in UTF-8 text.
size_t CharCount(std::string_view utf8);

}  // namespace dw::text
