// The listening side of the socket class on loopback: binding, listening,
// the connection offered to the owner, accepting it into another object, and
// what becomes of connections and sockets nobody takes.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

#include "phone/socket/Socket.h"
#include "phone/socket/SocketSupport.h"
#include "phone/socket/SocketError.h"
#include "support/SocketFixture.h"

namespace dw::socket_listen_test {
namespace {

using namespace std::chrono_literals;

// A plain client connected to a port on loopback (blocking connect: the
// listener's backlog takes it before anyone accepts).
int PlainClient(int port) {
  // The caller owns the returned descriptor and has to close it.
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  // On failure the descriptor is closed here, so a caller that gets -1 has nothing to clean up.
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Whether fd's peer has ended the connection (end of stream or reset),
// waiting at most a second.
bool PeerEnded(int fd) {
  // poll also returns 1 for a hang-up or an error, which are reported without being asked for.
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, 1000) != 1) return false;
  char c;
  // 0 is end of stream and -1 a reset. A byte of waiting data gives 1, so a peer that is still
  // sending does not count as ended.
  return ::recv(fd, &c, 1, MSG_DONTWAIT) <= 0;
}

// The kernel's own view of the port, in host byte order. The zeroed address makes a failed call
// return 0.
int BoundPort(int fd) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  return ntohs(a.sin_port);
}

class SocketListenTest : public test::SocketFixture {
 protected:
  // sock listens on a port of loopback the system picks.
  void ListenOnLoopback() {
    sock->Bind(0, "127.0.0.1");
    sock->Listen();
    // A failed ASSERT leaves this helper but not the test that called it; the test runs on and is
    // marked as failed.
    ASSERT_EQ(sock->State(), Socket::StateListening);
    ASSERT_GT(sock->LocalPort(), 0);
    // The object's LocalPort must be the port the system really picked, not the 0 passed to Bind.
    ASSERT_EQ(BoundPort(sock->SocketHandle()), sock->LocalPort());
  }
};

TEST_F(SocketListenTest, AnAcceptedConnectionCarriesDataBothWays) {
  ListenOnLoopback();
  auto accepted = Make("server");
  auto client = Make("client");
  std::vector<int32_t> requests;
  sock->OnConnectionRequest = [&](int32_t request) {
    requests.push_back(request);
    // Accepting has to happen inside the event: a connection not taken by the time the handler
    // returns is closed.
    accepted->Accept(request);
  };
  client->Connect("127.0.0.1", sock->LocalPort());
  // The two ends become connected independently. The kernel finishes the client's handshake from
  // the backlog, perhaps before the listener has offered anything, so both are awaited.
  ASSERT_TRUE(Pump([&] {
    return client->State() == Socket::StateConnected && accepted->State() == Socket::StateConnected;
  }));
  ASSERT_EQ(requests.size(), 1u);
  // The request number is the connection's descriptor itself, and accepting takes it over without
  // making another.
  EXPECT_EQ(accepted->SocketHandle(), requests[0]);
  EXPECT_EQ(accepted->RemoteHostIP(), "127.0.0.1");
  // An accepted connection gives the peer's address as its host name; no name is looked up for it.
  EXPECT_EQ(accepted->RemoteHost(), "127.0.0.1");
  EXPECT_EQ(accepted->RemotePort(), client->LocalPort());
  // An accepted connection shares the listener's local port, so the remote end is what tells
  // connections apart.
  EXPECT_EQ(accepted->LocalPort(), sock->LocalPort());
  EXPECT_EQ(accepted->LocalIP(), "127.0.0.1");
  EXPECT_EQ(accepted->Protocol(), Socket::ProtocolTcp);
  EXPECT_GT(accepted->RecvBufferSize(), 0);
  EXPECT_EQ(sock->State(), Socket::StateListening) << "the listener goes on listening";

  std::string atServer, atClient;
  accepted->OnDataArrival = [&](int32_t) {
    SocketValue v;
    accepted->GetData(v);
    atServer += std::get<std::string>(v);
    // The reply is sent from inside the arrival event, so SendData must work while the object is
    // still dispatching.
    accepted->SendData(std::string("pong"));
  };
  client->OnDataArrival = [&](int32_t) {
    SocketValue v;
    client->GetData(v);
    atClient += std::get<std::string>(v);
  };
  client->SendData(std::string("ping"));
  // The "pong" is sent after atServer is filled, so waiting for it covers both directions.
  ASSERT_TRUE(Pump([&] { return atClient == "pong"; }));
  EXPECT_EQ(atServer, "ping");

  // A second client is offered too, with a handle of its own.
  const int second = PlainClient(sock->LocalPort());
  ASSERT_TRUE(Pump([&] { return requests.size() == 2; }));
  // Both descriptors are open when the second is offered, so the numbers must differ. The handler
  // then accepts again, and the same object swaps its first connection for this one.
  EXPECT_NE(requests[1], requests[0]);
  ::close(second);
}

TEST_F(SocketListenTest, AConnectionNobodyAcceptsIsClosedAndCostsNoDescriptor) {
  ListenOnLoopback();
  struct Case {
    const char* name;
    std::function<void(int32_t)> handler;
  };
  // Three ways of not taking a connection, which must all end alike. In the last one the exception
  // must not escape through Pump or stop the listener.
  const std::vector<Case> cases = {
      {"no handler", nullptr},
      {"the handler ignores it", [](int32_t) {}},
      {"the handler fails", [](int32_t) { throw std::runtime_error("owner failed"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int offered = 0;
    // Cleared first so that the case without a handler really has none, whatever ran before it.
    sock->OnConnectionRequest = nullptr;
    if (c.handler)
      sock->OnConnectionRequest = [&](int32_t request) {
        ++offered;
        c.handler(request);
      };
    // Counted before the client exists and compared after it is closed, so any difference is a
    // descriptor the listener kept.
    const int before = test::OpenDescriptors();
    const int client = PlainClient(sock->LocalPort());
    ASSERT_GE(client, 0);
    // The poll does not block, because the loop must keep turning for the listener to pick up the
    // connection and close it.
    ASSERT_TRUE(Pump([&] {
      pollfd p{client, POLLIN, 0};
      return ::poll(&p, 1, 0) == 1;
    })) << "the client sees its connection closed";
    char byte;
    // Either end of stream (0) or a reset (-1) will do; a positive count would mean data.
    EXPECT_LE(::recv(client, &byte, 1, MSG_DONTWAIT), 0) << "an end, not data";
    if (c.handler) {
      EXPECT_EQ(offered, 1);
    }
    ::close(client);
    EXPECT_EQ(test::OpenDescriptors(), before);
    EXPECT_EQ(sock->State(), Socket::StateListening);
  }
}

TEST_F(SocketListenTest, AcceptOnAnObjectThatHoldsAConnectionClosesTheOldOne) {
  // A listener of its own is needed because sock plays the object that already holds a connection.
  auto listener = Make("listener");
  listener->Bind(0, "127.0.0.1");
  listener->Listen();
  ConnectToPeer();  // sock is connected to the plain peer
  const int oldHandle = sock->SocketHandle();
  // Both counts are taken with the listener and the old connection in place, so the comparisons
  // below show just what the swap changes.
  const std::size_t registered = socketsupport::RegisteredSockets();
  const int before = test::OpenDescriptors();

  listener->OnConnectionRequest = [&](int32_t request) { sock->Accept(request); };
  const int client = PlainClient(listener->LocalPort());
  ASSERT_GE(client, 0);
  // The state cannot be used for waiting, since sock is connected before and after. The remote
  // port tells the two connections apart.
  ASSERT_TRUE(Pump([&] { return sock->RemotePort() == BoundPort(client); }));
  EXPECT_NE(sock->SocketHandle(), oldHandle);
  EXPECT_TRUE(PeerEnded(peer)) << "the old peer sees its connection closed";
  EXPECT_EQ(sock->State(), Socket::StateConnected);
  EXPECT_EQ(sock->RemotePort(), BoundPort(client));
  EXPECT_EQ(socketsupport::RegisteredSockets(), registered) << "the old socket's entry went with it";
  // The client's end and the accepted end add two, and closing the old socket takes one away:
  // before + 1.
  EXPECT_EQ(test::OpenDescriptors(), before + 1) << "only the new client's end is more";

  // Data arriving proves that the loop watches the new descriptor and not just that the object
  // holds it.
  test::SendAll(client, "new");
  ASSERT_TRUE(Pump([&] { return sock->BytesReceived() == 3; }));
  ::close(client);
}

TEST_F(SocketListenTest, AcceptOfWhatWasNotOfferedFailsAndChangesNothing) {
  ConnectToPeer();
  auto other = Make();
  struct Case {
    int handle;
    int number;
  };
  // -1 is no descriptor at all and gives "not a socket" (10038). The second handle is a real open
  // socket, but it belongs to another object and was not offered, so it gives "invalid argument"
  // (10022).
  for (const Case& c : {Case{-1, 10038}, Case{sock->SocketHandle(), 10022}}) {
    SCOPED_TRACE(c.handle);
    EXPECT_TRUE(test::RaisesSocketError([&] { other->Accept(c.handle); }, c.number, "CSocket.Accept"));
    // A refused Accept must not leave the object holding the handle, or two objects would end up
    // closing one descriptor.
    EXPECT_EQ(other->SocketHandle(), -1);
  }
  EXPECT_EQ(sock->State(), Socket::StateConnected) << "another object's socket stays its own";
  test::SendAll(peer, "still mine");
  // "still mine" is 10 bytes. Their arrival shows that sock's socket is still open and watched
  // after the refused call.
  ASSERT_TRUE(Pump([&] { return sock->BytesReceived() == 10; }));
}

TEST_F(SocketListenTest, ListenBindsTheStoredAddressWhenNotBound) {
  sock->Bind(0, "127.0.0.1");
  const int port = sock->LocalPort();
  // A bound socket that is not connected closes at once, with no peer to wait for. The stored
  // address and port outlive it, which is what Listen relies on.
  sock->CloseSocket();
  EXPECT_EQ(sock->SocketHandle(), -1);
  sock->Listen();  // binds LocalIP and LocalPort, as they stand, first
  ASSERT_EQ(sock->State(), Socket::StateListening);
  sockaddr_in a{};
  socklen_t len = sizeof a;
  // The kernel is asked because LocalPort would show the stored value even if nothing had been
  // bound to it.
  ASSERT_EQ(::getsockname(sock->SocketHandle(), reinterpret_cast<sockaddr*>(&a), &len), 0);
  EXPECT_EQ(ntohs(a.sin_port), port);
  EXPECT_EQ(a.sin_addr.s_addr, htonl(INADDR_LOOPBACK));
}

TEST_F(SocketListenTest, BindAndListenFailuresAreRaisedWithTheirSource) {
  // The holder stays listening for the whole test, so its port remains taken in each case that
  // needs it.
  auto holder = Make();
  holder->Bind(0, "127.0.0.1");
  holder->Listen();
  const int taken = holder->LocalPort();

  using Case = test::FailingSocketCall;
  // A failing Bind leaves the object closed, while a failing Listen puts it in the error state.
  // 70000 does not fit a 16-bit port, so it fails as an overflow (6) and not with a socket error
  // number.
  const std::vector<Case> cases = {
      {"port already bound", [&](Socket& s) { s.Bind(taken, "127.0.0.1"); }, 10048, "CSocket.Bind",
       "Address already in use.", Socket::StateClosed},
      {"not an address", [](Socket& s) { s.Bind(0, "not.an.address"); }, 10049, "CSocket.Bind",
       "Cannot assign requested address.", Socket::StateClosed},
      {"port out of range", [](Socket& s) { s.Bind(70000, "127.0.0.1"); }, 6, "CSocket.Bind", "Overflow",
       Socket::StateClosed},
      {"listen where the port is taken",
       [&](Socket& s) {
         // Storing a taken port raises nothing. The failure comes when Listen binds it, and so
         // carries Listen as its source.
         s.SetLocalPort(taken);
         s.Listen();
       },
       10048, "CSocket.Listen", "Address already in use.", Socket::StateError},
      {"listen on a datagram socket",
       [](Socket& s) {
         // Set before Bind, which makes the socket and thereby fixes the protocol. The bind itself
         // succeeds here; only listening is not possible for datagrams.
         s.SetProtocol(Socket::ProtocolUdp);
         s.Bind(0, "127.0.0.1");
         s.Listen();
       },
       10045, "CSocket.Listen", "Operation not supported.", Socket::StateError},
  };
  ExpectEachFails(cases);
  // The failed attempts on its port leave the holder listening.
  EXPECT_EQ(holder->State(), Socket::StateListening);
}

}  // namespace
}  // namespace dw::socket_listen_test
