#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the download tests, run on a thread
// of the test (never inside the program). Each path answers as its route says:
// a status and body, after a delay, dripped a byte at a time, never, as a
// redirect, or as an endless body. Every request is recorded with its
// headers. One connection at a time; the server stops in its destructor.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace dw::test {

class FakeHttpServer {
 public:
  struct Route {
    int status = 200;
    std::string body;
    std::string location;  // a redirect's target (status 302)
    std::chrono::milliseconds delay{0};
    std::chrono::milliseconds drip{0};  // pause before each byte of the body
    bool hang = false;                  // reads the request, answers nothing until the client leaves
    bool endless = false;               // sends body again and again, no length
    bool declareLength = true;

    // Chained setters: Route().Status(404).Body("gone").
    Route& Status(int s) { status = s; return *this; }
    Route& Body(std::string b) { body = std::move(b); return *this; }
    Route& Location(std::string l) { location = std::move(l); return *this; }
    Route& Delay(std::chrono::milliseconds d) { delay = d; return *this; }
    Route& Drip(std::chrono::milliseconds d) { drip = d; return *this; }
    Route& Hang() { hang = true; return *this; }
    Route& Endless() { endless = true; return *this; }
    Route& NoLength() { declareLength = false; return *this; }
  };
  struct Request {
    std::string line;  // "GET /x HTTP/1.1"
    std::map<std::string, std::string> headers;  // names in lower case
  };

  FakeHttpServer() {
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listen_, 8);
    socklen_t len = sizeof addr;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~FakeHttpServer() {
    stop_ = true;
    thread_.join();
    ::close(listen_);
  }
  FakeHttpServer(const FakeHttpServer&) = delete;
  FakeHttpServer& operator=(const FakeHttpServer&) = delete;

  void Set(const std::string& path, Route route) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(route);
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  int Port() const { return port_; }
  std::vector<Request> Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  bool Stopping() const { return stop_.load(); }

  // Waits for fd to be readable, giving up when the server stops.
  bool WaitReadable(int fd) const {
    pollfd p{fd, POLLIN, 0};
    while (!Stopping()) {
      if (::poll(&p, 1, 50) > 0) return true;
    }
    return false;
  }

  // Sleeps d in slices, giving up when the server stops.
  bool Pause(std::chrono::milliseconds d) const {
    const auto end = std::chrono::steady_clock::now() + d;
    while (std::chrono::steady_clock::now() < end) {
      if (Stopping()) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }

  // Holds a connection open, answering nothing, until the client gives up
  // (the next request is then served) or the server stops.
  void WaitForClose(int fd) const {
    char buf[256];
    while (WaitReadable(fd))
      if (::recv(fd, buf, sizeof buf, 0) <= 0) return;
  }

  static bool SendAll(int fd, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
      const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<size_t>(n);
    }
    return true;
  }

  void Serve() {
    while (!Stopping()) {
      if (!WaitReadable(listen_)) return;
      const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      Answer(fd);
      ::close(fd);
    }
  }

  void Answer(int fd) {
    std::string head;
    char buf[4096];
    while (head.find("\r\n\r\n") == std::string::npos) {
      if (!WaitReadable(fd)) return;
      const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) return;
      head.append(buf, static_cast<size_t>(n));
    }
    Request request;
    size_t lineEnd = head.find("\r\n");
    request.line = head.substr(0, lineEnd);
    for (size_t pos = lineEnd + 2; pos < head.size();) {
      const size_t end = head.find("\r\n", pos);
      if (end == std::string::npos || end == pos) break;
      const std::string line = head.substr(pos, end - pos);
      const size_t colon = line.find(':');
      if (colon != std::string::npos) {
        std::string name = line.substr(0, colon);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        request.headers[name] = line.substr(line.find_first_not_of(' ', colon + 1));
      }
      pos = end + 2;
    }
    const std::string path = request.line.substr(4, request.line.find(' ', 4) - 4);
    Route route;
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(request);
      auto it = routes_.find(path);
      if (it == routes_.end()) {
        route.status = 404;
        route.body = "<html>not here</html>";
      } else {
        route = it->second;
      }
    }
    if (route.hang) {
      WaitForClose(fd);
      return;
    }
    if (!Pause(route.delay)) return;
    std::string reply = "HTTP/1.1 " + std::to_string(route.status) + " X\r\nConnection: close\r\n";
    if (!route.location.empty()) reply += "Location: " + route.location + "\r\n";
    if (route.declareLength && !route.endless) reply += "Content-Length: " + std::to_string(route.body.size()) + "\r\n";
    reply += "\r\n";
    if (!SendAll(fd, reply)) return;
    if (route.endless) {
      while (!Stopping() && SendAll(fd, route.body)) {
      }
      return;
    }
    if (route.drip.count() > 0) {
      for (char c : route.body)
        if (!Pause(route.drip) || !SendAll(fd, std::string(1, c))) return;
      return;
    }
    SendAll(fd, route.body);
  }

  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::map<std::string, Route> routes_;
  std::vector<Request> requests_;
  std::thread thread_;
};

}  // namespace dw::test
