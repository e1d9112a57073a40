// A text from another program over the local bus, answered: the client
// sends a copy-data packet, the server's loop reads it, answers 1 and hands
// it on, the client reads the answer. Next to it, measured in the same run,
// the plain floor: one packet of the same size written to a socketpair and
// read, and a 9-byte answer written back and read. The counter
// "ratio_to_socketpair" is the floor's time over the bus's (1 = as fast as
// the plain socket pair; the goal is at least 0.5).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/bus/BusClient.h"
#include "platform/bus/BusServer.h"
#include "platform/display/FakeDisplayModes.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/Runtime.h"
#include "platform/loop/SystemClock.h"

namespace {

using Clock = std::chrono::steady_clock;

// Nanoseconds per round trip over a socketpair, for n round trips.
double SocketPairRoundTrip(const std::string& packet, const std::string& answer, int64_t n) {
  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds) != 0) return 0;
  std::string buffer(65537, '\0');
  const auto start = Clock::now();
  for (int64_t i = 0; i < n; ++i) {
    ::send(fds[0], packet.data(), packet.size(), 0);
    ::recv(fds[1], buffer.data(), buffer.size(), 0);
    ::send(fds[1], answer.data(), answer.size(), 0);
    ::recv(fds[0], buffer.data(), buffer.size(), 0);
  }
  const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count() / static_cast<double>(n);
  ::close(fds[0]);
  ::close(fds[1]);
  return ns;
}

void BM_CopyDataRoundTrip(benchmark::State& state) {
  char folder[] = "/tmp/dwbench-XXXXXX";
  if (!::mkdtemp(folder)) {
    state.SkipWithError("no scratch folder");
    return;
  }
  dw::platform::Runtime runtime(std::make_unique<dw::platform::SystemClock>(),
                                std::make_unique<dw::platform::HeadlessDisplay>(80, 48),
                                std::make_unique<dw::platform::FakeDisplayModes>(dw::platform::DisplayMode{80, 48, 32, 60}));
  int64_t handled = 0;
  dw::platform::BusServer::Handlers handlers;
  handlers.CopyData = [&](uint64_t, const dw::platform::BusPacket&) { ++handled; };
  const std::string path = std::string(folder) + "/bus";
  auto server = dw::platform::BusServer::Open(runtime.Loop(), path, std::move(handlers), {});
  dw::platform::BusClient client;
  if (!server || !client.Connect(path)) {
    state.SkipWithError("no bus");
    return;
  }
  // The connection is taken before the timing starts.
  for (int i = 0; i < 1000 && server->PeerCount() == 0; ++i) runtime.Loop().DoEvents();
  const std::string text(state.range(0), 'x');
  const dw::platform::BusPacket packet = dw::platform::MakeCopyData("Dashwright", 1, text);
  const std::string bytes = dw::platform::EncodeBusPacket(packet);

  const auto start = Clock::now();
  for (auto _ : state) {
    client.SendRaw(bytes);
    std::optional<dw::platform::BusPacket> answer;
    while (!answer && !client.HungUp()) {
      runtime.Loop().DoEvents();
      answer = client.Receive(std::chrono::milliseconds(0));
    }
    benchmark::DoNotOptimize(answer);
  }
  const double busNs =
      std::chrono::duration<double, std::nano>(Clock::now() - start).count() / static_cast<double>(state.iterations());
  const double floorNs =
      SocketPairRoundTrip(bytes, dw::platform::EncodeBusPacket(dw::platform::MakeAck(1)), state.iterations());
  if (handled != static_cast<int64_t>(state.iterations())) state.SkipWithError("a text was not handed on");
  state.counters["bus_ns"] = busNs;
  state.counters["socketpair_ns"] = floorNs;
  state.counters["ratio_to_socketpair"] = busNs > 0 ? floorNs / busNs : 0;
  state.SetItemsProcessed(state.iterations());
  server.reset();
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_CopyDataRoundTrip)->Arg(16)->Arg(1024)->Arg(60000);

}  // namespace
