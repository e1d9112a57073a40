// 1 KiB request and 1 KiB answer over loopback TCP between two socket
// objects on one event loop: the client sends by SendData, the object that
// accepted the connection takes the request by GetData inside OnDataArrival
// and answers by SendData, and the client takes the answer the same way.
// Next to it, measured in the same run, the floor: the same exchange between
// two plain non-blocking sockets, each receive waiting with poll when nothing
// is there yet. The counter "ratio_to_plain" is the floor's time over the
// socket objects' (the goal is at least 0.5).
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

#include "phone/socket/CSocket.h"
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

// Nanoseconds per round trip between two plain sockets, for n round trips.
double PlainRoundTrip(int64_t n) {
  Listener listener;
  const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(listener.port));
  ::connect(client, reinterpret_cast<sockaddr*>(&a), sizeof a);
  const int server = listener.Accept();
  const int nonblocking = 1;
  ::ioctl(client, FIONBIO, &nonblocking);
  const std::string request(kMessage, 'q'), answer(kMessage, 'a');
  std::string buffer(kMessage, '\0');
  const auto start = Clock::now();
  for (int64_t i = 0; i < n; ++i) {
    ::send(client, request.data(), request.size(), MSG_NOSIGNAL);
    if (!ReadExactly(server, buffer.data(), kMessage)) break;
    ::send(server, answer.data(), answer.size(), MSG_NOSIGNAL);
    if (!ReadExactly(client, buffer.data(), kMessage)) break;
  }
  const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count() / static_cast<double>(n);
  ::close(client);
  ::close(server);
  return ns;
}

void BM_SocketRoundTrip(benchmark::State& state) {
  dw::platform::SystemClock clock;
  dw::platform::EventLoop loop(clock);
  // Both ends are socket objects: a listener hands its connection to a
  // second object, which answers each whole request.
  auto listener = dw::CSocket::Create(loop);
  auto server = dw::CSocket::Create(loop);
  auto client = dw::CSocket::Create(loop);
  listener->OnConnectionRequest = [&](int32_t request) { server->Accept(request); };
  listener->Bind(0, "127.0.0.1");
  listener->Listen();
  client->Connect("127.0.0.1", listener->LocalPort());
  if (!loop.RunUntil(
          [&] { return client->State() == dw::CSocket::StateConnected && server->State() == dw::CSocket::StateConnected; },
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

  const auto start = Clock::now();
  for (auto _ : state) {
    received = 0;
    client->SendData(question);
    if (!loop.RunUntil([&] { return received >= kMessage; }, std::chrono::seconds(2))) {
      state.SkipWithError("no answer");
      break;
    }
  }
  const double ns =
      std::chrono::duration<double, std::nano>(Clock::now() - start).count() / static_cast<double>(state.iterations());
  const double floorNs = PlainRoundTrip(state.iterations());
  state.counters["csocket_ns"] = ns;
  state.counters["plain_ns"] = floorNs;
  state.counters["ratio_to_plain"] = ns > 0 ? floorNs / ns : 0;
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SocketRoundTrip);

}  // namespace
