#pragma once
// Who holds the TCP sockets of this machine, read from the kernel's socket
// tables (/proc/net/tcp and /proc/net/tcp6): a program that connects to a
// local port learns whose program listens there before it sends a byte,
// and which process of ours holds that socket.
#include <sys/types.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace dw::platform {

struct TcpSocketEntry {
  // Addresses as IPv6 bytes; an IPv4 address is in its mapped form
  // (::ffff:a.b.c.d).
  std::array<uint8_t, 16> local{};
  uint16_t localPort = 0;
  std::array<uint8_t, 16> remote{};
  uint16_t remotePort = 0;
  int state = 0;  // the kernel's TCP state: 1 established, 10 listening
  uid_t uid = 0;
  ino_t inode = 0;
};

inline constexpr int kTcpEstablished = 1;
inline constexpr int kTcpListening = 10;

// The entries of one table's text (its heading and lines it cannot read are
// skipped); ipv6 for the layout of tcp6.
std::vector<TcpSocketEntry> ParseTcpTable(std::string_view text, bool ipv6);

// Every socket in both tables of this machine.
std::vector<TcpSocketEntry> ReadTcpTables();

// The listening sockets a connection to 127.0.0.1:port reaches (bound to
// 127.0.0.1, to any address, or to their IPv6 forms), from entries.
std::vector<TcpSocketEntry> LoopbackListeners(const std::vector<TcpSocketEntry>& entries, uint16_t port);

// The far end of our connection from 127.0.0.1:ourPort to 127.0.0.1:port,
// as the program that accepted it holds it; none when it is not there.
std::optional<TcpSocketEntry> LoopbackPeer(const std::vector<TcpSocketEntry>& entries, uint16_t port,
                                           uint16_t ourPort);

// The connections a program listening on 127.0.0.1:port has accepted and
// holds up now (its own ends of them), from entries.
std::vector<TcpSocketEntry> LoopbackLinksServed(const std::vector<TcpSocketEntry>& entries, uint16_t port);

// The lowest pid of our user but this process holding the socket inode
// open; 0 when none.
pid_t OwnProcessHoldingSocket(ino_t inode);

}  // namespace dw::platform
