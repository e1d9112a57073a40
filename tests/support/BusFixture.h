#pragma once
// A bus server on a real clock (or one the test moves) in a private scratch
// folder, with clients made on the test's own thread: the test sends, pumps
// the loop, and reads what the server answered, logged and handed on.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/bus/BusClient.h"
#include "platform/bus/BusServer.h"
#include "platform/display/FakeDisplayModes.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/Runtime.h"
#include "platform/loop/SystemClock.h"
#include "support/TempDir.h"

namespace dw::test {

class BusTest : public ::testing::Test {
 protected:
  // On the real clock unless a test moves its own.
  explicit BusTest(std::unique_ptr<platform::Clock> clock = std::make_unique<platform::SystemClock>())
      : runtime(std::move(clock), std::make_unique<platform::HeadlessDisplay>(80, 48),
                std::make_unique<platform::FakeDisplayModes>(platform::DisplayMode{80, 48, 32, 60})) {
    ::chmod(dir.Path().c_str(), 0700);
  }

  // Opens the server at dir/bus; the handlers record what reaches them.
  void Open(platform::BusServer::Options options = {}) {
    platform::BusServer::Handlers h;
    h.CopyData = [this](uint64_t, const platform::BusPacket& p) {
      texts.push_back(p);
      if (onText) onText(p);
    };
    h.Close = [this] { ++closeRequests; };
    h.Input = [this](const platform::BusPacket& p) { inputs.push_back(p); };
    h.Log = [this](const std::string& line) { lines.push_back(line); };
    if (onCall) h.Call = [this](uint64_t peer, const platform::BusPacket& p) { onCall(peer, p); };
    std::string why;
    server = platform::BusServer::Open(runtime.Loop(), Path(), std::move(h), options, &why);
    ASSERT_TRUE(server) << why;
  }
  std::string Path() const { return dir / "bus"; }

  // Runs the loop until done answers true, at most limit.
  bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    return runtime.Loop().RunUntil(done, limit);
  }
  void Pump(std::chrono::milliseconds d = std::chrono::milliseconds(50)) { runtime.Loop().RunFor(d); }

  std::unique_ptr<platform::BusClient> Connect() {
    auto c = std::make_unique<platform::BusClient>();
    EXPECT_TRUE(c->Connect(Path()));
    return c;
  }
  // Sends a packet, lets the server run, and reads one answer.
  std::optional<platform::BusPacket> Ask(platform::BusClient& c, const platform::BusPacket& p) {
    if (!c.Send(p)) return std::nullopt;
    std::optional<platform::BusPacket> answer;
    PumpUntil([&] { return (answer = c.Receive(std::chrono::milliseconds(0))).has_value() || c.HungUp(); });
    return answer;
  }
  // The client's connection was closed by the server.
  bool ClosedByServer(platform::BusClient& c) {
    return PumpUntil([&] {
      while (auto p = c.Receive(std::chrono::milliseconds(0))) {
      }
      return c.HungUp();
    });
  }
  std::size_t ErrorLines() const {
    std::size_t n = 0;
    for (auto& l : lines) n += l.starts_with("ERROR: Bus: ");
    return n;
  }

  TempDir dir;
  platform::Runtime runtime;
  std::unique_ptr<platform::BusServer> server;
  std::vector<platform::BusPacket> texts;
  std::vector<platform::BusPacket> inputs;
  std::vector<std::string> lines;
  std::function<void(const platform::BusPacket&)> onText;
  // Answers calls when set before Open; without it the server answers them.
  std::function<void(uint64_t peer, const platform::BusPacket&)> onCall;
  int closeRequests = 0;
};

}  // namespace dw::test
