/*
 * Reads numbers from text and narrows doubles to integers, keeping no state between calls.
 * LeadingNumber is lenient: it takes what it can from the front and gives 0 when there is no
 * number. StrictNumber wants the whole text to be a number and gives nullopt otherwise; both share
 * the prefix test and RadixDigits. The integer conversions, IntDiv included, round through
 * RoundHalfEven and report a value that does not fit as nullopt.
 */
#include "shell/Numbers.h"

#include <cmath>
#include <limits>
#include <string>

namespace dw::num {
namespace {

bool IsSkippedBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads "&H..." or "&O..." digits from s (which starts after the prefix),
// stopping at the first character that is not a digit of the base.
double RadixDigits(std::string_view s, int base, size_t* used) {
  uint64_t v = 0;
  size_t i = 0, n = 0;
  for (; i < s.size(); ++i) {
    int d = HexValue(s[i]);
    if (d < 0 || d >= base) break;
    // Sixteen digits fill at most 64 bits, so v cannot wrap. Later digits are still consumed and
    // counted in used, but leave v alone.
    if (++n <= 16) v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
  }
  if (used) *used = i;
  // A full 32-bit pattern reads signed, so &HFFFFFFFF is -1.
  if (v <= 0xFFFFFFFFull && v > 0x7FFFFFFFull) return static_cast<double>(static_cast<int32_t>(v));
  // &H8000 comes here and stays 32768, as does &H100000000, which gives 4294967296; only values
  // with bit 31 as their top bit turn negative.
  return static_cast<double>(v);
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

bool StartsRadix(std::string_view s, int* base) {
  if (s.size() < 2 || s[0] != '&') return false;
  char c = static_cast<char>(s[1] | 0x20);
  if (c == 'h') *base = 16;
  else if (c == 'o') *base = 8;
  else return false;
  return true;
}

}  // namespace

// Stops at the first character that cannot continue the number: "1 234.5 km" gives 1234.5.
// TimeToSeconds relies on this to stop at each colon, so "01:02:03" yields 1, 2 and 3.
double LeadingNumber(std::string_view text) {
  // Collect the characters of the number, skipping blanks wherever they are.
  std::string digits;
  size_t i = 0;
  auto skip = [&] { while (i < text.size() && IsSkippedBlank(text[i])) ++i; };
  skip();
  int base = 0;
  if (StartsRadix(text.substr(i), &base)) {
    i += 2;
    // Blanks are dropped first because RadixDigits would stop at them: "&HF F" gives 255, and a
    // bare "&H" gives 0.
    std::string compact;
    for (; i < text.size(); ++i) {
      if (IsSkippedBlank(text[i])) continue;
      int d = HexValue(text[i]);
      if (d < 0 || d >= base) break;
      compact += text[i];
    }
    size_t used = 0;
    return RadixDigits(compact, base, &used);
  }
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) digits += text[i++];
  bool sawDigit = false, sawPoint = false;
  for (;; ++i) {
    skip();
    if (i >= text.size()) break;
    char c = text[i];
    if (IsDigit(c)) { digits += c; sawDigit = true; continue; }
    if (c == '.' && !sawPoint) { digits += c; sawPoint = true; continue; }
    break;
  }
  if (!sawDigit) return 0.0;
  // Optional exponent: E or D, sign, digits. Only taken when digits follow.
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
    // A separate index, so that an exponent letter without digits is ignored: "5e" reads as 5.
    size_t j = i + 1;
    auto skipj = [&] { while (j < text.size() && IsSkippedBlank(text[j])) ++j; };
    skipj();
    // Written as "e" even for D, which strtod does not accept as an exponent letter: "1D3" gives
    // 1000.
    std::string exp = "e";
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exp += text[j++];
    bool expDigit = false;
    for (;; ++j) {
      skipj();
      if (j >= text.size() || !IsDigit(text[j])) break;
      if (exp.size() < 8) exp += text[j];
      expDigit = true;
    }
    if (expDigit) digits += exp;
  }
  // An exponent too large for a double gives infinity here, which StrictNumber refuses; ToInt32
  // then returns nullopt for it.
  double v = std::strtod(digits.c_str(), nullptr);
  return v;
}

std::optional<double> StrictNumber(std::string_view text, bool decimalComma) {
  std::string_view s = Trim(text);
  if (s.empty()) return std::nullopt;
  int base = 0;
  if (StartsRadix(s, &base)) {
    std::string_view rest = s.substr(2);
    if (rest.empty()) return std::nullopt;
    size_t used = 0;
    double v = RadixDigits(rest, base, &used);
    // Leftover characters make the text invalid: "&H1G" uses one of its two characters and is
    // refused.
    if (used != rest.size()) return std::nullopt;
    return v;
  }
  const char point = decimalComma ? ',' : '.';
  // Separators are dropped after the first digit and before the decimal point, without checking
  // group sizes. With decimalComma, "1.234,5" becomes "1234.5"; without it, "1,2" becomes 12.
  const char thousands = decimalComma ? '.' : ',';
  std::string clean;
  size_t i = 0;
  if (s[i] == '+' || s[i] == '-') clean += s[i++];
  bool sawDigit = false, sawPoint = false;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (IsDigit(c)) { clean += c; sawDigit = true; }
    else if (c == point && !sawPoint) { clean += '.'; sawPoint = true; }
    else if (c == thousands && !sawPoint && sawDigit) { /* grouping */ }
    else break;
  }
  if (!sawDigit) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::string exp = "e";
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) exp += s[j++];
    size_t start = j;
    while (j < s.size() && IsDigit(s[j])) exp += s[j++];
    // Unlike LeadingNumber, an exponent without digits refuses the whole text.
    if (j == start) return std::nullopt;
    clean += exp;
    i = j;
  }
  if (i != s.size()) return std::nullopt;
  double v = std::strtod(clean.c_str(), nullptr);
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<double> RoundHalfEven(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  return std::nearbyint(value);  // the default rounding mode is to nearest, ties to even
}

namespace {
template <typename T>
std::optional<T> RoundInto(double value) {
  // Rounding comes before the range test: for int16_t, 32767.4 becomes 32767 and fits, while
  // 32767.5 becomes 32768 and is refused.
  auto r = RoundHalfEven(value);
  if (!r) return std::nullopt;
  if (*r < static_cast<double>(std::numeric_limits<T>::min()) ||
      *r > static_cast<double>(std::numeric_limits<T>::max()))
    return std::nullopt;
  return static_cast<T>(*r);
}
}  // namespace

std::optional<int16_t> ToInt16(double value) { return RoundInto<int16_t>(value); }
std::optional<int32_t> ToInt32(double value) { return RoundInto<int32_t>(value); }
std::optional<uint8_t> ToByte(double value) { return RoundInto<uint8_t>(value); }

std::optional<bool> ParseSwitch(std::string_view text, bool decimalComma) {
  std::string_view s = Trim(text);
  // Only a is folded to lower case, so b must already be lower case.
  auto ieq = [](std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if ((a[i] | 0x20) != b[i]) return false;
    return true;
  };
  if (ieq(s, "true")) return true;
  if (ieq(s, "false")) return false;
  auto n = StrictNumber(s, decimalComma);
  if (!n) return std::nullopt;
  return *n != 0.0;
}

std::optional<int32_t> IntDiv(double a, double b) {
  // The operands are rounded before dividing: 7.5 and 2.5 become 8 and 2, giving 4. A divisor of
  // 0.4 becomes 0 and yields nullopt.
  auto ra = RoundHalfEven(a), rb = RoundHalfEven(b);
  if (!ra || !rb || *rb == 0.0) return std::nullopt;
  // Truncates toward zero, so -7 by 2 gives -3.
  double q = std::trunc(*ra / *rb);
  return ToInt32(q);
}

}  // namespace dw::num
