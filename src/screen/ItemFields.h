#pragma once
// How the screen's item members read the fields of a skin item line. Every
// reader answers "nothing" instead of failing, so that each record field is
// set on its own: a field that is missing or does not convert leaves only
// that field at its initial value.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dw::items {

// The line cut at every separator; an empty line has no fields at all.
std::vector<std::string_view> SplitFields(std::string_view line, char separator = ',');

// Field i, or nothing past the end.
std::optional<std::string_view> Field(const std::vector<std::string_view>& fields, size_t i);

// The whole field as a number in the locale's format ("&H" accepted),
// rounded to the nearest whole number, halves to even; nothing when the
// text is not a number or the result does not fit.
std::optional<int32_t> Whole32(std::optional<std::string_view> field);
std::optional<int16_t> Whole16(std::optional<std::string_view> field);
// The same reading, not rounded (fractional pixels).
std::optional<double> Strict(std::optional<std::string_view> field);
// The number the field begins with, "." as decimal point; 0 without one.
std::optional<double> Leading(std::optional<std::string_view> field);

// red + green * 256 + blue * 65536 from three whole-number fields; nothing
// when any part fails or the sum does not fit in 32 bits.
std::optional<int32_t> ColourOf(std::optional<std::string_view> red, std::optional<std::string_view> green,
                                std::optional<std::string_view> blue);

// Blanks removed at both ends.
std::optional<std::string> Trimmed(std::optional<std::string_view> field);
// The first and last characters dropped, whatever they are; nothing for a
// text shorter than two characters.
std::optional<std::string> Unquoted(std::optional<std::string_view> text);

// Every occurrence of what (compared without regard to ASCII case) removed
// in one pass from left to right.
std::string RemoveAllNoCase(std::string_view text, std::string_view what);
// The same with each occurrence replaced by with; the replacements are not
// searched again.
std::string ReplaceAllNoCase(std::string_view text, std::string_view what, std::string_view with);
bool ContainsNoCase(std::string_view text, std::string_view what);

// value * shown / design, the way positions scale from design pixels to
// shown pixels; nothing when the design size is 0.
std::optional<double> Scaled(double value, int32_t shown, int32_t design);

// "a>>b" becomes "b>>a": the text after the first ">>", ">>", the text
// before it. Nothing when the text holds no ">>".
std::optional<std::string> SwapAlternatives(std::string_view text);

}  // namespace dw::items
