// A call of the automation object over the local bus, answered: the client
// sends "GetInfo time", the server's loop reads it, the label resolver makes
// the time's text and the reply goes back. Next to it, measured in the same
// run on the same server, the plain text from another program: a copy-data
// packet answered by its ack. The counter "ratio_to_copydata" is the text's
// time over the call's (1 = a call costs no more than a text; the goal is at
// least 0.5).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "extensions/SdkCalls.h"
#include "platform/Runtime.h"
#include "platform/bus/BusClient.h"
#include "platform/bus/BusServer.h"
#include "platform/display/FakeDisplayModes.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/loop/SystemClock.h"
#include "shell/App.h"
#include "values/LabelText.h"

namespace {

using Clock = std::chrono::steady_clock;

// Nanoseconds per round trip of packet, answered by a packet of kind answer.
double RoundTrip(dw::platform::Runtime& runtime, dw::platform::BusClient& client, const std::string& packet,
                 dw::platform::BusKind answer, int64_t n, int64_t& answered) {
  const auto start = Clock::now();
  for (int64_t i = 0; i < n; ++i) {
    client.SendRaw(packet);
    std::optional<dw::platform::BusPacket> reply;
    while (!reply && !client.HungUp()) {
      runtime.Loop().DoEvents();
      reply = client.Receive(std::chrono::milliseconds(0));
    }
    if (reply && reply->kind == answer) ++answered;
  }
  return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / static_cast<double>(n);
}

void BM_GetInfoRoundTrip(benchmark::State& state) {
  char folder[] = "/tmp/dwbench-XXXXXX";
  if (!::mkdtemp(folder)) {
    state.SkipWithError("no scratch folder");
    return;
  }
  dw::ResetApp();
  dw::platform::Runtime runtime(std::make_unique<dw::platform::SystemClock>(),
                                std::make_unique<dw::platform::HeadlessDisplay>(80, 48),
                                std::make_unique<dw::platform::FakeDisplayModes>(dw::platform::DisplayMode{80, 48, 32, 60}));
  dw::app().runtime = &runtime;
  dw::InstallLabelServices();
  std::unique_ptr<dw::platform::BusServer> server;
  dw::platform::BusServer::Handlers handlers;
  handlers.CopyData = [](uint64_t, const dw::platform::BusPacket&) {};
  handlers.Call = [&server](uint64_t peer, const dw::platform::BusPacket& call) {
    dw::ServeSdkCall(call, [&server, peer](const dw::platform::BusPacket& reply) { server->SendReply(peer, reply); });
  };
  const std::string path = std::string(folder) + "/bus";
  server = dw::platform::BusServer::Open(runtime.Loop(), path, std::move(handlers), {});
  dw::platform::BusClient client;
  if (!server || !client.Connect(path)) {
    state.SkipWithError("no bus");
    return;
  }
  for (int i = 0; i < 1000 && server->PeerCount() == 0; ++i) runtime.Loop().DoEvents();
  const std::string call = dw::platform::EncodeBusPacket(dw::platform::MakeCall("GetInfo", {"time"}));
  const std::string text = dw::platform::EncodeBusPacket(dw::platform::MakeCopyData("Dashwright", 0, "time"));

  int64_t calls = 0, texts = 0;
  double callNs = 0;
  for (auto _ : state) {
    callNs = RoundTrip(runtime, client, call, dw::platform::BusKind::Reply, 1, calls);
    benchmark::DoNotOptimize(callNs);
  }
  callNs = RoundTrip(runtime, client, call, dw::platform::BusKind::Reply, state.iterations(), calls);
  const double textNs = RoundTrip(runtime, client, text, dw::platform::BusKind::Ack, state.iterations(), texts);
  if (calls != 2 * static_cast<int64_t>(state.iterations()) || texts != static_cast<int64_t>(state.iterations()))
    state.SkipWithError("a call or a text went unanswered");
  state.counters["call_ns"] = callNs;
  state.counters["copydata_ns"] = textNs;
  state.counters["ratio_to_copydata"] = callNs > 0 ? textNs / callNs : 0;
  state.SetItemsProcessed(state.iterations());
  server.reset();
  dw::ResetApp();
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_GetInfoRoundTrip);

}  // namespace
