// The socket class against real loopback peers: connecting, sending,
// receiving, closing, the errors it raises and reports, and its lifetime
// under an owner that lets go of it inside its own events.
#include "phone/socket/Socket.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "phone/socket/SocketSupport.h"
#include "phone/socket/SocketError.h"
#include "support/SocketFixture.h"
#include "support/SocketPeer.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/SystemClock.h"

namespace dw::socket_test {
namespace {

using namespace std::chrono_literals;
using test::LoopbackListener;

using test::OpenDescriptors;
using test::Pattern;
using SocketTest = test::SocketFixture;

TEST_F(SocketTest, ConnectsThenSendsWithProgressAtOnceAndCompletionOneTurnLater) {
  ConnectToPeer();
  EXPECT_EQ(events, std::vector<std::string>{"connect"});
  EXPECT_EQ(sock->LocalIP(), "127.0.0.1");
  EXPECT_GT(sock->LocalPort(), 0);
  EXPECT_FALSE(sock->LocalHostName().empty());
  EXPECT_EQ(sock->RemoteHostIP(), "127.0.0.1");
  EXPECT_GT(sock->RecvBufferSize(), 0);

  // Drops the "connect" entry, so the comparisons below hold the send's events alone.
  events.clear();
  sock->SendData(std::string("abc"));
  // Three bytes sent and none waiting, recorded before SendData returns; the completion needs a
  // turn of the loop.
  EXPECT_EQ(events, std::vector<std::string>{"progress 3 0"});
  loop.DoEvents();
  EXPECT_EQ(events, (std::vector<std::string>{"progress 3 0", "complete"}));
  EXPECT_EQ(test::ReadAvailable(peer), "abc");
  // A further turn with nothing to send must not repeat the completion.
  loop.DoEvents();
  EXPECT_EQ(events.size(), 2u) << "one completion per send";
}

TEST_F(SocketTest, ConnectWithoutArgumentsUsesTheStoredHostAndPort) {
  sock->SetRemoteHost("127.0.0.1");
  sock->SetRemotePort(server.Port());
  // A dotted address needs no look-up, so it is known before any connecting starts.
  EXPECT_EQ(sock->RemoteHostIP(), "127.0.0.1");
  sock->Connect();
  // The listener's backlog takes the connection, so the server can accept before the object's loop
  // has run.
  peer = server.Accept();
  EXPECT_GE(peer, 0);
  EXPECT_TRUE(Pump([&] { return sock->State() == Socket::StateConnected; }));
}

TEST_F(SocketTest, ARefusedConnectIsReportedLaterAndDestroysTheSocket) {
  // Nothing listens on this port, so the system answers the attempt with a refusal.
  sock->Connect("127.0.0.1", test::ClosedLoopbackPort());
  EXPECT_EQ(sock->State(), Socket::StateConnecting);
  EXPECT_TRUE(errors.empty()) << "the refusal comes from the loop, not from Connect";
  ASSERT_TRUE(Pump([&] { return !errors.empty(); }));
  ASSERT_EQ(errors.size(), 1u);
  const test::SocketErrorReport& e = errors[0];
  EXPECT_EQ(e.number, 10061);
  EXPECT_EQ(e.description, "Connection refused.");
  EXPECT_EQ(e.scode, 0);
  // Reported errors carry no source; only errors that come out of a call name one.
  EXPECT_EQ(e.source, "");
  EXPECT_EQ(e.helpFile, "");
  EXPECT_EQ(e.helpContext, 0);
  EXPECT_FALSE(e.cancelDisplay);
  EXPECT_EQ(sock->State(), Socket::StateError);
  // After a refusal the object holds no socket, so a later Connect starts with a new one.
  EXPECT_EQ(sock->SocketHandle(), -1);
  sock->CloseSocket();
  EXPECT_EQ(sock->State(), Socket::StateError) << "no socket: CloseSocket leaves the state";
}

TEST_F(SocketTest, CallsThatFailRaiseNumberSourceAndText) {
  using Case = test::FailingSocketCall;
  // Two sorts of number appear: socket errors such as 10049, and general ones, 6 for an overflow
  // and 40006 for a call made in the wrong state.
  const std::vector<Case> cases = {
      {"no remote host", [](Socket& s) { s.Connect(); }, 10049, "CSocket.CSocket.Connect",
       "Cannot assign requested address."},
      {"port out of range",
       [](Socket& s) {
         // Storing an impossible port raises nothing; the range is checked when Connect uses it.
         s.SetRemotePort(70000);
         s.Connect("127.0.0.1");
       },
       6, "CSocket.CSocket.Connect", "Overflow"},
      {"negative port", [](Socket& s) { s.Connect("127.0.0.1", -1); }, 6, "CSocket.CSocket.Connect", "Overflow"},
      {"send without a socket", [](Socket& s) { s.SendData(std::string("x")); }, 40006, "CSocket.SendData",
       "Wrong protocol or connection state for the requested transaction or request."},
  };
  ExpectEachFails(cases);
  auto s = Make();
  // With no host stored, Connect makes its socket first and fails afterwards, so the object is
  // left holding one.
  EXPECT_THROW(s->Connect(), SocketError);
  EXPECT_NE(s->SocketHandle(), -1) << "the socket made for the attempt stays";
  EXPECT_EQ(s->RemotePort(), 0);
}

TEST_F(SocketTest, ProtocolIsFixedOnceASocketExists) {
  sock->SetProtocol(Socket::ProtocolUdp);
  EXPECT_EQ(sock->Protocol(), Socket::ProtocolUdp);
  sock->SetProtocol(Socket::ProtocolTcp);
  ConnectToPeer();
  // Once a socket exists the change is ignored silently, with no error raised.
  sock->SetProtocol(Socket::ProtocolUdp);
  EXPECT_EQ(sock->Protocol(), Socket::ProtocolTcp);
}

TEST_F(SocketTest, EachReceiveReportsTheWholeBufferedLength) {
  ConnectToPeer();
  events.clear();
  test::SendAll(peer, "0123456789");
  // Waiting for the first event before writing again keeps the two writes from arriving as one.
  ASSERT_TRUE(Pump([&] { return !events.empty(); }));
  test::SendAll(peer, "abcdefghij");
  ASSERT_TRUE(Pump([&] { return events.size() == 2; }));
  // The figure is all that is buffered and not what has just come: 10, then 10 + 10 = 20.
  EXPECT_EQ(events, (std::vector<std::string>{"data 10", "data 20"}));
  EXPECT_EQ(sock->BytesReceived(), 20);

  SocketValue peeked, got;
  // Peeking must leave the bytes in place; GetData right after it has to return the same 20.
  sock->PeekData(peeked);
  sock->GetData(got);
  EXPECT_EQ(peeked, SocketValue(std::string("0123456789abcdefghij")));
  EXPECT_EQ(got, peeked);
  EXPECT_EQ(sock->BytesReceived(), 0);
  SocketValue untouched = int32_t{7};
  sock->GetData(untouched);
  EXPECT_EQ(untouched, SocketValue(int32_t{7})) << "an empty buffer leaves the value as it was";
}

TEST_F(SocketTest, GetDataTakesByLengthAndType) {
  ConnectToPeer();
  // The stream is 13 bytes: FF FF, a four-byte 1, "xyz" and a four-byte 2A. Explicit lengths are
  // needed because the zero bytes would otherwise end the strings early.
  const std::string wire = std::string("\xFF\xFF\x01\x00\x00\x00", 6) + "xyz" + std::string("\x2A\x00\x00\x00", 4);
  test::SendAll(peer, wire);
  ASSERT_TRUE(Pump([&] { return sock->BytesReceived() == static_cast<int32_t>(wire.size()); }));

  SocketValue v;
  // Two bytes of FF read as -1, the Boolean form of true.
  sock->GetData(v, kVarBoolean, 2);
  EXPECT_EQ(v, SocketValue(true));
  sock->GetData(v, kVarLong, 4);
  EXPECT_EQ(v, SocketValue(int32_t{1}));
  sock->GetData(v, kVarString, 2);
  EXPECT_EQ(v, SocketValue(std::string("xy")));
  // 13 - 2 - 4 - 2 leaves 5: the "z" and the last four bytes.
  EXPECT_EQ(sock->BytesReceived(), 5);
  sock->GetData(v, kVarByte, 1);
  EXPECT_EQ(v, SocketValue(uint8_t{'z'}));
  // A double needs 8 bytes; with 4 buffered the value stays, the bytes go.
  SocketValue d = 1.5;
  sock->GetData(d, kVarDouble);
  EXPECT_EQ(d, SocketValue(1.5));
  EXPECT_EQ(sock->BytesReceived(), 0);

  test::SendAll(peer, "abc");
  ASSERT_TRUE(Pump([&] { return sock->BytesReceived() == 3; }));
  // With no type given the bytes come back as a string, although v held a byte from the call
  // before.
  sock->GetData(v, std::nullopt, 5);
  EXPECT_EQ(v, SocketValue(std::string("abc"))) << "maxLen beyond the buffer takes it all";
}

TEST_F(SocketTest, SendDataPutsTaggedValuesOnTheWireLittleEndian) {
  ConnectToPeer();
  struct Case {
    SocketValue value;
    std::string bytes;
  };
  // True goes out as a 16-bit -1. The currency's inner integer 10000 is 0x2710, so its eight bytes
  // begin 10 27. Strings go out byte for byte with no length or terminator, and an empty value
  // sends nothing.
  const std::vector<Case> cases = {
      {true, std::string("\xFF\xFF", 2)},
      {false, std::string("\x00\x00", 2)},
      {int32_t{1}, std::string("\x01\x00\x00\x00", 4)},
      {int16_t{-2}, std::string("\xFE\xFF", 2)},
      {uint8_t{0x41}, "A"},
      {SocketCurrency{10000}, std::string("\x10\x27\x00\x00\x00\x00\x00\x00", 8)},
      {std::vector<uint8_t>{0, 1, 2}, std::string("\x00\x01\x02", 3)},
      {std::string("Grüße"), "Grüße"},
      {std::monostate{}, ""},
  };
  for (const Case& c : cases) {
    sock->SendData(c.value);
    loop.DoEvents();
    EXPECT_EQ(test::ReadAvailable(peer), c.bytes) << "type " << VarTypeOf(c.value);
  }
}

TEST_F(SocketTest, PeerClosingWithDataUnreadDeliversItBeforeOnClose) {
  ConnectToPeer();
  events.clear();
  std::string read;
  // The owner reads inside the event, so bytes that came before the close must be delivered while
  // the object can still hand them over.
  onData = [&] {
    SocketValue v;
    sock->GetData(v);
    read += std::get<std::string>(v);
  };
  test::SendAll(peer, "last words");
  ::close(peer);
  // A closed descriptor number may be handed out again, so it is forgotten at once.
  peer = -1;
  ASSERT_TRUE(Pump([&] { return sock->State() == Socket::StateClosed; }));
  EXPECT_EQ(read, "last words");
  ASSERT_GE(events.size(), 2u);
  // rfind from position 0 is a prefix test. The first event must be an arrival, whatever its
  // length.
  EXPECT_EQ(events.front().rfind("data ", 0), 0u);
  EXPECT_EQ(events.back(), "close state 0");
  EXPECT_EQ(sock->SocketHandle(), -1);
}

TEST_F(SocketTest, CloseSocketWhileConnectedWaitsForThePeer) {
  ConnectToPeer();
  events.clear();
  sock->CloseSocket();
  // The object closes its sending side and keeps the descriptor until the peer ends too.
  EXPECT_EQ(sock->State(), Socket::StateClosing);
  EXPECT_NE(sock->SocketHandle(), -1);
  char c;
  pollfd p{peer, POLLIN, 0};
  ASSERT_EQ(::poll(&p, 1, 1000), 1);
  // A result of 0 is end of stream, which the peer can see while our descriptor is still open.
  EXPECT_EQ(::recv(peer, &c, 1, 0), 0) << "the peer sees the end of our data";
  // A turn without the peer's close must not finish the closing.
  loop.DoEvents();
  EXPECT_EQ(sock->State(), Socket::StateClosing);
  ::close(peer);
  peer = -1;
  ASSERT_TRUE(Pump([&] { return sock->State() == Socket::StateClosed; }));
  // The close event comes once, when the peer has gone, and not when CloseSocket was called.
  EXPECT_EQ(events, std::vector<std::string>{"close state 0"});
}

TEST_F(SocketTest, CloseSocketBeforeConnectedClosesAtOnceWithoutEvents) {
  sock->Connect("127.0.0.1", server.Port());
  // The loop has not run since Connect, so the object is still connecting and there is no peer to
  // wait for.
  sock->CloseSocket();
  EXPECT_EQ(sock->State(), Socket::StateClosed);
  EXPECT_EQ(sock->SocketHandle(), -1);
  // Gives a leftover connect or close event time to appear if one were still queued.
  loop.RunFor(50ms);
  EXPECT_TRUE(events.empty());
}

TEST_F(SocketTest, APeerResettingDuringALargeSendIsReportedAsReset) {
  ConnectToPeer();
  // 8 MiB is meant to be more than the system's own socket buffers take, so part of it stays in
  // the object's queue.
  sock->SendData(std::string(8u << 20, 'r'));
  EXPECT_GT(sock->BytesWaitingToSend(), 0u) << "a peer that does not read leaves bytes waiting";
  // A reset, unlike an orderly close, tells the sender that its unsent bytes can no longer be
  // delivered.
  test::ResetClose(peer);
  peer = -1;
  ASSERT_TRUE(Pump([&] { return !errors.empty(); }));
  EXPECT_EQ(errors[0].number, 10054);
  EXPECT_EQ(errors[0].description, "Connection reset by peer.");
  EXPECT_EQ(sock->State(), Socket::StateError);
  EXPECT_EQ(sock->SocketHandle(), -1);
  // The queue goes with the socket; kept bytes would otherwise lead the next connection's stream.
  EXPECT_EQ(sock->BytesWaitingToSend(), 0u);
}

TEST_F(SocketTest, SendingToAVanishedPeerRaisesResetNotSigpipe) {
  // SIGPIPE at its default would end this process; the send must not raise it.
  auto old = ::signal(SIGPIPE, SIG_DFL);
  ConnectToPeer();
  ::close(peer);
  peer = -1;
  int raised = 0;
  // The first send after the close can succeed, since the system learns of the loss only from the
  // peer's answer. Up to 20 tries with a millisecond between them give it time. The loop is not
  // run, so the error has to come from SendData itself.
  for (int i = 0; i < 20 && raised == 0; ++i) {
    try {
      sock->SendData(std::string(1000, 'p'));
    } catch (const SocketError& e) {
      raised = e.Number();
      EXPECT_EQ(e.Source(), "CSocket.SendData");
    }
    ::usleep(1000);
  }
  ::signal(SIGPIPE, old);
  EXPECT_EQ(raised, 10054);
}

TEST_F(SocketTest, ASlowReaderGetsTwoLargeSendsWholeAndInOrder) {
  ConnectToPeer();
  const std::size_t part = 4u << 20;
  sock->SendData(Pattern(0, part));
  // The second part starts at offset part, so both together must equal one pattern of twice the
  // length. A swap or a gap would show.
  sock->SendData(Pattern(part, part));
  std::string got;
  // The reader takes at most 64 KiB each time the loop finds it readable.
  const auto reader = loop.WatchFd(peer, POLLIN, [&](short) { got += test::ReadAvailable(peer, 64 * 1024); });
  ASSERT_TRUE(Pump([&] { return got.size() >= 2 * part; }));
  // The callback refers to got, a local, so the watch must end before the test does.
  loop.Unwatch(reader);
  EXPECT_TRUE(got == Pattern(0, 2 * part)) << "bytes lost, doubled or reordered";
  EXPECT_TRUE(errors.empty());
  // The completion may come a little after the reader has its last byte, so it is waited for.
  EXPECT_TRUE(Pump([&] { return events.back() == "complete"; }));
}

TEST_F(SocketTest, APeerThatNeverReadsIsRefusedMoreThanTheCapButGetsAllAccepted) {
  ConnectToPeer();
  const std::size_t chunk = 1u << 20;
  std::size_t accepted = 0;
  // Offers at most 200 MiB in steps of 1 MiB and stops at the first refusal.
  for (int i = 0; i < 200 && errors.empty(); ++i) {
    sock->SendData(Pattern(accepted, chunk));
    // This refusal comes through the error event and not as an exception, so the error list tells
    // whether the chunk was taken. A refused chunk does not move the offset.
    if (errors.empty()) accepted += chunk;
    loop.DoEvents();
  }
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].number, 10055);
  EXPECT_EQ(errors[0].description, "No buffer space available.");
  // Unlike other reported errors, this one names its source, because it arises within the call.
  EXPECT_EQ(errors[0].source, "CSocket.SendData");
  EXPECT_LE(sock->BytesWaitingToSend(), Socket::kMaxBuffered);
  EXPECT_EQ(sock->State(), Socket::StateConnected) << "the connection goes on";

  std::string got;
  const auto reader = loop.WatchFd(peer, POLLIN, [&](short) { got += test::ReadAvailable(peer); });
  // Tens of megabytes through loopback: on a loaded machine, or under the
  // sanitizers, this takes far longer than the usual wait.
  ASSERT_TRUE(Pump([&] { return got.size() >= accepted; }, std::chrono::seconds(120)))
      << "got " << got.size() << " of " << accepted;
  // Waits for surplus bytes: a partly queued refused chunk would make got longer than accepted.
  loop.RunFor(20ms);
  loop.Unwatch(reader);
  EXPECT_EQ(got.size(), accepted);
  EXPECT_TRUE(got == Pattern(0, accepted));
}

TEST_F(SocketTest, AnOwnerThatDoesNotReadHoldsThePeerBackAtTheCapAndLaterGetsEverything) {
  const std::size_t cap = 256u << 10;
  // 256 KiB for the cap and 512 KiB more: 768 KiB in all, so the owner's buffer cannot hold the
  // whole stream.
  const std::size_t total = cap + (512u << 10);
  sock->LimitRecvBufferForTest(cap);
  ConnectToPeer();
  events.clear();
  std::size_t largest = 0;
  onData = [&] { largest = std::max(largest, static_cast<std::size_t>(sock->BytesReceived())); };

  // The peer writes whatever the system takes, then ends its side.
  const std::string stream = Pattern(0, total);
  std::size_t sent = 0;
  bool heldBack = false;
  // Declared before the watch is made, because the callback uses the number to end its own watch.
  platform::EventLoop::WatchId writer = 0;
  writer = loop.WatchFd(peer, POLLOUT, [&](short) {
    while (sent < total) {
      const ssize_t n = ::send(peer, stream.data() + sent, total - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n <= 0) {
        // A refused write counts as holding back only once the object's buffer is full; before
        // that the loop may simply not have read yet.
        if (static_cast<std::size_t>(sock->BytesReceived()) == cap) heldBack = true;
        return;
      }
      sent += static_cast<std::size_t>(n);
    }
    ::shutdown(peer, SHUT_WR);
    loop.Unwatch(writer);
    writer = 0;
  });

  // Nobody calls GetData: the buffer fills to the cap and stays there.
  ASSERT_TRUE(Pump([&] {
    return static_cast<std::size_t>(sock->BytesReceived()) == cap && (heldBack || sent == total);
  })) << "buffered " << sock->BytesReceived() << " of " << sent << " sent";
  EXPECT_GT(sent, cap) << "the peer got more than the cap out";
  // The count is kept so that the 20 turns below can show that a full buffer raises no further
  // arrivals.
  const std::size_t arrivals = events.size();
  for (int i = 0; i < 20; ++i) loop.DoEvents();
  EXPECT_EQ(static_cast<std::size_t>(sock->BytesReceived()), cap);
  EXPECT_EQ(events.size(), arrivals) << "the socket is not read while the buffer is full";
  EXPECT_EQ(sock->State(), Socket::StateConnected);

  // Taking a third leaves the buffer below the cap, so reading resumes; from
  // then on the owner takes all of each arrival. Every byte comes, in order,
  // then the close.
  std::string got;
  const auto take = [&](std::optional<int32_t> most) {
    SocketValue v;
    sock->GetData(v, std::nullopt, most);
    if (const auto* bytes = std::get_if<std::string>(&v)) got += *bytes;
  };
  // Replaced before the first take, so that whatever arrives once reading resumes is already
  // consumed.
  onData = [&] {
    largest = std::max(largest, static_cast<std::size_t>(sock->BytesReceived()));
    take(std::nullopt);
  };
  // 262144 / 3 is 87381 bytes, which leaves 174763 in the buffer. Taking only a part shows that it
  // need not be emptied for reading to resume.
  take(static_cast<int32_t>(cap / 3));
  EXPECT_EQ(got.size(), cap / 3);
  // The close must come after the last byte, so waiting for it also waits for the whole stream.
  ASSERT_TRUE(Pump([&] { return sock->State() == Socket::StateClosed; }))
      << "got " << got.size() << " of " << sent << " sent, " << total << " to send";
  // If the writer did not finish, its watch is still active and refers to locals of this test.
  if (writer) loop.Unwatch(writer);
  EXPECT_EQ(got.size(), total);
  EXPECT_TRUE(got == stream) << "bytes lost, doubled or reordered";
  EXPECT_LE(largest, cap);
  EXPECT_EQ(events.back(), "close state 0");
  EXPECT_TRUE(errors.empty());
}

TEST_F(SocketTest, ALaterConnectionGetsNoneOfTheBytesAnEarlierOneLeftUnsent) {
  ConnectToPeer();
  sock->SendData(std::string(16u << 20, 'o'));
  ASSERT_GT(sock->BytesWaitingToSend(), 0u);
  test::ResetClose(peer);
  peer = -1;
  ASSERT_TRUE(Pump([&] { return sock->SocketHandle() == -1; }));
  EXPECT_EQ(sock->BytesWaitingToSend(), 0u);

  // The reset was reported as an error, which belongs to the first connection.
  errors.clear();
  // The same object connects again, so anything left in its queue would go out ahead of "fresh".
  ConnectToPeer();
  sock->SendData(std::string("fresh"));
  loop.DoEvents();
  EXPECT_EQ(test::ReadAvailable(peer), "fresh");
}

TEST_F(SocketTest, OwnerMayReleaseTheObjectInsideItsEvents) {
  // Inside OnError.
  std::weak_ptr<Socket> watch = sock;
  // This drops the test's owning pointer while the object is still dispatching, so the object has
  // to keep itself alive until that is done.
  onError = [&] { sock.reset(); };
  sock->Connect("127.0.0.1", test::ClosedLoopbackPort());
  // The weak pointer expires only if nothing else, such as a queued event, still owns the object.
  ASSERT_TRUE(Pump([&] { return watch.expired(); }));
  EXPECT_EQ(errors.size(), 1u);

  // Inside OnDataArrival, with more of the dispatch's work still to come.
  onError = nullptr;
  sock = Make();
  watch = sock;
  ConnectToPeer();
  onData = [&] { sock.reset(); };
  // Data and close are both on their way before the loop runs, so the release happens with the
  // close still to be handled.
  test::SendAll(peer, "bye");
  ::close(peer);
  peer = -1;
  ASSERT_TRUE(Pump([&] { return watch.expired(); }));
  loop.RunFor(20ms);
  // No close event may follow the arrival in which the owner let go.
  EXPECT_EQ(events.back(), "data 3");
}

TEST_F(SocketTest, ANewSocketOnAReusedDescriptorGetsNoneOfTheOldOnesEvents) {
  ConnectToPeer();
  const int oldFd = sock->SocketHandle();
  sock->SendData(std::string("x"));  // posts its write-ready for later
  // A close with a reset error, queued for the old descriptor. Matched by number alone, it would
  // close the new socket.
  socketsupport::PostSocketMessage(oldFd, socketsupport::kCloseEvent, 10054);
  // Destroyed before the loop runs, so both queued events outlive the object they were meant for.
  sock.reset();
  ::close(peer);
  peer = -1;
  events.clear();

  sock = Make();
  // The system gives out the lowest free number, which is how the new socket comes to have the old
  // one's.
  sock->Connect("127.0.0.1", server.Port());
  ASSERT_EQ(sock->SocketHandle(), oldFd) << "the test needs the number handed out again";
  peer = server.Accept();
  ASSERT_TRUE(Pump([&] { return sock->State() == Socket::StateConnected; }));
  loop.RunFor(20ms);
  EXPECT_TRUE(errors.empty());
  // One connect and nothing else: neither the old write-ready nor the old close may reach the new
  // object.
  EXPECT_EQ(events, std::vector<std::string>{"connect"});
}

TEST_F(SocketTest, NewSocketHandleIsRegisteredButNotHeld) {
  const std::size_t registered = socketsupport::RegisteredSockets();
  // The object makes and registers the descriptor but keeps no hold on it; closing it is left to
  // the caller.
  const int fd = sock->NewSocketHandle();
  ASSERT_GE(fd, 0);
  EXPECT_EQ(sock->SocketHandle(), -1);
  EXPECT_EQ(socketsupport::RegisteredSockets(), registered + 1);
  // Its caller closes it; the entry left behind must not block the next
  // socket that gets the number.
  ::close(fd);
  ConnectToPeer();
  ASSERT_EQ(sock->SocketHandle(), fd) << "the test needs the number handed out again";
  // The arrival proves that events for this number reach the object and not the entry left behind.
  test::SendAll(peer, "x");
  ASSERT_TRUE(Pump([&] { return sock->BytesReceived() == 1; }));
  // The count has not grown: the new socket takes over the stale entry for its number and adds no
  // second one.
  EXPECT_EQ(socketsupport::RegisteredSockets(), registered + 1);
}

TEST_F(SocketTest, ConnectAndCloseCyclesLeaveNoDescriptorBehind) {
  // The fixture's own object goes first, so the counts that follow are a baseline without it.
  sock.reset();
  const int before = OpenDescriptors();
  const std::size_t registered = socketsupport::RegisteredSockets();
  for (int i = 0; i < 1000; ++i) {
    auto s = Make();
    s->Connect("127.0.0.1", server.Port());
    const int accepted = server.Accept();
    ASSERT_GE(accepted, 0);
    // Even rounds go through the full closing exchange, and odd ones drop the object with its
    // socket open. Over 1000 rounds, a descriptor lost in either way would add up to hundreds.
    if (i % 2 == 0) {
      ASSERT_TRUE(Pump([&] { return s->State() == Socket::StateConnected; }));
      s->CloseSocket();
      ::close(accepted);
      ASSERT_TRUE(Pump([&] { return s->State() == Socket::StateClosed; }));
    } else {
      ::close(accepted);  // the object goes with its socket still open
    }
  }
  // Lets events still queued for the last sockets run before the counts are compared.
  loop.RunFor(10ms);
  EXPECT_EQ(OpenDescriptors(), before);
  EXPECT_EQ(socketsupport::RegisteredSockets(), registered);
}

}  // namespace
}  // namespace dw::socket_test
