/*
 * Fills a MemoryStatus from sysinfo, then takes available memory from the meminfo text, or free
 * memory when that text yields no figure.
 */
#include "platform/system/SystemMemoryReader.h"

#include <sys/sysinfo.h>

#include <charconv>
#include <fstream>
#include <limits>
#include <sstream>

namespace dw::platform {
namespace {

// /proc/meminfo is a few kilobytes; anything far larger is not it.
constexpr std::streamsize kMaxMeminfoBytes = 64 * 1024;

std::string ReadSmallFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::string text(static_cast<size_t>(kMaxMeminfoBytes), '\0');
  in.read(text.data(), kMaxMeminfoBytes);
  // A file shorter than the buffer sets the stream's fail bit, yet gcount still tells how much
  // arrived.
  text.resize(static_cast<size_t>(in.gcount()));
  return text;
}

}  // namespace

std::optional<uint64_t> ParseMemAvailable(const std::string& text) {
  static constexpr std::string_view kKey = "MemAvailable:";
  size_t at = 0;
  while (at < text.size()) {
    // Without a final newline find gives npos; min turns that into the text's end, so at = end + 1
    // cannot wrap to 0.
    const size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view line(text.data() + at, end - at);
    at = end + 1;
    if (!line.starts_with(kKey)) continue;
    size_t p = kKey.size();
    while (p < line.size() && line[p] == ' ') ++p;
    uint64_t kib = 0;
    const auto [ptr, ec] = std::from_chars(line.data() + p, line.data() + line.size(), kib);
    if (ec != std::errc() || ptr == line.data() + p) return std::nullopt;
    // Checked before multiplying, since the product would wrap silently; "2048 kB" passes and
    // gives 2097152.
    if (kib > std::numeric_limits<uint64_t>::max() / 1024) return std::nullopt;
    return kib * 1024;
  }
  return std::nullopt;
}

std::optional<MemoryStatus> SystemMemoryReader::Read() const {
  struct sysinfo info {};
  if (::sysinfo(&info) != 0) return std::nullopt;
  // The counts below are in units of mem_unit bytes; a unit of 0 would turn them all into zero.
  const uint64_t unit = info.mem_unit == 0 ? 1 : info.mem_unit;
  MemoryStatus s;
  s.totalPhys = static_cast<uint64_t>(info.totalram) * unit;
  s.totalPageFile = static_cast<uint64_t>(info.totalswap) * unit;
  s.availPageFile = static_cast<uint64_t>(info.freeswap) * unit;
  // Kernels before 3.14 have no MemAvailable: free memory is the nearest.
  s.availPhys = ParseMemAvailable(ReadSmallFile(meminfo_)).value_or(static_cast<uint64_t>(info.freeram) * unit);
  return s;
}

}  // namespace dw::platform
