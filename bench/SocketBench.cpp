// 1 KiB request and 1 KiB answer over loopback TCP between two socket
// objects on one event loop: the client sends by SendData, the object that
// accepted the connection takes the request by GetData inside OnDataArrival
// and answers by SendData, and the client takes the answer the same way.
// Next to it, in the same run and taking turns with it round trip by round
// trip, the floor: the same exchange between two plain non-blocking sockets,
// each receive waiting with poll when nothing is there yet. The counter
// "ratio_to_plain" is the floor's time over the socket objects' (the goal is
// at least 0.5); "csocket_ns" and "plain_ns" are each one's time per round
// trip, the benchmark's own time both together.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "phone/socket/Socket.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/SystemClock.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::size_t kMessage = 1024;

struct Listener {
  int fd = -1;
  int port = 0;
  Listener() {
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd, 4);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
  }
  ~Listener() { ::close(fd); }
  int Accept() const {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 1000) <= 0) return -1;
    return ::accept4(fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  }
};

// Reads n bytes from a non-blocking socket, waiting with poll.
bool ReadExactly(int fd, char* into, std::size_t n) {
  std::size_t got = 0;
  while (got < n) {
    const ssize_t r = ::recv(fd, into + got, n - got, 0);
    if (r > 0) {
      got += static_cast<std::size_t>(r);
    } else if (r == 0) {
      return false;
    } else {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 1000) <= 0) return false;
    }
  }
  return true;
}

// Two plain non-blocking sockets connected over loopback, exchanging the
// same request and answer.
class PlainPair {
 public:
  PlainPair() {
    client_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(listener_.port));
    ::connect(client_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    server_ = listener_.Accept();
    const int nonblocking = 1;
    ::ioctl(client_, FIONBIO, &nonblocking);
  }
  ~PlainPair() {
    ::close(client_);
    ::close(server_);
  }
  bool Connected() const { return server_ >= 0; }
  bool RoundTrip() {
    ::send(client_, request_.data(), request_.size(), MSG_NOSIGNAL);
    if (!ReadExactly(server_, buffer_.data(), kMessage)) return false;
    ::send(server_, answer_.data(), answer_.size(), MSG_NOSIGNAL);
    return ReadExactly(client_, buffer_.data(), kMessage);
  }

 private:
  Listener listener_;
  int client_ = -1;
  int server_ = -1;
  const std::string request_ = std::string(kMessage, 'q');
  const std::string answer_ = std::string(kMessage, 'a');
  std::string buffer_ = std::string(kMessage, '\0');
};

void BM_SocketRoundTrip(benchmark::State& state) {
  dw::platform::SystemClock clock;
  dw::platform::EventLoop loop(clock);
  // Both ends are socket objects: a listener hands its connection to a
  // second object, which answers each whole request.
  auto listener = dw::Socket::Create(loop);
  auto server = dw::Socket::Create(loop);
  auto client = dw::Socket::Create(loop);
  listener->OnConnectionRequest = [&](int32_t request) { server->Accept(request); };
  listener->Bind(0, "127.0.0.1");
  listener->Listen();
  client->Connect("127.0.0.1", listener->LocalPort());
  if (!loop.RunUntil(
          [&] { return client->State() == dw::Socket::StateConnected && server->State() == dw::Socket::StateConnected; },
          std::chrono::seconds(2))) {
    state.SkipWithError("no connection");
    return;
  }
  listener->CloseSocket();  // its work is done; the loop need not watch it
  const dw::SocketValue answer = std::string(kMessage, 'a');
  std::size_t pending = 0;
  dw::SocketValue request;
  server->OnDataArrival = [&](int32_t) {
    server->GetData(request);
    pending += std::get<std::string>(request).size();
    for (; pending >= kMessage; pending -= kMessage) server->SendData(answer);
  };
  std::size_t received = 0;
  dw::SocketValue got;
  client->OnDataArrival = [&](int32_t) {
    client->GetData(got);
    received += std::get<std::string>(got).size();
  };
  const dw::SocketValue question = std::string(kMessage, 'q');

  // The two exchanges take turns, so that both meet the same load on the
  // machine; each is timed on its own.
  PlainPair plain;
  if (!plain.Connected()) {
    state.SkipWithError("no plain connection");
    return;
  }
  Clock::duration socketTime{}, plainTime{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    received = 0;
    client->SendData(question);
    if (!loop.RunUntil([&] { return received >= kMessage; }, std::chrono::seconds(2))) {
      state.SkipWithError("no answer");
      break;
    }
    const auto t1 = Clock::now();
    if (!plain.RoundTrip()) {
      state.SkipWithError("no plain answer");
      break;
    }
    socketTime += t1 - t0;
    plainTime += Clock::now() - t1;
  }
  const double n = static_cast<double>(state.iterations());
  const double ns = std::chrono::duration<double, std::nano>(socketTime).count() / n;
  const double floorNs = std::chrono::duration<double, std::nano>(plainTime).count() / n;
  state.counters["csocket_ns"] = ns;
  state.counters["plain_ns"] = floorNs;
  state.counters["ratio_to_plain"] = ns > 0 ? floorNs / ns : 0;
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SocketRoundTrip);

}  // namespace
