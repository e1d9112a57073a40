#pragma once
// A socket object test's common ground: a real event loop on the system
// clock, a loopback listener, and sockets whose events are written down in
// the order they come ("connect", "data 10", "error 10061", ...).
#include <dirent.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "phone/socket/Socket.h"
#include "phone/socket/SocketError.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/SystemClock.h"
#include "support/SocketPeer.h"

namespace dw::test {

struct SocketErrorReport {
  int number;
  std::string description;
  int scode;
  std::string source;
  std::string helpFile;
  int helpContext;
  bool cancelDisplay;
};

// A call on a fresh socket that must fail: what it raises, and the State it
// leaves.
struct FailingSocketCall {
  const char* name;
  std::function<void(Socket&)> call;
  int number;
  const char* source;
  const char* description;
  int32_t state = Socket::StateClosed;
};

// Whether call raises the socket class's error with this number, source and
// (when one is given) description.
inline ::testing::AssertionResult RaisesSocketError(const std::function<void()>& call, int number,
                                                    const std::string& source, const std::string& description = "") {
  try {
    call();
  } catch (const SocketError& e) {
    if (e.Number() == number && e.Source() == source && (description.empty() || e.Description() == description))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "raised " << e.Number() << " from \"" << e.Source() << "\": \""
                                         << e.Description() << "\"";
  }
  return ::testing::AssertionFailure() << "no error raised";
}

class SocketFixture : public ::testing::Test {
 protected:
  void SetUp() override { sock = Make(); }
  void TearDown() override {
    if (peer >= 0) ::close(peer);
  }

  // A socket whose events are written down in `events` (and its errors in
  // `errors`), each prefixed with `name` when one is given.
  std::shared_ptr<Socket> Make(const std::string& name = "") {
    auto s = Socket::Create(loop);
    Socket* raw = s.get();
    const std::string p = name.empty() ? "" : name + " ";
    s->OnConnect = [this, p] { events.push_back(p + "connect"); };
    s->OnClose = [this, p, raw] { events.push_back(p + "close state " + std::to_string(raw->State())); };
    s->OnDataArrival = [this, p](int32_t total) {
      events.push_back(p + "data " + std::to_string(total));
      if (onData) onData();
    };
    s->OnSendComplete = [this, p] { events.push_back(p + "complete"); };
    s->OnSendProgress = [this, p](int32_t sent, int32_t left) {
      events.push_back(p + "progress " + std::to_string(sent) + " " + std::to_string(left));
    };
    s->OnError = [this, p](int16_t number, std::string& description, int32_t scode, const std::string& source,
                           const std::string& helpFile, int32_t helpContext, bool& cancelDisplay) {
      errors.push_back({number, description, scode, source, helpFile, helpContext, cancelDisplay});
      events.push_back(p + "error " + std::to_string(number));
      if (onError) onError();
    };
    return s;
  }

  // Runs the loop until done() holds; false when limit passed first. The
  // limit only bounds a failing test: a passing one returns when done.
  bool Pump(const std::function<bool()>& done, std::chrono::nanoseconds limit = std::chrono::seconds(5)) {
    return loop.RunUntil(done, limit);
  }

  // Runs each call on a fresh socket: each raises its error and leaves its
  // State, and none comes as OnError too.
  void ExpectEachFails(const std::vector<FailingSocketCall>& cases) {
    for (const FailingSocketCall& c : cases) {
      SCOPED_TRACE(c.name);
      auto s = Make();
      EXPECT_TRUE(RaisesSocketError([&] { c.call(*s); }, c.number, c.source, c.description));
      EXPECT_EQ(s->State(), c.state);
    }
    EXPECT_TRUE(errors.empty()) << "raised errors do not come as OnError too";
  }

  // Connects sock to the listener and waits for OnConnect.
  void ConnectToPeer() {
    sock->Connect("127.0.0.1", server.Port());
    ASSERT_EQ(sock->State(), Socket::StateConnecting);
    peer = server.Accept();
    ASSERT_GE(peer, 0);
    ASSERT_TRUE(Pump([&] { return sock->State() == Socket::StateConnected; }));
  }

  platform::SystemClock clock;
  platform::EventLoop loop{clock};
  LoopbackListener server;
  std::shared_ptr<Socket> sock;
  int peer = -1;
  std::vector<std::string> events;
  std::vector<SocketErrorReport> errors;
  std::function<void()> onData;
  std::function<void()> onError;
};

// The descriptors this process holds open.
inline int OpenDescriptors() {
  int n = 0;
  if (DIR* d = ::opendir("/proc/self/fd")) {
    while (::readdir(d)) ++n;
    ::closedir(d);
  }
  return n;
}

// The bytes of a numbered stream: position i holds i mod 251.
inline std::string Pattern(std::size_t from, std::size_t n) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((from + i) % 251);
  return s;
}

}  // namespace dw::test
