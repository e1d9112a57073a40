// Datagram sockets of the socket class on loopback: one SendData is one
// datagram, whole; the receiver learns the sender; a host name is looked up
// before the datagram goes; broadcasting follows the address written.
#include <arpa/inet.h>
#include <netdb.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "phone/socket/Socket.h"
#include "phone/socket/SocketSupport.h"
#include "phone/socket/SocketError.h"
#include "support/ScriptedResolver.h"
#include "support/SocketFixture.h"

namespace dw::socket_datagram_test {
namespace {

using namespace std::chrono_literals;

// Asks the kernel, not the socket object, so a port compared with this is checked independently.
// The address starts zeroed, so a failed call gives 0.
int BoundPort(int fd) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  return ntohs(a.sin_port);
}

// Starting from -1 means a false result can only come from a zero that the kernel wrote.
bool BroadcastOn(int fd) {
  int on = -1;
  socklen_t len = sizeof on;
  ::getsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, &len);
  return on != 0;
}

class SocketDatagramTest : public test::SocketFixture {
 protected:
  void SetUp() override {
    // sock sends; receiver is bound on loopback and writes down each arrival.
    sock = Make("sender");
    // The protocol has to be chosen while no socket exists, because a later change is ignored. For
    // the receiver that means before Bind.
    sock->SetProtocol(Socket::ProtocolUdp);
    receiver = Make("receiver");
    receiver->SetProtocol(Socket::ProtocolUdp);
    // Port 0 lets the system pick a free port. Tests read it back through LocalPort.
    receiver->Bind(0, "127.0.0.1");
    // The handler notes the buffered total but takes nothing, so totals grow until a test calls
    // Received.
    receiver->OnDataArrival = [this](int32_t total) { arrivals.push_back(total); };
  }

  // Takes everything buffered in one call, so datagram boundaries are no longer visible here. They
  // show in arrivals instead. A value holding no string gives an empty result.
  std::string Received() {
    SocketValue v;
    receiver->GetData(v);
    const auto* bytes = std::get_if<std::string>(&v);
    return bytes ? *bytes : "";
  }

  std::shared_ptr<Socket> receiver;
  std::vector<int32_t> arrivals;
};

TEST_F(SocketDatagramTest, EachSendDataArrivesAsOneWholeDatagramNamingItsSender) {
  // 65507 is the largest UDP payload over IPv4: 65535 less 20 bytes of IP header and 8 of UDP
  // header.
  EXPECT_EQ(receiver->RecvBufferSize(), 65507);
  EXPECT_EQ(receiver->SendBufferSize(), 65507);
  sock->SetRemoteHost("127.0.0.1");
  sock->SetRemotePort(receiver->LocalPort());
  // 60000 bytes stay under the 65507 limit, so this can still travel as one datagram.
  const std::string large = test::Pattern(0, 60000);
  sock->SendData(std::string("hello"));
  // Progress reads bytes sent, then bytes still waiting: 5 and 0. It is recorded inside SendData,
  // before the loop has run.
  EXPECT_EQ(events, std::vector<std::string>{"sender progress 5 0"});
  sock->SendData(large);
  ASSERT_TRUE(Pump([&] { return arrivals.size() == 2; }));
  // Nothing is taken between arrivals, so the second total is 5 + 60000.
  EXPECT_EQ(arrivals, (std::vector<int32_t>{5, 60005})) << "one receive per datagram, each whole";
  EXPECT_EQ(receiver->BytesReceived(), 60005);
  EXPECT_TRUE(Received() == "hello" + large);
  EXPECT_EQ(receiver->RemoteHostIP(), "127.0.0.1");
  // The sender was not bound by the test, so the system chose its port. The kernel is asked which
  // one it was.
  EXPECT_EQ(receiver->RemotePort(), BoundPort(sock->SocketHandle()));
  EXPECT_EQ(receiver->RemoteHost(), "localhost") << "a loopback sender is named from the hosts file";
  EXPECT_TRUE(errors.empty());
  // Both sends happened before the loop ran, so they share a single completion.
  EXPECT_EQ(std::count(events.begin(), events.end(), "sender complete"), 1) << "after the last send, one completion";

  // The receiver answers whoever sent last.
  arrivals.clear();
  // From here arrivals serves the sender, so the receiver's handler must no longer write to it.
  receiver->OnDataArrival = nullptr;
  sock->OnDataArrival = [&](int32_t total) { arrivals.push_back(total); };
  // Only the host is written back. The remote port already stands at the sender's, set when its
  // datagram arrived.
  receiver->SetRemoteHost(receiver->RemoteHostIP());
  receiver->SendData(std::string("back"));
  ASSERT_TRUE(Pump([&] { return !arrivals.empty(); }));
  SocketValue v;
  sock->GetData(v);
  EXPECT_EQ(v, SocketValue(std::string("back")));
}

TEST_F(SocketDatagramTest, ADatagramTooLargeIsRefusedWholeAndTheNextStillGoes) {
  sock->SetRemoteHost("127.0.0.1");
  sock->SetRemotePort(receiver->LocalPort());
  // 70000 bytes exceed the 65507 limit, so the call itself raises and nothing is left for the loop
  // to report.
  EXPECT_TRUE(test::RaisesSocketError([&] { sock->SendData(std::string(70000, 'x')); }, 10040, "CSocket.SendData",
                                      "Message too long."));
  EXPECT_EQ(sock->BytesWaitingToSend(), 0u) << "the refused datagram does not wait to go again";
  sock->SendData(std::string("small"));
  ASSERT_TRUE(Pump([&] { return !arrivals.empty(); }));
  // An absence cannot be waited for, so the loop gets a little extra time in which a stray piece
  // could still show up.
  loop.RunFor(20ms);
  EXPECT_EQ(arrivals, std::vector<int32_t>{5}) << "nothing of the large one arrived";
  EXPECT_EQ(Received(), "small");
}

TEST_F(SocketDatagramTest, AHostNameIsLookedUpBeforeTheDatagramsGo) {
  sock->SetRemoteHost("localhost");
  sock->SetRemotePort(receiver->LocalPort());
  // Writing a name does not give an address; the first send starts the look-up.
  EXPECT_EQ(sock->RemoteHostIP(), "");
  sock->SendData(std::string("one"));
  sock->SendData(std::string("two!"));
  // Nothing has gone yet, so the waiting count grows from 3 to 3 + 4 = 7.
  EXPECT_EQ(events, (std::vector<std::string>{"sender progress 0 3", "sender progress 0 7"}))
      << "both wait for the answer";
  EXPECT_EQ(socketsupport::PendingResolutions(), 1u) << "one look-up serves both";
  ASSERT_TRUE(Pump([&] { return arrivals.size() == 2; }));
  // Waiting datagrams keep their boundaries: merged into one, they would give a single arrival of
  // 7.
  EXPECT_EQ(arrivals, (std::vector<int32_t>{3, 7})) << "two datagrams, in order";
  EXPECT_EQ(Received(), "onetwo!");
  EXPECT_EQ(sock->RemoteHostIP(), "127.0.0.1");
  // A datagram socket does not go on to a connected state; it stays at host resolved after the
  // waiting datagrams have left.
  EXPECT_EQ(sock->State(), Socket::StateHostResolved);
  EXPECT_TRUE(errors.empty());
}

TEST_F(SocketDatagramTest, DatagramsForANameNotFoundAreDroppedWithTheError) {
  // The scripted resolver has to be in place before SendData, which is what starts the look-up.
  test::ScriptedResolver resolver;
  resolver.Fail("nowhere.example", EAI_NONAME);
  sock->SetRemoteHost("nowhere.example");
  sock->SetRemotePort(receiver->LocalPort());
  sock->SendData(std::string("lost"));
  ASSERT_TRUE(Pump([&] { return !errors.empty(); }));
  EXPECT_EQ(errors[0].number, 11001);
  EXPECT_EQ(sock->State(), Socket::StateError);
  // The waiting datagram is dropped with the failure; otherwise "lost" would go out ahead of
  // "found" below.
  EXPECT_EQ(sock->BytesWaitingToSend(), 0u);

  // Sent to an address later, only the new datagram goes.
  errors.clear();
  sock->SetRemoteHost("127.0.0.1");
  // The remote port written earlier still stands, and the error state does not stop a new send.
  sock->SendData(std::string("found"));
  ASSERT_TRUE(Pump([&] { return !arrivals.empty(); }));
  EXPECT_EQ(Received(), "found");
  EXPECT_TRUE(errors.empty());
}

TEST_F(SocketDatagramTest, RemoteHostSwitchesBroadcastingAndANewNameForgetsTheOldAddress) {
  sock->SetRemoteHost("127.255.255.255");
  ASSERT_NE(sock->SocketHandle(), -1) << "writing an address makes the socket";
  EXPECT_TRUE(BroadcastOn(sock->SocketHandle()));
  // No datagram is sent in this test, so the address need not be reachable. Writing it is enough
  // to set the option.
  sock->SetRemoteHost("10.1.2.255");
  EXPECT_TRUE(BroadcastOn(sock->SocketHandle()));
  // An ordinary address must switch the option off again, not just leave it unset on a new socket.
  sock->SetRemoteHost("127.0.0.1");
  EXPECT_FALSE(BroadcastOn(sock->SocketHandle()));
  EXPECT_EQ(sock->RemoteHostIP(), "127.0.0.1");

  sock->SetRemoteHost("localhost");
  EXPECT_EQ(sock->RemoteHostIP(), "") << "datagrams go where the new name points";
  // Writing the same name twice must not bring back an address either. The loop has not run, so no
  // answer could have come.
  sock->SetRemoteHost("localhost");
  EXPECT_EQ(sock->RemoteHostIP(), "");

  // A stream socket's RemoteHostIP names its peer: a name written later
  // leaves it as it was.
  auto stream = Make();
  stream->SetRemoteHost("127.0.0.1");
  stream->SetRemoteHost("localhost");
  EXPECT_EQ(stream->RemoteHostIP(), "127.0.0.1");
  EXPECT_EQ(stream->SocketHandle(), -1) << "a stream socket is not made by writing the host";
}

}  // namespace
}  // namespace dw::socket_datagram_test
