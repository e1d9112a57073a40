// Host-name look-ups of the socket class: the real resolver for "localhost",
// and a resolver the test controls for failures, slow answers and answers
// that come after their object went, was closed or asked again.
#include <arpa/inet.h>
#include <netdb.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "phone/socket/Socket.h"
#include "phone/socket/SocketSupport.h"
#include "phone/socket/SocketError.h"
#include "support/ScriptedResolver.h"
#include "support/SocketFixture.h"

namespace dw::socket_lookup_test {
namespace {

using namespace std::chrono_literals;

using SocketLookUpTest = test::SocketFixture;

TEST_F(SocketLookUpTest, ConnectToLocalhostLooksTheNameUpThenConnects) {
  sock->Connect("localhost", server.Port());
  EXPECT_EQ(sock->RemoteHostIP(), "") << "nothing is known before the answer";
  // One loop turn at a time, so that each state the object passes is seen.
  std::vector<int32_t> states{sock->State()};
  // At a millisecond or more a round, the loop gives up after about five seconds at the earliest,
  // so a look-up that hangs fails the test and does not block it.
  for (int i = 0; i < 5000 && sock->State() != Socket::StateConnected; ++i) {
    loop.DoEvents();
    if (sock->State() != states.back()) states.push_back(sock->State());
    // The address must already be known when the connecting state is first seen.
    if (sock->State() == Socket::StateConnecting) {
      EXPECT_EQ(sock->RemoteHostIP(), "127.0.0.1");
    }
    std::this_thread::sleep_for(1ms);
  }
  // Host resolved is not in the list: the turn that brings the answer also starts the connection,
  // so between turns the object is already connecting.
  EXPECT_EQ(states, (std::vector<int32_t>{Socket::StateResolvingHost, Socket::StateConnecting,
                                          Socket::StateConnected}));
  EXPECT_EQ(sock->RemoteHost(), "localhost");
  // The kernel completes the handshake from the listener's backlog, so the object can be connected
  // before the server accepts.
  peer = server.Accept();
  ASSERT_GE(peer, 0);
  EXPECT_EQ(events, std::vector<std::string>{"connect"});
  EXPECT_TRUE(errors.empty());
  sock->SendData(std::string("hi"));
  loop.DoEvents();
  EXPECT_EQ(test::ReadAvailable(peer), "hi");
  // An answered look-up must leave the pending list, or it would go on counting against the bound
  // on look-ups.
  EXPECT_EQ(socketsupport::PendingResolutions(), 0u);
}

TEST_F(SocketLookUpTest, AFailedLookUpIsReportedAndKeepsTheSocket) {
  test::ScriptedResolver resolver;
  struct Case {
    int eaiError;
    int number;
    const char* description;
  };
  for (const Case& c : std::initializer_list<Case>{
           {EAI_NONAME, 11001, "Host not found."},
           {EAI_AGAIN, 11002, "Nonauthoritative host not found."},
           {EAI_FAIL, 11003, "This is a nonrecoverable error."},
           {EAI_NODATA, 11004, "Valid name, no data record of requested type."},
       }) {
    SCOPED_TRACE(c.number);
    // Each case has its own name, such as host11001.example, so an answer scripted for one cannot
    // serve another.
    const std::string name = "host" + std::to_string(c.number) + ".example";
    resolver.Fail(name, c.eaiError);
    // The error list is shared by the objects that Make builds, so the previous case's report has
    // to go first.
    errors.clear();
    auto s = Make();
    s->Connect(name, 17015);
    EXPECT_EQ(s->State(), Socket::StateResolvingHost);
    EXPECT_TRUE(errors.empty()) << "the answer comes from the loop, not from Connect";
    ASSERT_TRUE(Pump([&] { return !errors.empty(); }));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].number, c.number);
    EXPECT_EQ(errors[0].description, c.description);
    // The source is empty because the error is reported from the loop; errors raised out of a call
    // name that call.
    EXPECT_EQ(errors[0].source, "");
    EXPECT_EQ(s->State(), Socket::StateError);
    // A refused connection, by contrast, destroys its socket.
    EXPECT_NE(s->SocketHandle(), -1) << "a failed look-up keeps the socket";
  }
}

TEST_F(SocketLookUpTest, ASlowAnswerForAnObjectThatIsGoneIsDropped) {
  test::ScriptedResolver resolver;
  // The name is both held and answered: the look-up blocks until Release and then succeeds. A good
  // answer is the harder case, since it could start a connection.
  resolver.Hold("slow.example");
  resolver.Answer("slow.example", "127.0.0.1", "slow.example");
  sock->SetRemotePort(server.Port());
  sock->Connect("slow.example");
  // Waiting until the resolver has been asked puts the look-up really under way; otherwise it
  // might be withdrawn before it began.
  ASSERT_TRUE(Pump([&] { return resolver.Asked() == 1; }));
  sock.reset();
  EXPECT_EQ(socketsupport::PendingResolutions(), 0u) << "the object's destruction withdraws its look-up";

  resolver.Release("slow.example");
  // The worker has to finish before the loop runs, or its late answer might arrive after the
  // checks below.
  ASSERT_TRUE(test::ScriptedResolver::WaitForWorkers());
  loop.RunFor(50ms);
  EXPECT_TRUE(events.empty()) << "nothing reached the object that is gone";
  // The scripted answer points at this server, so a connection made for the object that is gone
  // would be found waiting here.
  EXPECT_LT(server.Accept(), 0) << "no connection was made for it";
}

TEST_F(SocketLookUpTest, OnlyTheLatestLookUpOfAnObjectAnswers) {
  test::ScriptedResolver resolver;
  resolver.Hold("first.example");
  // The two names get different addresses, so a late first answer that was taken by mistake would
  // show in RemoteHostIP.
  resolver.Answer("first.example", "127.0.0.2", "first.example");
  resolver.Answer("second.example", "127.0.0.1", "second.example");
  sock->Connect("first.example", server.Port());
  ASSERT_TRUE(Pump([&] { return resolver.Asked() == 1; }));
  // A second Connect during a look-up is allowed and replaces the first one's target.
  sock->Connect("second.example", server.Port());
  EXPECT_EQ(socketsupport::PendingResolutions(), 1u) << "the first look-up was withdrawn";
  ASSERT_TRUE(Pump([&] { return sock->State() == Socket::StateConnected; }));
  peer = server.Accept();
  ASSERT_GE(peer, 0);

  // The first answer is let go only after the second connection stands, the moment at which it
  // could do most harm.
  resolver.Release("first.example");
  ASSERT_TRUE(test::ScriptedResolver::WaitForWorkers());
  loop.RunFor(50ms);
  EXPECT_EQ(sock->RemoteHost(), "second.example");
  EXPECT_EQ(sock->RemoteHostIP(), "127.0.0.1");
  EXPECT_EQ(sock->State(), Socket::StateConnected);
  EXPECT_EQ(events, std::vector<std::string>{"connect"});
  EXPECT_TRUE(errors.empty());
}

TEST_F(SocketLookUpTest, ClosingDuringALookUpDropsItsAnswer) {
  test::ScriptedResolver resolver;
  resolver.Hold("closing.example");
  // The held answer is a failure, so delivering it after the close would show as an error report
  // and an error state.
  resolver.Fail("closing.example", EAI_NONAME);
  // Taken before Connect, when the object has no socket yet, so the count at the end covers the
  // socket and the look-up together.
  const int before = test::OpenDescriptors();
  sock->Connect("closing.example", 17015);
  ASSERT_TRUE(Pump([&] { return resolver.Asked() == 1; }));
  sock->CloseSocket();
  EXPECT_EQ(sock->State(), Socket::StateClosed);
  EXPECT_EQ(socketsupport::PendingResolutions(), 0u);

  resolver.Release("closing.example");
  ASSERT_TRUE(test::ScriptedResolver::WaitForWorkers());
  loop.RunFor(50ms);
  EXPECT_TRUE(errors.empty()) << "the failure of a withdrawn look-up is not reported";
  EXPECT_EQ(sock->State(), Socket::StateClosed);
  EXPECT_EQ(test::OpenDescriptors(), before) << "the look-up's descriptor went with it";
}

TEST_F(SocketLookUpTest, LookUpsUnderWayAreBoundedAndTheOneRefusedSaysSo) {
  test::ScriptedResolver resolver;
  std::vector<std::shared_ptr<Socket>> waiting;
  // Held names keep their look-ups busy, so the loop uses up exactly the number allowed at one
  // time.
  for (int i = 0; i < socketsupport::kMaxLookupThreads; ++i) {
    const std::string name = "held" + std::to_string(i) + ".example";
    resolver.Hold(name);
    waiting.push_back(Make());
    waiting.back()->Connect(name, 17015);
  }
  // Being over the bound is raised from Connect at once, unlike a failed look-up, which is
  // reported later.
  EXPECT_TRUE(test::RaisesSocketError([&] { sock->Connect("one.too.many.example", 17015); }, 10055,
                                      "CSocket.CSocket.Connect", "No buffer space available."))
      << "a look-up beyond the bound";
  EXPECT_EQ(sock->SocketHandle(), -1) << "the socket made for the attempt is gone";

  // The held names were given no answer, so on release each fails as not found (11001), one error
  // for each waiting object.
  resolver.ReleaseAll();
  ASSERT_TRUE(Pump([&] { return errors.size() == waiting.size(); }));
  for (const auto& e : errors) EXPECT_EQ(e.number, 11001);
  // The workers must have ended before the next Connect, so that there is sure to be room for its
  // look-up.
  ASSERT_TRUE(test::ScriptedResolver::WaitForWorkers());
  resolver.Answer("room.example", "127.0.0.1", "room.example");
  sock->Connect("room.example", server.Port());  // a look-up starts again once there is room
  ASSERT_TRUE(Pump([&] { return sock->State() == Socket::StateConnected; }));
}

// The port is checked before the name is handed to the resolver: neither a pending look-up nor a
// question to the resolver may remain from the failed call.
TEST_F(SocketLookUpTest, APortOutOfRangeFailsBeforeAnyLookUp) {
  test::ScriptedResolver resolver;
  EXPECT_TRUE(test::RaisesSocketError([&] { sock->Connect("anywhere.example", 70000); }, 6, "CSocket.CSocket.Connect"));
  EXPECT_EQ(socketsupport::PendingResolutions(), 0u);
  EXPECT_EQ(resolver.Asked(), 0);
}

}  // namespace
}  // namespace dw::socket_lookup_test
