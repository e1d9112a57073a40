#pragma once
// A gpsd of the test's own on 127.0.0.1 and a free port, speaking gpsd's
// JSON lines: the client connects (the connection waits in the backlog), the
// test accepts it, says VERSION, reads the watch request and sends reports.
//
//   FakeGpsd gpsd;
//   auto source = GpsdSource::Connect(loop, {"127.0.0.1", gpsd.Port()});
//   ASSERT_TRUE(gpsd.AcceptWatch());
//   gpsd.Send(FakeGpsd::Tpv(3, 48.1173, 11.516667));
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace dw::test {

class FakeGpsd {
 public:
  FakeGpsd() { Listen(); }
  ~FakeGpsd() {
    Hang();
    if (listen_ >= 0) ::close(listen_);
  }
  FakeGpsd(const FakeGpsd&) = delete;
  FakeGpsd& operator=(const FakeGpsd&) = delete;

  std::string Port() const { return std::to_string(port_); }

  // Takes the waiting connection, says VERSION and reads the client's
  // request up to its line end (at most 2 s each); what it asked for is
  // kept in request.
  bool AcceptWatch() {
    pollfd p{listen_, POLLIN, 0};
    if (::poll(&p, 1, 2000) != 1) return false;
    client_ = ::accept(listen_, nullptr, nullptr);
    if (client_ < 0) return false;
    if (!Send(R"({"class":"VERSION","release":"3.22","rev":"3.22","proto_major":3,"proto_minor":14})" "\n"))
      return false;
    request.clear();
    while (request.find('\n') == std::string::npos) {
      pollfd c{client_, POLLIN, 0};
      if (::poll(&c, 1, 2000) != 1) return false;
      char buf[512];
      const ssize_t n = ::recv(client_, buf, sizeof buf, 0);
      if (n <= 0) return false;
      request.append(buf, static_cast<size_t>(n));
    }
    return true;
  }
  // A connection waits to be accepted.
  bool Knocking() const {
    pollfd p{listen_, POLLIN, 0};
    return ::poll(&p, 1, 0) == 1;
  }
  bool Send(const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
      const ssize_t n = ::send(client_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<size_t>(n);
    }
    return true;
  }
  // Ends the client's connection.
  void Hang() {
    if (client_ >= 0) ::close(client_);
    client_ = -1;
  }
  // Stops listening: gpsd is gone.
  void Stop() {
    Hang();
    ::close(listen_);
    listen_ = -1;
  }

  static std::string Tpv(int mode, double lat, double lon, const char* more = "") {
    char line[256];
    std::snprintf(line, sizeof line, R"({"class":"TPV","device":"/dev/ttyUSB0","mode":%d,"lat":%.7f,"lon":%.7f%s})" "\n",
                  mode, lat, lon, more);
    return line;
  }

  std::string request;

 private:
  bool Listen() {
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if (::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listen_, 4) != 0) {
      ::close(listen_);
      listen_ = -1;
      return false;
    }
    socklen_t len = sizeof a;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    return true;
  }

  int listen_ = -1;
  int client_ = -1;
  int port_ = 0;
};

}  // namespace dw::test
