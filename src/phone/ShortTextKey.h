#pragma once
// A text of at most 16 bytes held as two words and its length, for the
// look-ups of a list fill that run once per row (a stored date, the end of
// a phone number): two keys are equal exactly when their texts are, and the
// hash is a few multiplications, with no call and no byte loop.
#include <cstdint>
#include <cstring>
#include <string_view>

namespace dw {

class ShortTextKey {
 public:
  static constexpr size_t kMostBytes = 16;

  // The key of text; one that does not Fit() when text is longer.
  static ShortTextKey Of(std::string_view text) {
    ShortTextKey key;
    const char* p = text.data();
    const size_t n = text.size();
    key.size_ = n;
    // Two loads that together cover every byte (they overlap for most
    // lengths); with the length in the key no two texts share one.
    if (n > kMostBytes) return key;
    if (n >= 8) {
      key.head_ = Load<uint64_t>(p);
      key.tail_ = Load<uint64_t>(p + n - 8);
    } else if (n >= 4) {
      key.head_ = Load<uint32_t>(p) | uint64_t{Load<uint32_t>(p + n - 4)} << 32;
    } else if (n > 0) {
      key.head_ = Byte(p[0]) | Byte(p[n / 2]) << 8 | Byte(p[n - 1]) << 16;
    }
    return key;
  }

  bool Fits() const { return size_ <= kMostBytes; }

  uint64_t Hash() const {
    uint64_t h = head_ * 0x9E3779B97F4A7C15ull + size_;
    h ^= tail_ + (h >> 29);
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
    h *= 0xC4CEB9FE1A85EC53ull;
    return h ^ (h >> 29);
  }

  bool operator==(const ShortTextKey&) const = default;

 private:
  template <class Word>
  static Word Load(const char* p) {
    Word w;
    std::memcpy(&w, p, sizeof w);
    return w;
  }
  static uint64_t Byte(char c) { return static_cast<unsigned char>(c); }

  uint64_t head_ = 0;
  uint64_t tail_ = 0;
  size_t size_ = 0;
};

}  // namespace dw
