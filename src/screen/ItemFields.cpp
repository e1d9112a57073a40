/*
 * Turns the separated text of a skin item line into typed values. SplitFields cuts the line, Field
 * picks a piece by position, and the converters take that optional directly, so an absent field
 * passes through as nothing without a test at the call. The pieces are views into the caller's
 * line, which has to outlive them, while text results are strings of their own.
 */
#include "screen/ItemFields.h"

#include <limits>

#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/Text.h"

namespace dw::items {
namespace {

// Read from the app at every strict conversion, so a changed setting applies from the next field
// on.
bool DecimalComma() { return app().shell.DecimalComma; }

}  // namespace

std::vector<std::string_view> SplitFields(std::string_view line, char separator) {
  std::vector<std::string_view> fields;
  if (line.empty()) return fields;
  // Empty fields keep their place: "a,,b" gives "a", "", "b", and "a," gives "a" and "", because a
  // start equal to the line's length still yields an empty last piece.
  size_t start = 0;
  for (;;) {
    const size_t at = line.find(separator, start);
    if (at == std::string_view::npos) {
      fields.push_back(line.substr(start));
      return fields;
    }
    fields.push_back(line.substr(start, at - start));
    start = at + 1;
  }
}

std::optional<std::string_view> Field(const std::vector<std::string_view>& fields, size_t i) {
  if (i >= fields.size()) return std::nullopt;
  return fields[i];
}

std::optional<double> Strict(std::optional<std::string_view> field) {
  if (!field) return std::nullopt;
  return num::StrictNumber(*field, DecimalComma());
}

std::optional<int32_t> Whole32(std::optional<std::string_view> field) {
  auto v = Strict(field);
  return v ? num::ToInt32(*v) : std::nullopt;
}

std::optional<int16_t> Whole16(std::optional<std::string_view> field) {
  auto v = Strict(field);
  return v ? num::ToInt16(*v) : std::nullopt;
}

std::optional<double> Leading(std::optional<std::string_view> field) {
  if (!field) return std::nullopt;
  return num::LeadingNumber(*field);
}

std::optional<int32_t> ColourOf(std::optional<std::string_view> red, std::optional<std::string_view> green,
                                std::optional<std::string_view> blue) {
  auto r = Whole32(red), g = Whole32(green), b = Whole32(blue);
  if (!r || !g || !b) return std::nullopt;
  // Summed in 64 bits because the parts are not held to 0 to 255. 255, 128, 0 gives 255 + 32768 =
  // 33023, while a blue of 32768 alone gives 2147483648, one too many for the result.
  const int64_t sum = int64_t{*r} + int64_t{*g} * 256 + int64_t{*b} * 65536;
  if (sum < std::numeric_limits<int32_t>::min() || sum > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<int32_t>(sum);
}

std::optional<std::string> Trimmed(std::optional<std::string_view> field) {
  if (!field) return std::nullopt;
  return std::string(text::TrimSpaces(*field));
}

std::optional<std::string> Unquoted(std::optional<std::string_view> text) {
  if (!text || text->size() < 2) return std::nullopt;
  return std::string(text->substr(1, text->size() - 2));
}

namespace {
size_t FindNoCase(std::string_view text, std::string_view what, size_t from) {
  if (what.empty()) return from <= text.size() ? from : std::string_view::npos;
  // Adding on the left avoids an unsigned subtraction that would wrap when what is longer than
  // text.
  for (size_t i = from; i + what.size() <= text.size(); ++i)
    if (text::IEquals(text.substr(i, what.size()), what)) return i;
  return std::string_view::npos;
}
}  // namespace

std::string ReplaceAllNoCase(std::string_view text, std::string_view what, std::string_view with) {
  // An empty search text would match at from without moving it on, and the loop below would never
  // end.
  if (what.empty()) return std::string(text);
  std::string out;
  size_t from = 0;
  // from advances through text and not through out, so inserted text is never matched.
  for (size_t at; (at = FindNoCase(text, what, from)) != std::string_view::npos; from = at + what.size())
    out.append(text.substr(from, at - from)).append(with);
  out.append(text.substr(from));
  return out;
}

std::string RemoveAllNoCase(std::string_view text, std::string_view what) { return ReplaceAllNoCase(text, what, ""); }

bool ContainsNoCase(std::string_view text, std::string_view what) {
  return FindNoCase(text, what, 0) != std::string_view::npos;
}

std::optional<double> Scaled(double value, int32_t shown, int32_t design) {
  if (design == 0) return std::nullopt;
  // value is a double, so nothing is cut off on the way: 10 * 1280 / 800 gives 16.
  return value * shown / design;
}

std::optional<std::string> SwapAlternatives(std::string_view text) {
  const size_t at = text.find(">>");
  if (at == std::string_view::npos) return std::nullopt;
  std::string out(text.substr(at + 2));
  out += ">>";
  out += text.substr(0, at);
  return out;
}

}  // namespace dw::items
