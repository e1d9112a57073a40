#pragma once
// One NMEA line taken apart in place: its checksum checked and its fields
// found, in one pass over the bytes and without copying them.
//
//   NmeaLine l;
//   if (SplitNmeaLine("$GPGGA,123519,...,*47\r", l) && l.checksum != NmeaChecksum::Bad)
//     l.Field(6);  // "1"
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace dw {

enum class NmeaChecksum : uint8_t {
  Absent,  // no "*": nothing to check
  Good,
  Bad,  // "*" with digits that do not match, or without two hex digits
};

struct NmeaLine {
  // Fields past this many are not found (no sentence the fix reads has them).
  static constexpr size_t kMaxFields = 32;
  // The sentence id with its "$" ("$GPRMC"): the text before the first comma.
  std::string_view id;
  NmeaChecksum checksum = NmeaChecksum::Absent;
  // Field n (0 is the id without its "$"); "" past the last. The checksum
  // and the carriage return are not part of any field.
  std::string_view Field(size_t n) const {
    return n < count ? std::string_view(payload + start[n], start[n + 1] - 1 - start[n]) : std::string_view();
  }
  size_t count = 0;
  // Where each field begins in the payload (the text after "$"); one past
  // the last field's end in start[count]. Left unset beyond: a line is
  // taken apart without first clearing room for fields it does not have.
  const char* payload = nullptr;
  std::array<uint32_t, kMaxFields + 1> start;
};

// Takes apart a line that starts with "$" (without its line feed). False
// for any other line.
bool SplitNmeaLine(std::string_view line, NmeaLine& out);
// The same for a line whose fields are not needed: only the checksum is
// found; the id is left empty and the whole payload is field 0.
bool CheckNmeaLine(std::string_view line, NmeaLine& out);

// A sentence id ("$GPRMC") as one word with its ASCII capitals made small,
// byte i of the id in bits 8i to 8i+7, so that ids are compared without
// regard to case in one step; 0 for an id longer than eight bytes.
uint64_t NmeaIdKey(std::string_view id);

// The id of a line starting with "$" (the text before its first comma,
// or the whole line without one) and its key.
struct NmeaId {
  std::string_view text;
  uint64_t key = 0;
};
NmeaId ReadNmeaId(std::string_view line);

// A decimal number as NMEA writes it ("022.4", "-12.5"): an optional sign,
// digits with at most one ".", nothing else; read in the "C" locale
// whatever the system's own number format.
std::optional<double> NmeaNumber(std::string_view field);

// A latitude or longitude as degrees and minutes, "ddmm.mmmm" or
// "dddmm.mmmm", in decimal degrees: 4807.038 is 48 + 7.038 / 60. None for
// a field that is empty, holds anything but digits and one ".", or minutes
// of 60 or more.
std::optional<double> NmeaDegrees(std::string_view field);

// The number a field begins with, as far as it reads ("1" of "1x"); 0 when
// it begins with none.
double NmeaLeadingNumber(std::string_view field);

}  // namespace dw
