#pragma once
// RDS groups as a station sends them, block by block, for decoder tests:
// 0A (programme service name, alternative frequencies, flags) and 2A
// (radio text).
#include <linux/videodev2.h>

#include <cstdint>
#include <string>
#include <vector>

namespace dw::test {

struct RdsStation {
  uint16_t pi = 0;
  std::string ps;  // 8 characters
  std::string rt;  // up to 64 characters
  int pty = 0;
  bool tp = false;
  bool ta = false;
  std::vector<int32_t> af;  // FM frequencies in 10 kHz units
};

inline std::vector<v4l2_rds_data> Blocks(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
  std::vector<v4l2_rds_data> out;
  const uint16_t words[] = {a, b, c, d};
  for (uint8_t n = 0; n < 4; ++n)
    out.push_back({static_cast<uint8_t>(words[n] & 0xFF), static_cast<uint8_t>(words[n] >> 8),
                   static_cast<uint8_t>(n | n << 3)});
  return out;
}

inline uint16_t Pair(const std::string& s, size_t i) {
  const auto at = [&](size_t k) { return static_cast<uint8_t>(k < s.size() ? s[k] : ' '); };
  return static_cast<uint16_t>(at(i) << 8 | at(i + 1));
}

// Segment 0 to 3 of the name; block C carries the alternative frequencies
// two codes at a time, the count first.
inline std::vector<v4l2_rds_data> Group0A(const RdsStation& s, int segment) {
  std::vector<uint8_t> codes{static_cast<uint8_t>(224 + s.af.size())};
  for (int32_t f : s.af) codes.push_back(static_cast<uint8_t>((f - 8750) / 10));
  if (codes.size() % 2) codes.push_back(205);  // filler
  const size_t pair = static_cast<size_t>(segment) % (codes.size() / 2);
  const uint16_t c = static_cast<uint16_t>(codes[pair * 2] << 8 | codes[pair * 2 + 1]);
  const uint16_t b = static_cast<uint16_t>((s.tp ? 1 << 10 : 0) | (s.pty & 31) << 5 | (s.ta ? 1 << 4 : 0) | 1 << 3 |
                                           (segment & 3));
  return Blocks(s.pi, b, c, Pair(s.ps, static_cast<size_t>(segment & 3) * 2));
}

// A segment of the text (ended by a carriage return).
inline std::vector<v4l2_rds_data> Group2A(const RdsStation& s, int segment) {
  std::string rt = s.rt.substr(0, 64);
  if (rt.size() < 64) rt += '\r';
  // Past the text's last segment the segments come round again.
  const int segments = static_cast<int>((rt.size() + 3) / 4);
  segment %= segments;
  const size_t at = static_cast<size_t>(segment) * 4;
  const uint16_t b = static_cast<uint16_t>(2 << 12 | (s.tp ? 1 << 10 : 0) | (s.pty & 31) << 5 | segment);
  return Blocks(s.pi, b, Pair(rt, at), Pair(rt, at + 2));
}

}  // namespace dw::test
