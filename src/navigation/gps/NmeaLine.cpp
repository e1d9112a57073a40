#include "navigation/gps/NmeaLine.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dw {
namespace {

// Powers of ten a double holds exactly.
constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
// Digits that always fit below 2^53: m / 10^n is then correctly rounded.
constexpr int kExactDigits = 15;

constexpr uint64_t kOnes = 0x0101010101010101ULL;
constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
constexpr uint64_t kCommas = kOnes * static_cast<uint8_t>(',');

// 0x80 in every byte of v that is 0, nothing elsewhere (no carries cross
// bytes, so each flag is exact).
uint64_t ZeroBytes(uint64_t v) { return ~(((v & kLow7) + kLow7) | v | kLow7); }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The word with its ASCII capitals made small, all eight bytes at once.
uint64_t FoldWord(uint64_t w) {
  const uint64_t low7 = w & kLow7;
  const uint64_t fromA = low7 + kOnes * (0x80 - 'A');      // high bit: byte >= 'A'
  const uint64_t pastZ = low7 + kOnes * (0x80 - 'Z' - 1);  // high bit: byte > 'Z'
  const uint64_t capital = (fromA ^ pastZ) & ~w & (kOnes * 0x80);
  return w | (capital >> 2);
}

// Notes where fields begin; the count stays in a register until the end.
class FieldCollector {
 public:
  explicit FieldCollector(NmeaLine& out) : start_(out.start.data()), out_(out) { start_[0] = 0; }
  void Comma(size_t at) {
    if (count_ >= NmeaLine::kMaxFields) return;  // the rest stays in the last field
    start_[count_++] = static_cast<uint32_t>(at + 1);
  }
  void End(size_t at) {
    start_[count_] = static_cast<uint32_t>(at + 1);
    out_.count = count_;
  }

 private:
  uint32_t* start_;
  size_t count_ = 1;
  NmeaLine& out_;
};

#if defined(__SSE2__)
// Loaded from kTailMask + k: its last k bytes are 0xFF, the others 0.
alignas(16) constexpr unsigned char kTailMask[32] = {
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// XORs the payload's bytes together and marks its commas (with kFields),
// sixteen bytes a step: the checksum and the fields in one pass.
template <bool kFields>
uint8_t ScanPayload(const char* p, size_t n, FieldCollector& fields) {
  const __m128i commas = _mm_set1_epi8(',');
  __m128i acc = _mm_setzero_si128();
  size_t i = 0;
  auto step = [&](__m128i v) {
    acc = _mm_xor_si128(acc, v);
    if constexpr (kFields)
      for (unsigned found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, commas))); found;
           found &= found - 1)
        fields.Comma(i + static_cast<size_t>(std::countr_zero(found)));
  };
  for (; i + 16 <= n; i += 16) step(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)));
  if (i < n && n >= 16) {
    // The last sixteen bytes again, those already counted masked to 0: no
    // comma, no change to the checksum.
    const size_t left = n - i;
    const __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + n - 16));
    const __m128i keep = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kTailMask + left));
    i = n - 16;
    step(_mm_and_si128(tail, keep));
  } else if (i < n) {
    alignas(16) char rest[16] = {};
    std::memcpy(rest, p + i, n - i);
    step(_mm_load_si128(reinterpret_cast<const __m128i*>(rest)));
  }
  acc = _mm_xor_si128(acc, _mm_srli_si128(acc, 8));
  acc = _mm_xor_si128(acc, _mm_srli_si128(acc, 4));
  acc = _mm_xor_si128(acc, _mm_srli_si128(acc, 2));
  acc = _mm_xor_si128(acc, _mm_srli_si128(acc, 1));
  return static_cast<uint8_t>(_mm_cvtsi128_si32(acc));
}
#else
// XORs the payload's bytes together and marks its commas (with
// kFields), eight bytes a step: the checksum and the fields in one pass.
template <bool kFields>
uint8_t ScanPayload(const char* p, size_t n, FieldCollector& fields) {
  if constexpr (std::endian::native != std::endian::little) {
    uint8_t x = 0;
    for (size_t i = 0; i < n; ++i) {
      x ^= static_cast<uint8_t>(p[i]);
      if (kFields && p[i] == ',') fields.Comma(i);
    }
    return x;
  }
  uint64_t acc = 0;
  size_t i = 0;
  auto step = [&](uint64_t w) {
    acc ^= w;
    if constexpr (kFields)
      for (uint64_t commas = ZeroBytes(w ^ kCommas); commas; commas &= commas - 1)
        fields.Comma(i + static_cast<size_t>(std::countr_zero(commas)) / 8);
  };
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    step(w);
  }
  if (i < n) {
    uint64_t w = 0;  // the missing bytes read as 0: no comma, no change to the checksum
    for (size_t k = 0; k < n - i; ++k) w |= static_cast<uint64_t>(static_cast<uint8_t>(p[i + k])) << (8 * k);
    step(w);
  }
  acc ^= acc >> 32;
  acc ^= acc >> 16;
  acc ^= acc >> 8;
  return static_cast<uint8_t>(acc);
}
#endif

template <bool kFields>
bool ReadLine(std::string_view line, NmeaLine& out) {
  if (line.empty() || line[0] != '$') return false;
  size_t end = line.size();
  if (line[end - 1] == '\r') --end;
  const char* payload = line.data() + 1;
  size_t length = end - 1;
  int expected = -1;
  out.checksum = NmeaChecksum::Absent;
  if (length >= 3 && payload[length - 3] == '*') {
    const int hi = HexDigit(payload[length - 2]), lo = HexDigit(payload[length - 1]);
    length -= 3;
    if (hi >= 0 && lo >= 0) expected = hi * 16 + lo;
    out.checksum = NmeaChecksum::Bad;
  } else if (const void* star = std::memchr(payload, '*', length)) {
    // A "*" not followed by two digits and the line's end.
    length = static_cast<size_t>(static_cast<const char*>(star) - payload);
    out.checksum = NmeaChecksum::Bad;
  }
  out.payload = payload;
  FieldCollector fields(out);
  const uint8_t sum = ScanPayload<kFields>(payload, length, fields);
  fields.End(length);
  if (expected >= 0 && sum == expected) out.checksum = NmeaChecksum::Good;
  out.id = kFields ? std::string_view(line.data(), 1 + out.Field(0).size()) : std::string_view();
  return true;
}

}  // namespace

bool SplitNmeaLine(std::string_view line, NmeaLine& out) { return ReadLine<true>(line, out); }

uint64_t NmeaIdKey(std::string_view id) {
  if (id.size() > 8) return 0;
  uint64_t w = 0;
  for (size_t i = 0; i < id.size(); ++i) w |= static_cast<uint64_t>(static_cast<uint8_t>(id[i])) << (8 * i);
  return FoldWord(w);
}

NmeaId ReadNmeaId(std::string_view line) {
  if (std::endian::native == std::endian::little && line.size() >= 8) {
    // Every real id is shorter than eight bytes: its comma is in the
    // line's first word, which is then the key once the rest is cut off.
    uint64_t w;
    std::memcpy(&w, line.data(), 8);
    if (const uint64_t commas = ZeroBytes(w ^ kCommas)) {
      const size_t length = static_cast<size_t>(std::countr_zero(commas)) / 8;
      const uint64_t kept = length == 0 ? 0 : w & (~0ULL >> (64 - 8 * length));
      return {line.substr(0, length), FoldWord(kept)};
    }
  }
  const std::string_view id = line.substr(0, std::min(line.find(','), line.size()));
  return {id, NmeaIdKey(id)};
}
bool CheckNmeaLine(std::string_view line, NmeaLine& out) { return ReadLine<false>(line, out); }

namespace {

// A run of digits from at: their value (the first kExactDigits of them)
// and count.
struct Digits {
  uint64_t value = 0;
  int count = 0;
};
Digits ReadDigits(std::string_view f, size_t& at, int keep) {
  Digits d;
  for (; at < f.size(); ++at) {
    const unsigned digit = static_cast<unsigned char>(f[at]) - '0';
    if (digit > 9) break;
    if (d.count++ < keep) d.value = d.value * 10 + digit;
  }
  return d;
}

}  // namespace

std::optional<double> NmeaNumber(std::string_view f) {
  size_t i = 0;
  bool negative = false;
  if (i < f.size() && (f[i] == '-' || f[i] == '+')) negative = f[i++] == '-';
  const size_t first = i;
  const Digits whole = ReadDigits(f, i, kExactDigits);
  Digits fraction;
  if (i < f.size() && f[i] == '.') {
    ++i;
    fraction = ReadDigits(f, i, kExactDigits - std::min(whole.count, kExactDigits));
  }
  if (i != f.size() || whole.count + fraction.count == 0) return std::nullopt;
  double value;
  if (whole.count + fraction.count <= kExactDigits) {
    const uint64_t m = whole.value * static_cast<uint64_t>(kPow10[fraction.count]) + fraction.value;
    value = static_cast<double>(m) / kPow10[fraction.count];
  } else {
    // Long fields: the library's correctly rounded reading; one too large
    // for a double does not convert.
    const auto [end, error] = std::from_chars(f.data() + first, f.data() + f.size(), value, std::chars_format::fixed);
    if (error != std::errc() || end != f.data() + f.size()) return std::nullopt;
  }
  return negative ? -value : value;
}

std::optional<double> NmeaDegrees(std::string_view f) {
  // The whole part as degrees × 100 + whole minutes, then the minutes'
  // decimals: exactly how the receiver wrote them, with no rounding on the way.
  constexpr int kWholeDigits = 18;
  constexpr int kMinuteDecimals = kExactDigits - 2;
  size_t i = 0;
  const Digits whole = ReadDigits(f, i, kWholeDigits);
  if (whole.count == 0 || whole.count > kWholeDigits) return std::nullopt;
  Digits decimals;
  if (i < f.size() && f[i] == '.') {
    ++i;
    decimals = ReadDigits(f, i, kMinuteDecimals);
  }
  if (i != f.size()) return std::nullopt;
  const int places = std::min(decimals.count, kMinuteDecimals);
  const uint64_t degrees = whole.value / 100;
  const double minutes =
      static_cast<double>((whole.value % 100) * static_cast<uint64_t>(kPow10[places]) + decimals.value) / kPow10[places];
  if (minutes >= 60) return std::nullopt;
  return static_cast<double>(degrees) + minutes / 60;
}

double NmeaLeadingNumber(std::string_view f) {
  size_t i = 0;
  if (i < f.size() && (f[i] == '-' || f[i] == '+')) ++i;
  bool dot = false;
  for (; i < f.size(); ++i) {
    if (f[i] == '.' && !dot) dot = true;
    else if (!IsDigit(f[i])) break;
  }
  return NmeaNumber(f.substr(0, i)).value_or(0);
}

}  // namespace dw
