#pragma once
// Checked access to bytes read from a tag: every read says whether the bytes
// it asks for are there, so no reader ever looks outside what it holds.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace dw {

class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

  size_t Size() const { return bytes_.size(); }
  // count bytes from offset are all there (no overflow on huge values).
  bool Has(size_t offset, size_t count) const {
    return offset <= bytes_.size() && count <= bytes_.size() - offset;
  }

  // The fixed-width reads sit here so that readers walking thousands of
  // chunk headers pay no call for each one.
  std::optional<uint8_t> U8(size_t offset) const {
    if (!Has(offset, 1)) return std::nullopt;
    return At(offset);
  }
  std::optional<uint16_t> U16LE(size_t offset) const {
    if (!Has(offset, 2)) return std::nullopt;
    return static_cast<uint16_t>(At(offset) | At(offset + 1) << 8);
  }
  std::optional<uint32_t> U32LE(size_t offset) const {
    if (!Has(offset, 4)) return std::nullopt;
    return At(offset) | At(offset + 1) << 8 | At(offset + 2) << 16 | At(offset + 3) << 24;
  }
  std::optional<uint32_t> U32BE(size_t offset) const {
    if (!Has(offset, 4)) return std::nullopt;
    return At(offset) << 24 | At(offset + 1) << 16 | At(offset + 2) << 8 | At(offset + 3);
  }

  // Up to count bytes from offset, cut at the end; empty past it.
  std::string_view Bytes(size_t offset, size_t count) const {
    if (offset >= bytes_.size()) return {};
    return bytes_.substr(offset, count);
  }

  // First occurrence of needle at or after `from`, or npos.
  size_t Find(std::string_view needle, size_t from = 0) const { return bytes_.find(needle, from); }

  static constexpr size_t npos = std::string_view::npos;

 private:
  uint32_t At(size_t offset) const { return static_cast<uint8_t>(bytes_[offset]); }

  std::string_view bytes_;
};

}  // namespace dw
