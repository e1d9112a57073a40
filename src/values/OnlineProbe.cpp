#include "values/OnlineProbe.h"

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

namespace dw {

namespace {

// A routing table is a few lines per interface; anything far beyond that is
// not read on.
constexpr size_t kMaxLines = 4096;
constexpr uint32_t kRouteUp = 0x0001;
constexpr uint32_t kRouteReject = 0x0200;

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

bool AllZeros(std::string_view hex) {
  if (hex.empty()) return false;
  for (char c : hex)
    if (c != '0') return false;
  return true;
}

// The flags word as hexadecimal; nothing usable when it is not one.
bool ReadFlags(const std::string& word, uint32_t& flags) {
  if (word.empty() || word.size() > 8) return false;
  uint32_t v = 0;
  for (char c : word) {
    uint32_t d;
    if (c >= '0' && c <= '9') d = static_cast<uint32_t>(c - '0');
    else if (c >= 'a' && c <= 'f') d = static_cast<uint32_t>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F') d = static_cast<uint32_t>(c - 'A' + 10);
    else return false;
    v = v * 16 + d;
  }
  flags = v;
  return true;
}

bool UsableDefault(const std::string& flagsWord) {
  uint32_t flags = 0;
  return ReadFlags(flagsWord, flags) && (flags & kRouteUp) && !(flags & kRouteReject);
}

// Iface Destination Gateway Flags ...: a heading line, then one route each.
bool Ipv4HasDefault(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  for (size_t n = 0; n < kMaxLines && std::getline(in, line); ++n) {
    if (n == 0) continue;
    const auto w = Words(line);
    if (w.size() >= 4 && w[1].size() == 8 && AllZeros(w[1]) && UsableDefault(w[3])) return true;
  }
  return false;
}

// Destination, its prefix length, source, its prefix length, next hop,
// metric, use count, reference count, flags, interface; no heading line.
bool Ipv6HasDefault(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  for (size_t n = 0; n < kMaxLines && std::getline(in, line); ++n) {
    const auto w = Words(line);
    if (w.size() >= 9 && w[0].size() == 32 && AllZeros(w[0]) && w[1] == "00" && UsableDefault(w[8])) return true;
  }
  return false;
}

}  // namespace

bool HasDefaultRoute(const std::string& ipv4Table, const std::string& ipv6Table) {
  return Ipv4HasDefault(ipv4Table) || Ipv6HasDefault(ipv6Table);
}

}  // namespace dw
