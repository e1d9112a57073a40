/*
 * One worker thread polls the listening socket and its clients, cuts the incoming bytes into lines
 * and answers each line as the mode demands. The test's threads share the property table and the
 * command log with it under mutex_, while the mode, the stop and drop requests and the connection
 * count are atomics. The list of client descriptors has no lock: it belongs to the worker until
 * the destructor has joined it.
 */
#pragma once
// A stand-in for the mpv program's IPC socket: listens on a Unix socket,
// answers "get_property" from a table of JSON values, answers every other
// command "success" and records it ("seek 310 absolute", "quit"). Its mode
// makes it a bad peer: garbage lines, 100 KiB without a newline, or
// silence. It serves from its own thread until destroyed.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace dw::test {

class FakeMpvIpc {
 public:
  enum class Mode { Answer, Garbage, Huge, Silent };

  explicit FakeMpvIpc(std::string path) : path_(std::move(path)) {
    ::unlink(path_.c_str());
    listen_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // One byte is held back from the copy, so the zeroed address keeps its terminating NUL.
    std::memcpy(addr.sun_path, path_.data(), std::min(path_.size(), sizeof(addr.sun_path) - 1));
    ::bind(listen_, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr));
    ::listen(listen_, 8);
    // Started here and not in the initializer list, because Serve uses members declared after
    // thread_, which are not constructed until the body runs.
    thread_ = std::thread([this] { Serve(); });
  }
  ~FakeMpvIpc() {
    // Serve looks at the flag once per turn. The join must come before the closes, since the
    // worker still uses clients_ until then.
    stop_ = true;
    thread_.join();
    for (int fd : clients_) ::close(fd);
    ::close(listen_);
    ::unlink(path_.c_str());
  }
  FakeMpvIpc(const FakeMpvIpc&) = delete;
  FakeMpvIpc& operator=(const FakeMpvIpc&) = delete;

  // value is JSON as it stands ("310", "\"a.avi\"").
  void Set(const std::string& property, const std::string& value) {
    std::lock_guard lock(mutex_);
    values_[property] = value;
  }
  void Unset(const std::string& property) {
    std::lock_guard lock(mutex_);
    values_.erase(property);
  }
  void SetMode(Mode mode) { mode_ = mode; }
  std::vector<std::string> Commands() {
    std::lock_guard lock(mutex_);
    return commands_;
  }
  void ClearCommands() {
    std::lock_guard lock(mutex_);
    commands_.clear();
  }
  // Counts every connection accepted so far; a client that leaves does not lower it.
  int Connections() const { return connections_; }
  // Ends every connection, as a player that quits does.
  void DropClients() { drop_ = true; }

 private:
  void Serve() {
    // The unfinished line of each descriptor, as one recv may bring half a line or several.
    std::map<int, std::string> input;
    while (!stop_) {
      // The exchange takes the request, so one DropClients() drops once. The leftover input goes
      // too, because a new connection can get the same descriptor number.
      if (drop_.exchange(false)) {
        for (int fd : clients_) ::close(fd);
        clients_.clear();
        input.clear();
      }
      // Rebuilt each turn with the listener at index 0. The 10 ms timeout bounds how long an idle
      // worker overlooks stop_ and drop_.
      std::vector<pollfd> fds{{listen_, POLLIN, 0}};
      for (int fd : clients_) fds.push_back({fd, POLLIN, 0});
      if (::poll(fds.data(), fds.size(), 10) <= 0) continue;
      if (fds[0].revents & POLLIN) {
        const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) {
          clients_.push_back(fd);
          ++connections_;
          // Huge sends on connecting, not in reply, so the mode must be set before the client
          // connects.
          if (mode_ == Mode::Huge) Write(fd, std::string(100 * 1024, 'x'));
        }
      }
      for (size_t i = 1; i < fds.size(); ++i) {
        if (!(fds[i].revents & (POLLIN | POLLHUP))) continue;
        char buffer[4096];
        const ssize_t n = ::recv(fds[i].fd, buffer, sizeof(buffer), 0);
        if (n <= 0) {
          ::close(fds[i].fd);
          // The loop walks fds, a separate list, so clients_ can shrink here.
          std::erase(clients_, fds[i].fd);
          input.erase(fds[i].fd);
          continue;
        }
        std::string& in = input[fds[i].fd];
        in.append(buffer, static_cast<size_t>(n));
        // With "a\nb\nc" waiting, Line gets "a" and "b", and "c" stays for the next recv.
        for (size_t nl; (nl = in.find('\n')) != std::string::npos; in.erase(0, nl + 1)) Line(fds[i].fd, in.substr(0, nl));
      }
    }
  }

  // Commands are logged in every mode and before the reply goes out, so a client that has its
  // answer finds its command in Commands().
  void Line(int fd, const std::string& line) {
    const std::vector<std::string> args = Args(line);
    const std::string id = RequestId(line);
    const bool get = !args.empty() && args[0] == "get_property";
    std::string reply;
    {
      std::lock_guard lock(mutex_);
      if (!get) {
        std::string joined;
        for (const std::string& a : args) joined += (joined.empty() ? "" : " ") + a;
        commands_.push_back(joined);
      }
      if (get && args.size() > 1) {
        const auto it = values_.find(args[1]);
        reply = it == values_.end() ? "{\"request_id\":" + id + ",\"error\":\"property unavailable\"}\n"
                                    : "{\"data\":" + it->second + ",\"request_id\":" + id + ",\"error\":\"success\"}\n";
      } else {
        reply = "{\"request_id\":" + id + ",\"error\":\"success\"}\n";
      }
    }
    if (mode_ == Mode::Answer) Write(fd, reply);
    if (mode_ == Mode::Garbage) Write(fd, "this is not json at all\n");
  }

  static void Write(int fd, const std::string& bytes) {
    size_t at = 0;
    while (at < bytes.size()) {
      // MSG_NOSIGNAL turns a vanished peer into an error return; a SIGPIPE would end the test
      // process.
      const ssize_t n = ::send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
      if (n <= 0) return;
      at += static_cast<size_t>(n);
    }
  }
  // The strings of "command":[...], as our client writes them.
  static std::vector<std::string> Args(const std::string& line) {
    std::vector<std::string> out;
    size_t at = line.find("\"command\":[");
    if (at == std::string::npos) return out;
    at += 11;
    while (at < line.size() && line[at] == '"') {
      std::string s;
      for (++at; at < line.size() && line[at] != '"'; ++at) {
        // The backslash is dropped and the next character kept as it is, so \" gives a quote.
        if (line[at] == '\\' && at + 1 < line.size()) ++at;
        s += line[at];
      }
      out.push_back(s);
      ++at;
      if (at < line.size() && line[at] == ',') ++at;
    }
    return out;
  }
  // The id goes back as the digits received, so the client can match the reply; a line without one
  // gets 0.
  static std::string RequestId(const std::string& line) {
    const size_t at = line.find("\"request_id\":");
    if (at == std::string::npos) return "0";
    size_t end = at + 13;
    while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end]))) ++end;
    return line.substr(at + 13, end - at - 13);
  }

  std::string path_;
  int listen_ = -1;
  std::vector<int> clients_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> drop_{false};
  std::atomic<Mode> mode_{Mode::Answer};
  std::atomic<int> connections_{0};
  std::mutex mutex_;
  std::map<std::string, std::string> values_;
  std::vector<std::string> commands_;
};

}  // namespace dw::test
