/*
 * Assembles integers from single bytes, so the host's byte order plays no part; a read that does
 * not fit whole gives nullopt, never a partial value.
 */
#include "media/ByteReader.h"

namespace dw {
namespace {
// Where char is signed, 0x80 would widen to a negative int and its sign bits would spoil the bytes
// OR-ed above it.
uint8_t B(std::string_view s, size_t i) { return static_cast<uint8_t>(s[i]); }
}  // namespace

std::optional<uint8_t> ByteReader::U8(size_t offset) const {
  if (!Has(offset, 1)) return std::nullopt;
  return B(bytes_, offset);
}

std::optional<uint16_t> ByteReader::U16LE(size_t offset) const {
  if (!Has(offset, 2)) return std::nullopt;
  return static_cast<uint16_t>(B(bytes_, offset) | B(bytes_, offset + 1) << 8);
}

std::optional<uint32_t> ByteReader::U32LE(size_t offset) const {
  if (!Has(offset, 4)) return std::nullopt;
  // Widened before the shift: a uint8_t promotes to int, which 0x80 << 24 overflows.
  return static_cast<uint32_t>(B(bytes_, offset)) | static_cast<uint32_t>(B(bytes_, offset + 1)) << 8 |
         static_cast<uint32_t>(B(bytes_, offset + 2)) << 16 | static_cast<uint32_t>(B(bytes_, offset + 3)) << 24;
}

std::optional<uint32_t> ByteReader::U32BE(size_t offset) const {
  if (!Has(offset, 4)) return std::nullopt;
  return static_cast<uint32_t>(B(bytes_, offset)) << 24 | static_cast<uint32_t>(B(bytes_, offset + 1)) << 16 |
         static_cast<uint32_t>(B(bytes_, offset + 2)) << 8 | static_cast<uint32_t>(B(bytes_, offset + 3));
}

std::string_view ByteReader::Bytes(size_t offset, size_t count) const {
  // substr throws for an offset past the end but shortens a long count itself: 5 bytes from offset
  // 6 of 8 gives 2.
  if (offset >= bytes_.size()) return {};
  return bytes_.substr(offset, count);
}

size_t ByteReader::Find(std::string_view needle, size_t from) const { return bytes_.find(needle, from); }

}  // namespace dw
