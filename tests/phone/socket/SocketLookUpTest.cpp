// Host-name look-ups of the socket class: the real resolver for "localhost",
// and a resolver the test controls for failures, slow answers and answers
// that come after their object went, was closed or asked again.
#include <arpa/inet.h>
#include <netdb.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "phone/socket/CSocket.h"
#include "phone/socket/MSocketSupport.h"
#include "phone/socket/SocketError.h"
#include "support/SocketFixture.h"

namespace dw::socket_lookup_test {
namespace {

using namespace std::chrono_literals;
using MSocketSupport::HostAnswer;

// A resolver whose answers the test sets per name. A name marked slow is
// held on its worker thread until the test lets it go.
class ScriptedResolver {
 public:
  struct Script {
    std::map<std::string, HostAnswer> answers;
    std::map<std::string, bool> held;
    std::mutex mutex;
    std::condition_variable released;
    std::atomic<int> asked{0};
  };

  ScriptedResolver() : script_(std::make_shared<Script>()) {
    MSocketSupport::SetHostResolver([script = script_](const std::string& name) {
      ++script->asked;
      std::unique_lock lock(script->mutex);
      script->released.wait(lock, [&] { return !script->held[name]; });
      auto it = script->answers.find(name);
      if (it != script->answers.end()) return it->second;
      HostAnswer none;
      none.lookupError = EAI_NONAME;
      return none;
    });
  }
  ~ScriptedResolver() {
    ReleaseAll();
    MSocketSupport::SetHostResolver(nullptr);
    WaitForWorkers();
  }

  void Answer(const std::string& name, const char* dotted, const std::string& official) {
    HostAnswer a;
    a.address = ::inet_addr(dotted);
    a.officialName = official;
    std::lock_guard lock(script_->mutex);
    script_->answers[name] = a;
  }
  void Fail(const std::string& name, int eaiError) {
    HostAnswer a;
    a.lookupError = eaiError;
    std::lock_guard lock(script_->mutex);
    script_->answers[name] = a;
  }
  void Hold(const std::string& name) {
    std::lock_guard lock(script_->mutex);
    script_->held[name] = true;
  }
  void Release(const std::string& name) {
    {
      std::lock_guard lock(script_->mutex);
      script_->held[name] = false;
    }
    script_->released.notify_all();
  }
  void ReleaseAll() {
    {
      std::lock_guard lock(script_->mutex);
      for (auto& [name, held] : script_->held) held = false;
    }
    script_->released.notify_all();
  }
  int Asked() const { return script_->asked.load(); }

  // Waits (a bounded while) until every worker thread has finished.
  static bool WaitForWorkers() {
    for (int i = 0; i < 5000 && MSocketSupport::LookupsRunning() > 0; ++i) std::this_thread::sleep_for(1ms);
    return MSocketSupport::LookupsRunning() == 0;
  }

 private:
  std::shared_ptr<Script> script_;
};

using SocketLookUpTest = test::SocketFixture;

TEST_F(SocketLookUpTest, ConnectToLocalhostLooksTheNameUpThenConnects) {
  sock->Connect("localhost", server.Port());
  EXPECT_EQ(sock->RemoteHostIP(), "") << "nothing is known before the answer";
  // One loop turn at a time, so that each state the object passes is seen.
  std::vector<int32_t> states{sock->State()};
  for (int i = 0; i < 5000 && sock->State() != CSocket::StateConnected; ++i) {
    loop.DoEvents();
    if (sock->State() != states.back()) states.push_back(sock->State());
    if (sock->State() == CSocket::StateConnecting) {
      EXPECT_EQ(sock->RemoteHostIP(), "127.0.0.1");
    }
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(states, (std::vector<int32_t>{CSocket::StateResolvingHost, CSocket::StateConnecting,
                                          CSocket::StateConnected}));
  EXPECT_EQ(sock->RemoteHost(), "localhost");
  peer = server.Accept();
  ASSERT_GE(peer, 0);
  EXPECT_EQ(events, std::vector<std::string>{"connect"});
  EXPECT_TRUE(errors.empty());
  sock->SendData(std::string("hi"));
  loop.DoEvents();
  EXPECT_EQ(test::ReadAvailable(peer), "hi");
  EXPECT_EQ(MSocketSupport::PendingResolutions(), 0u);
}

TEST_F(SocketLookUpTest, AFailedLookUpIsReportedAndKeepsTheSocket) {
  ScriptedResolver resolver;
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
    const std::string name = "host" + std::to_string(c.number) + ".example";
    resolver.Fail(name, c.eaiError);
    errors.clear();
    auto s = Make();
    s->Connect(name, 17015);
    EXPECT_EQ(s->State(), CSocket::StateResolvingHost);
    EXPECT_TRUE(errors.empty()) << "the answer comes from the loop, not from Connect";
    ASSERT_TRUE(Pump([&] { return !errors.empty(); }));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].number, c.number);
    EXPECT_EQ(errors[0].description, c.description);
    EXPECT_EQ(errors[0].source, "");
    EXPECT_EQ(s->State(), CSocket::StateError);
    EXPECT_NE(s->SocketHandle(), -1) << "a failed look-up keeps the socket";
  }
}

TEST_F(SocketLookUpTest, ASlowAnswerForAnObjectThatIsGoneIsDropped) {
  ScriptedResolver resolver;
  resolver.Hold("slow.example");
  resolver.Answer("slow.example", "127.0.0.1", "slow.example");
  sock->SetRemotePort(server.Port());
  sock->Connect("slow.example");
  ASSERT_TRUE(Pump([&] { return resolver.Asked() == 1; }));
  sock.reset();
  EXPECT_EQ(MSocketSupport::PendingResolutions(), 0u) << "the object's destruction withdraws its look-up";

  resolver.Release("slow.example");
  ASSERT_TRUE(ScriptedResolver::WaitForWorkers());
  loop.RunFor(50ms);
  EXPECT_TRUE(events.empty()) << "nothing reached the object that is gone";
  EXPECT_LT(server.Accept(), 0) << "no connection was made for it";
}

TEST_F(SocketLookUpTest, OnlyTheLatestLookUpOfAnObjectAnswers) {
  ScriptedResolver resolver;
  resolver.Hold("first.example");
  resolver.Answer("first.example", "127.0.0.2", "first.example");
  resolver.Answer("second.example", "127.0.0.1", "second.example");
  sock->Connect("first.example", server.Port());
  ASSERT_TRUE(Pump([&] { return resolver.Asked() == 1; }));
  sock->Connect("second.example", server.Port());
  EXPECT_EQ(MSocketSupport::PendingResolutions(), 1u) << "the first look-up was withdrawn";
  ASSERT_TRUE(Pump([&] { return sock->State() == CSocket::StateConnected; }));
  peer = server.Accept();
  ASSERT_GE(peer, 0);

  resolver.Release("first.example");
  ASSERT_TRUE(ScriptedResolver::WaitForWorkers());
  loop.RunFor(50ms);
  EXPECT_EQ(sock->RemoteHost(), "second.example");
  EXPECT_EQ(sock->RemoteHostIP(), "127.0.0.1");
  EXPECT_EQ(sock->State(), CSocket::StateConnected);
  EXPECT_EQ(events, std::vector<std::string>{"connect"});
  EXPECT_TRUE(errors.empty());
}

TEST_F(SocketLookUpTest, ClosingDuringALookUpDropsItsAnswer) {
  ScriptedResolver resolver;
  resolver.Hold("closing.example");
  resolver.Fail("closing.example", EAI_NONAME);
  const int before = test::OpenDescriptors();
  sock->Connect("closing.example", 17015);
  ASSERT_TRUE(Pump([&] { return resolver.Asked() == 1; }));
  sock->CloseSocket();
  EXPECT_EQ(sock->State(), CSocket::StateClosed);
  EXPECT_EQ(MSocketSupport::PendingResolutions(), 0u);

  resolver.Release("closing.example");
  ASSERT_TRUE(ScriptedResolver::WaitForWorkers());
  loop.RunFor(50ms);
  EXPECT_TRUE(errors.empty()) << "the failure of a withdrawn look-up is not reported";
  EXPECT_EQ(sock->State(), CSocket::StateClosed);
  EXPECT_EQ(test::OpenDescriptors(), before) << "the look-up's descriptor went with it";
}

TEST_F(SocketLookUpTest, LookUpsUnderWayAreBoundedAndTheOneRefusedSaysSo) {
  ScriptedResolver resolver;
  std::vector<std::shared_ptr<CSocket>> waiting;
  for (int i = 0; i < MSocketSupport::kMaxLookupThreads; ++i) {
    const std::string name = "held" + std::to_string(i) + ".example";
    resolver.Hold(name);
    waiting.push_back(Make());
    waiting.back()->Connect(name, 17015);
  }
  EXPECT_TRUE(test::RaisesSocketError([&] { sock->Connect("one.too.many.example", 17015); }, 10055,
                                      "CSocket.CSocket.Connect", "No buffer space available."))
      << "a look-up beyond the bound";
  EXPECT_EQ(sock->SocketHandle(), -1) << "the socket made for the attempt is gone";

  resolver.ReleaseAll();
  ASSERT_TRUE(Pump([&] { return errors.size() == waiting.size(); }));
  for (const auto& e : errors) EXPECT_EQ(e.number, 11001);
  ASSERT_TRUE(ScriptedResolver::WaitForWorkers());
  resolver.Answer("room.example", "127.0.0.1", "room.example");
  sock->Connect("room.example", server.Port());  // a look-up starts again once there is room
  ASSERT_TRUE(Pump([&] { return sock->State() == CSocket::StateConnected; }));
}

TEST_F(SocketLookUpTest, APortOutOfRangeFailsBeforeAnyLookUp) {
  ScriptedResolver resolver;
  EXPECT_TRUE(test::RaisesSocketError([&] { sock->Connect("anywhere.example", 70000); }, 6, "CSocket.CSocket.Connect"));
  EXPECT_EQ(MSocketSupport::PendingResolutions(), 0u);
  EXPECT_EQ(resolver.Asked(), 0);
}

}  // namespace
}  // namespace dw::socket_lookup_test
