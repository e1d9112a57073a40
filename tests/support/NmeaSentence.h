#pragma once
// A receiver's sentence from its body: "$" + body + "*" + its checksum + CR LF.
// The GPS tests and benchmarks build their streams with it.
#include <cstdio>
#include <string>
#include <string_view>

namespace dw::test {

inline std::string Nmea(std::string_view body) {
  unsigned sum = 0;
  for (char c : body) sum ^= static_cast<unsigned char>(c);
  char tail[8];
  std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
  return "$" + std::string(body) + tail;
}

}  // namespace dw::test
