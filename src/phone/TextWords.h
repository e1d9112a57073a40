#pragma once
// Text read eight bytes at a time: a word loaded, two runs of bytes
// compared word by word, and the letters 'A'..'Z' of a word folded to
// lower case. Used where names and tags are compared or keyed many times a
// message.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace dw {

// Eight bytes from p as one word.
inline uint64_t LoadWord(const char* p) {
  uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}

// The word with 'A'..'Z' in lower case: the same as folding each byte
// alone (bytes of 0x80 and above stay as they are), without a branch per
// byte.
inline uint64_t FoldedAsciiWord(uint64_t w) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kLows = 0x7F7F7F7F7F7F7F7Full;
  const uint64_t low = w & kLows;
  const uint64_t fromA = low + kOnes * (0x80 - 'A');      // high bit: byte >= 'A'
  const uint64_t pastZ = low + kOnes * (0x80 - 'Z' - 1);  // high bit: byte > 'Z'
  const uint64_t upper = (fromA ^ pastZ) & ~w & (kOnes * 0x80);
  return w | (upper >> 2);
}

// The word as it is, for SameWords.
struct SameWord {
  uint64_t operator()(uint64_t w) const { return w; }
};

// Whether a and b (size bytes each) are alike word by word once each word
// is passed through fold (SameWord{}, FoldedAsciiWord): whole words, the last
// one overlapping the one before (a byte compared twice changes nothing); a
// run shorter than a word as two overlapping halves, or padded with zero
// bytes below four. Where size is known at compile time this becomes a few
// compares of words, not a call.
template <class Fold>
[[gnu::always_inline]] inline bool SameWords(const char* a, const char* b, size_t size, Fold fold) {
  if (size >= 4 && size < 8) {
    // Two halves of four bytes, the second overlapping the first.
    uint32_t a1, a2, b1, b2;
    std::memcpy(&a1, a, 4);
    std::memcpy(&a2, a + size - 4, 4);
    std::memcpy(&b1, b, 4);
    std::memcpy(&b2, b + size - 4, 4);
    return fold(uint64_t{a1}) == fold(uint64_t{b1}) && fold(uint64_t{a2}) == fold(uint64_t{b2});
  }
  if (size < 4) {
    uint64_t wa = 0, wb = 0;
    std::memcpy(&wa, a, size);
    std::memcpy(&wb, b, size);
    return fold(wa) == fold(wb);
  }
  for (size_t i = 0; i + 8 < size; i += 8)
    if (fold(LoadWord(a + i)) != fold(LoadWord(b + i))) return false;
  return fold(LoadWord(a + size - 8)) == fold(LoadWord(b + size - 8));
}

}  // namespace dw
