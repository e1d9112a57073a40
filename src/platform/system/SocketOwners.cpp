/*
 * Reads the kernel's TCP tables to tell which sockets use a port on the loopback address and which
 * process holds a socket. ReadTcpTables joins the IPv4 and IPv6 tables into one list, the filters
 * pick entries from it by state, port and address, and the inode of an entry leads
 * OwnProcessHoldingSocket to a pid. IPv4 addresses are stored in their IPv6-mapped form, so one
 * comparison serves both tables. The list is a snapshot: a socket may close before its holder is
 * looked up.
 */
#include "platform/system/SocketOwners.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <memory>
#include <string>

namespace dw::platform {
namespace {

// Tested before each read, so the text may pass 64 MiB by less than one buffer.
constexpr std::size_t kTableCap = std::size_t{64} << 20;

// Takes the next field off the front of line; a run of spaces separates like a single one. At the
// end it answers an empty field, which the number and address parsers refuse, so a short line is
// dropped.
std::string_view NextField(std::string_view& line) {
  const std::size_t start = line.find_first_not_of(' ');
  if (start == std::string_view::npos) {
    line = {};
    return {};
  }
  line.remove_prefix(start);
  const std::size_t end = line.find(' ');
  const std::string_view field = line.substr(0, end);
  line.remove_prefix(end == std::string_view::npos ? line.size() : end);
  return field;
}

// The whole text must be digits that fit Number: "1F4B" gives 8011, while "1F4B:" or a port above
// FFFF is refused.
template <class Number>
bool Hex(std::string_view text, Number& out) {
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out, 16);
  return ec == std::errc() && end == text.data() + text.size();
}

template <class Number>
bool Decimal(std::string_view text, Number& out) {
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out, 10);
  return ec == std::errc() && end == text.data() + text.size();
}

// "0100007F:1F4B": the address as the kernel prints it (each 32-bit word in
// the machine's byte order), the port in hex.
bool Address(std::string_view text, bool ipv6, std::array<uint8_t, 16>& address, uint16_t& port) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos || !Hex(text.substr(colon + 1), port)) return false;
  const std::string_view hex = text.substr(0, colon);
  const std::size_t words = ipv6 ? 4 : 1;
  // Exactly 8 digits for IPv4 or 32 for IPv6, so a table parsed with the wrong flag yields no
  // entries.
  if (hex.size() != words * 8) return false;
  address = {};
  // An IPv4 address fills bytes 12 to 15, behind the two 0xFF bytes of the mapped form. On a
  // little-endian machine "0100007F" becomes 7F 00 00 01, which is 127.0.0.1.
  const std::size_t first = ipv6 ? 0 : 12;
  if (!ipv6) address[10] = address[11] = 0xFF;
  for (std::size_t w = 0; w < words; ++w) {
    uint32_t word = 0;
    if (!Hex(hex.substr(w * 8, 8), word)) return false;
    // The kernel printed the word's bytes as one number in host order.
    const auto* bytes = reinterpret_cast<const uint8_t*>(&word);
    for (std::size_t b = 0; b < 4; ++b) address[first + w * 4 + b] = bytes[b];
  }
  return true;
}

bool IsMapped(const std::array<uint8_t, 16>& a, uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
  for (std::size_t i = 0; i < 10; ++i)
    if (a[i] != 0) return false;
  return a[10] == 0xFF && a[11] == 0xFF && a[12] == b0 && a[13] == b1 && a[14] == b2 && a[15] == b3;
}

// Both wildcards count: sixteen zero bytes (::) and the mapped 0.0.0.0.
bool IsAny(const std::array<uint8_t, 16>& a) {
  bool zero = true;
  for (uint8_t b : a) zero = zero && b == 0;
  return zero || IsMapped(a, 0, 0, 0, 0);
}

bool IsLoopbackV4(const std::array<uint8_t, 16>& a) { return IsMapped(a, 127, 0, 0, 1); }

// The kernel's own file (its size reads 0, so it is read to its end).
std::string ReadTable(const char* path) {
  std::string out;
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return out;
  char buffer[65536];
  // An interrupted read is tried again; another error ends the loop and keeps the text read so
  // far.
  for (ssize_t n; out.size() < kTableCap && (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    out.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return out;
}

}  // namespace

std::vector<TcpSocketEntry> ParseTcpTable(std::string_view text, bool ipv6) {
  std::vector<TcpSocketEntry> out;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    TcpSocketEntry e;
    const std::string_view slot = NextField(line);
    if (slot.empty() || slot.back() != ':') continue;  // the heading
    if (!Address(NextField(line), ipv6, e.local, e.localPort)) continue;
    if (!Address(NextField(line), ipv6, e.remote, e.remotePort)) continue;
    if (!Hex(NextField(line), e.state)) continue;
    // Fields that are not used must still be taken one by one, or uid and inode would be read from
    // the wrong columns.
    NextField(line);  // queues
    NextField(line);  // timer
    NextField(line);  // retransmits
    if (!Decimal(NextField(line), e.uid)) continue;
    NextField(line);  // timeout
    if (!Decimal(NextField(line), e.inode)) continue;
    out.push_back(e);
  }
  return out;
}

std::vector<TcpSocketEntry> ReadTcpTables() {
  std::vector<TcpSocketEntry> all = ParseTcpTable(ReadTable("/proc/net/tcp"), false);
  std::vector<TcpSocketEntry> v6 = ParseTcpTable(ReadTable("/proc/net/tcp6"), true);
  // IPv4 entries come first, so LoopbackPeer, which answers the first match, prefers them.
  all.insert(all.end(), v6.begin(), v6.end());
  return all;
}

std::vector<TcpSocketEntry> LoopbackListeners(const std::vector<TcpSocketEntry>& entries, uint16_t port) {
  std::vector<TcpSocketEntry> out;
  for (const TcpSocketEntry& e : entries)
    if (e.state == kTcpListening && e.localPort == port && (IsAny(e.local) || IsLoopbackV4(e.local)))
      out.push_back(e);
  return out;
}

// A connection within this machine has an entry for each end. With port 8080 and ourPort 50000
// this picks the end going from 8080 to 50000; our own end has the two ports swapped and does not
// match.
std::optional<TcpSocketEntry> LoopbackPeer(const std::vector<TcpSocketEntry>& entries, uint16_t port,
                                           uint16_t ourPort) {
  for (const TcpSocketEntry& e : entries)
    if (e.state != kTcpListening && e.localPort == port && e.remotePort == ourPort && IsLoopbackV4(e.local) &&
        IsLoopbackV4(e.remote))
      return e;
  return std::nullopt;
}

// The local port selects the serving end; a client's end carries the served port as its remote
// port instead.
std::vector<TcpSocketEntry> LoopbackLinksServed(const std::vector<TcpSocketEntry>& entries, uint16_t port) {
  std::vector<TcpSocketEntry> out;
  for (const TcpSocketEntry& e : entries)
    if (e.state == kTcpEstablished && e.localPort == port && IsLoopbackV4(e.local)) out.push_back(e);
  return out;
}

pid_t OwnProcessHoldingSocket(ino_t inode) {
  // The kernel prints inode 0 for a socket no longer tied to a file, such as one in TIME_WAIT, so
  // no process can hold it.
  if (inode == 0) return 0;
  const std::string wanted = "socket:[" + std::to_string(inode) + "]";
  std::unique_ptr<DIR, int (*)(DIR*)> proc(::opendir("/proc"), ::closedir);
  if (!proc) return 0;
  const pid_t self = ::getpid();
  pid_t found = 0;
  while (const dirent* entry = ::readdir(proc.get())) {
    pid_t pid = 0;
    if (!Decimal(std::string_view(entry->d_name), pid) || pid <= 0 || pid == self || (found != 0 && pid > found))
      continue;
    const std::string folder = "/proc/" + std::to_string(pid);
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || st.st_uid != ::getuid()) continue;
    std::unique_ptr<DIR, int (*)(DIR*)> fds(::opendir((folder + "/fd").c_str()), ::closedir);
    if (!fds) continue;
    while (const dirent* fd = ::readdir(fds.get())) {
      // "socket:[", up to 20 digits and "]" make at most 29 characters. A longer link is cut at 64
      // and cannot equal wanted.
      char target[64];
      const std::string link = folder + "/fd/" + fd->d_name;
      const ssize_t n = ::readlink(link.c_str(), target, sizeof target);
      if (n > 0 && std::string_view(target, static_cast<std::size_t>(n)) == wanted) {
        found = pid;
        // Leaves only this process's descriptors; the walk over /proc goes on, as a lower pid may
        // share the socket.
        break;
      }
    }
  }
  return found;
}

}  // namespace dw::platform
