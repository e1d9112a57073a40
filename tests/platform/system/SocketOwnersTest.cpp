/*
 * Checks how the kernel's TCP tables become socket entries, and how listeners and connection ends
 * are picked out of them. The first test parses two fixed tables, IPv4 and IPv6, joins the entries
 * into one list and queries it by port. The second opens real sockets on the loopback address and
 * looks them up through ReadTcpTables, so it depends on the running kernel.
 */
#include "platform/system/SocketOwners.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace dw::platform {
namespace {

// Addresses are hex with the bytes reversed, ports plain hex: 0100007F is the IPv4 loopback
// address and 1F4B is port 8011. State 0A is listening, 01 established. Rows 3 and 4 are the two
// ends of one connection. The last two rows are broken, one without fields and one with a uid that
// is not a number.
constexpr const char* kV4 =
    "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
    "   0: 0100007F:1F4B 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1000        0 5001 1 0 100 0 0 10 0\n"
    "   1: 00000000:1F4C 00000000:0000 0A 00000000:00000000 00:00000000 00000000    33        0 5002 1 0 100 0 0 10 0\n"
    "   2: 0200007F:1F4D 00000000:0000 0A 00000000:00000000 00:00000000 00000000     0        0 5003 1 0 100 0 0 10 0\n"
    "   3: 0100007F:1F4B 0100007F:C350 01 00000000:00000000 00:00000000 00000000  1000        0 5004 1 0 20 4 30 10 -1\n"
    "   4: 0100007F:C350 0100007F:1F4B 01 00000000:00000000 00:00000000 00000000     0        0 5005 1 0 20 4 30 10 -1\n"
    "   5: garbage line\n"
    "   6: 0100007F:1F4E 00000000:0000 0A 00000000:00000000 00:00000000 00000000  notanumber 0 5006\n";

// An IPv6 address is four 32-bit words, each with its bytes reversed. FFFF0000 in row 1 thus marks
// an IPv4 address carried in IPv6, and the closing 01000000 in row 2 is the final 1 of the IPv6
// loopback address.
constexpr const char* kV6 =
    "  sl  local_address                         remote_address                        st tx_queue rx_queue tr tm->when "
    "retrnsmt   uid  timeout inode\n"
    "   0: 00000000000000000000000000000000:1F4F 00000000000000000000000000000000:0000 0A 00000000:00000000 "
    "00:00000000 00000000    44        0 6001 1 0 100 0 0 10 0\n"
    "   1: 0000000000000000FFFF00000100007F:1F50 00000000000000000000000000000000:0000 0A 00000000:00000000 "
    "00:00000000 00000000    55        0 6002 1 0 100 0 0 10 0\n"
    "   2: 00000000000000000000000001000000:1F51 00000000000000000000000000000000:0000 0A 00000000:00000000 "
    "00:00000000 00000000    66        0 6003 1 0 100 0 0 10 0\n";

struct ListenerCase {
  const char* name;
  uint16_t port;
  std::vector<uint64_t> inodes;  // the listeners 127.0.0.1:port reaches
};

TEST(SocketOwners, TheListenersAConnectionToTheLoopbackPortReachesAndTheirOwners) {
  std::vector<TcpSocketEntry> entries = ParseTcpTable(kV4, false);
  const std::vector<TcpSocketEntry> v6 = ParseTcpTable(kV6, true);
  entries.insert(entries.end(), v6.begin(), v6.end());
  // Five good IPv4 rows and three IPv6 rows make 8.
  ASSERT_EQ(entries.size(), 8u) << "the heading and the broken lines are skipped";
  EXPECT_EQ(entries[0].uid, 1000u);
  EXPECT_EQ(entries[0].state, kTcpListening);
  EXPECT_EQ(entries[0].localPort, 0x1F4B);
  for (const ListenerCase& c : {
           ListenerCase{"bound to 127.0.0.1", 0x1F4B, {5001}},
           ListenerCase{"bound to any address", 0x1F4C, {5002}},
           ListenerCase{"bound to 127.0.0.2: not reached", 0x1F4D, {}},
           ListenerCase{"IPv6 any address", 0x1F4F, {6001}},
           ListenerCase{"IPv6 form of 127.0.0.1", 0x1F50, {6002}},
           ListenerCase{"::1 is another address", 0x1F51, {}},
           ListenerCase{"nobody on the port", 0x1F00, {}},
       }) {
    SCOPED_TRACE(c.name);
    std::vector<uint64_t> inodes;
    // Row 3 is on port 1F4B too, but as an established connection, so 5001 is the sole inode
    // expected there.
    for (const TcpSocketEntry& e : LoopbackListeners(entries, c.port)) inodes.push_back(e.inode);
    EXPECT_EQ(inodes, c.inodes);
  }
  // Our connection from port 50000 to 8011: the far end is the one the
  // program listening on 8011 accepted.
  const auto peer = LoopbackPeer(entries, 0x1F4B, 50000);
  ASSERT_TRUE(peer);
  // Row 4 is the same connection from the client's side, with the ports swapped; picking it would
  // give inode 5005 and uid 0.
  EXPECT_EQ(peer->inode, 5004u);
  EXPECT_EQ(peer->uid, 1000u);
  EXPECT_FALSE(LoopbackPeer(entries, 0x1F4B, 50001));
}

// This machine's own tables: a socket we listen on is ours, and found again
// as the connection's far end once it is accepted.
TEST(SocketOwners, ASocketOfOursIsFoundInTheKernelsTable) {
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(::listen(listener, 1), 0);
  // The port was left zero, so bind chose a free one that has to be read back.
  ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len), 0);
  const uint16_t port = ntohs(a.sin_port);
  const std::vector<TcpSocketEntry> listeners = LoopbackListeners(ReadTcpTables(), port);
  ASSERT_EQ(listeners.size(), 1u);
  EXPECT_EQ(listeners[0].uid, ::getuid());
  EXPECT_EQ(OwnProcessHoldingSocket(listeners[0].inode), 0) << "this process itself is never the answer";

  const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  sockaddr_in mine{};
  len = sizeof mine;
  ASSERT_EQ(::getsockname(client, reinterpret_cast<sockaddr*>(&mine), &len), 0);
  // The tables are read anew because the earlier snapshot was taken before this connection
  // existed.
  const auto peer = LoopbackPeer(ReadTcpTables(), port, ntohs(mine.sin_port));
  ASSERT_TRUE(peer);
  EXPECT_EQ(peer->uid, ::getuid());
  ::close(client);
  ::close(listener);
}

}  // namespace
}  // namespace dw::platform
