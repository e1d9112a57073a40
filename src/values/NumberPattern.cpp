/*
 * Writes doubles as text, either by a pattern or in general form. For a pattern, Parse reduces it
 * to counts and literal text, the absolute value is printed with fixed decimals, and the digits
 * are then trimmed, filled and grouped before the sign and literals go around them. The separators
 * come in as an argument, and UserNumberSymbols supplies the user's own. A value that is not
 * finite gives empty text in both forms.
 */
#include "values/NumberPattern.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cmath>
#include <charconv>
#include <cstdio>

namespace dw {

namespace {

// More decimals than a double holds are written as zeros.
constexpr int kMostPrintedDecimals = 30;

// Holds counts, not positions: "0#0" and "00" leave the same integerZeros of 2, and a "#" before
// the point is not counted.
struct Pattern {
  std::string prefix;
  std::string suffix;
  int integerZeros = 0;
  bool grouping = false;
  bool point = false;
  int fractionZeros = 0;
  int fractionHashes = 0;
};

Pattern Parse(std::string_view p) {
  Pattern out;
  bool placeholderSeen = false;
  // Text after the first placeholder goes to the suffix even between digits, so "0-0" writes 12 as
  // "12-".
  auto literal = [&](std::string_view text) { (placeholderSeen ? out.suffix : out.prefix) += text; };
  for (size_t i = 0; i < p.size(); ++i) {
    const char c = p[i];
    if (c == '"') {
      const size_t end = p.find('"', i + 1);
      // A quote that is never closed takes the rest of the pattern as text.
      literal(p.substr(i + 1, end == std::string_view::npos ? std::string_view::npos : end - i - 1));
      if (end == std::string_view::npos) break;
      i = end;
    } else if (c == '\\') {
      if (i + 1 < p.size()) literal(p.substr(++i, 1));
    } else if (c == '0' || c == '#') {
      placeholderSeen = true;
      if (out.point)
        ++(c == '0' ? out.fractionZeros : out.fractionHashes);
      else if (c == '0')
        ++out.integerZeros;
    } else if (c == '.' && !out.point) {
      placeholderSeen = true;
      out.point = true;
    } else if (c == ',' && placeholderSeen && !out.point) {
      out.grouping = true;
    } else {
      literal(p.substr(i, 1));
    }
  }
  return out;
}

// The separator goes in where the digits left are a multiple of three: "1234567" gets it before
// "2" and before "5".
std::string Grouped(const std::string& digits, const std::string& separator) {
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
    out += digits[i];
  }
  return out;
}

}  // namespace

NumberSymbols NumberSymbolsOf(locale_t locale) {
  NumberSymbols s;
  if (!locale) return s;
  // Copied into a string at once, because the pointer belongs to the locale, which
  // UserNumberSymbols frees afterwards.
  const std::string decimal = ::nl_langinfo_l(RADIXCHAR, locale);
  const std::string thousands = ::nl_langinfo_l(THOUSEP, locale);
  if (!decimal.empty()) s.decimal = decimal;
  s.thousands = !thousands.empty() ? thousands : s.decimal == "," ? "." : ",";
  return s;
}

const NumberSymbols& UserNumberSymbols() {
  static const NumberSymbols symbols = [] {
    locale_t user = ::newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    NumberSymbols s = NumberSymbolsOf(user);
    if (user) ::freelocale(user);
    return s;
  }();
  return symbols;
}

std::string FormatNumberPattern(double value, std::string_view pattern, const NumberSymbols& symbols) {
  if (!std::isfinite(value)) return {};
  const Pattern p = Parse(pattern);
  const int decimals = p.fractionZeros + p.fractionHashes;
  const int printed = std::min(decimals, kMostPrintedDecimals);
  // A double has at most 309 whole digits; the decimals are limited above.
  char buffer[400];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed, printed);
  if (written.ec != std::errc()) return {};
  const std::string digits(buffer, written.ptr);

  const size_t dot = digits.find('.');
  std::string whole = digits.substr(0, dot);
  std::string fraction = dot == std::string::npos ? std::string() : digits.substr(dot + 1);
  fraction.append(static_cast<size_t>(decimals - printed), '0');
  // "#" places show a digit only where it is not a trailing zero.
  while (fraction.size() > static_cast<size_t>(p.fractionZeros) && fraction.back() == '0') fraction.pop_back();
  // The lone zero goes, so "#.##" writes 0.5 as ".5"; a "0" place puts it back below.
  if (whole == "0") whole.clear();
  if (whole.size() < static_cast<size_t>(p.integerZeros))
    whole.insert(0, static_cast<size_t>(p.integerZeros) - whole.size(), '0');
  // Judged on the rounded digits: -0.4 under "0" becomes "0", without a minus.
  const bool zero = whole.find_first_not_of('0') == std::string::npos &&
                    fraction.find_first_not_of('0') == std::string::npos;

  std::string out = p.prefix;
  if (value < 0 && !zero) out += '-';
  // Zeros are filled in before grouping, so "0,000" writes 12 as "0,012".
  out += p.grouping ? Grouped(whole, symbols.thousands) : whole;
  if (p.point && !fraction.empty()) out += symbols.decimal;
  out += fraction;
  out += p.suffix;
  return out;
}

std::string GeneralNumberText(double value, const NumberSymbols& symbols) {
  if (!std::isfinite(value)) return {};
  char buffer[32];
  // Negative zero equals 0 and is replaced, which avoids "-0".
  const int n = std::snprintf(buffer, sizeof buffer, "%.15G", value == 0 ? 0.0 : value);
  if (n <= 0 || static_cast<size_t>(n) >= sizeof buffer) return {};
  std::string out;
  for (const char c : std::string_view(buffer, static_cast<size_t>(n))) {
    if (c == '.')
      out += symbols.decimal;
    else
      out += c;
  }
  return out;
}

}  // namespace dw
