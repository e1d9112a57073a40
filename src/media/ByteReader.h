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

  std::optional<uint8_t> U8(size_t offset) const;
  std::optional<uint16_t> U16LE(size_t offset) const;
  std::optional<uint32_t> U32LE(size_t offset) const;
  std::optional<uint32_t> U32BE(size_t offset) const;

  // Up to count bytes from offset, cut at the end; empty past it.
  std::string_view Bytes(size_t offset, size_t count) const;

  // First occurrence of needle at or after `from`, or npos.
  size_t Find(std::string_view needle, size_t from = 0) const;

  static constexpr size_t npos = std::string_view::npos;

 private:
  std::string_view bytes_;
};

}  // namespace dw
