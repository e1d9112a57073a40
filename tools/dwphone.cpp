// dwphone: a phone program for the phone link to talk to, without a phone.
// It is what "phocopath" names in tests, and for a user who wants to see
// the link connect.
//
//   dwphone [-remote | -remoteNoDesign] [--port N] [--log FILE] [--script FILE]
//
// It listens on 127.0.0.1 at --port, else $DW_PHONE_PORT, else 17015, and
// takes one connection at a time. The link starts it with "-remote" or
// "-remoteNoDesign" alone, so the other options can also come from the
// environment: $DWPHONE_LOG and $DWPHONE_SCRIPT.
//
// The log gets one line for each message received: the message as it came,
// the line ends that followed it included, with "\" written "\\", CR "\r",
// LF "\n", TAB "\t" and every other control byte "\xNN".
//
// The script runs from its start on each connection, one command a line
// (blank lines and lines starting with "#" are skipped):
//   wait MS       waits MS milliseconds (what arrives meanwhile is logged)
//   expect TEXT   waits (at most 60 s) until a message holding TEXT arrives
//                 after the one the last "expect" found
//   send BODY     sends "<PhoneControl.NET>" BODY "</PhoneControl.NET>" CR LF
//   raw TEXT      sends TEXT, with \r \n \t \\ and \xNN read as above
//   garbage N     sends N bytes of noise (no tag in it)
//   half BODY     sends "<PhoneControl.NET>" BODY and no end
//   close         ends the connection in order
//   reset         ends the connection with a reset
//   silent        reads and sends nothing more until the link closes
// After the last line the connection is kept and logged until the link
// closes it. SIGTERM or SIGINT end the program.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDefaultPhonePort = 17015;
constexpr std::string_view kOpen = "<PhoneControl.NET>";
constexpr std::string_view kClose = "</PhoneControl.NET>";
// A message that never ends is not kept beyond this.
constexpr size_t kMaxHeld = size_t{128} << 20;
constexpr size_t kMaxGarbage = size_t{1} << 30;
constexpr int kPollSliceMs = 100;
// The messages an "expect" may still find; older ones are forgotten.
constexpr size_t kMaxUnchecked = 1024;
constexpr int kExpectLimitMs = 60000;

volatile sig_atomic_t gStop = 0;

void OnStopSignal(int) { gStop = 1; }

std::string EscapeForLog(std::string_view bytes) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '\\') out += "\\\\";
    else if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else if (b < 0x20 || b == 0x7F) out += std::string("\\x") + kHex[b >> 4] + kHex[b & 15];
    else out += c;
  }
  return out;
}

// The script's escapes read back into bytes.
std::string Unescape(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 >= text.size()) {
      out += text[i];
      continue;
    }
    const char e = text[++i];
    if (e == 'r') out += '\r';
    else if (e == 'n') out += '\n';
    else if (e == 't') out += '\t';
    else if (e == 'x' && i + 2 < text.size()) {
      out += static_cast<char>(std::strtol(std::string(text.substr(i + 1, 2)).c_str(), nullptr, 16));
      i += 2;
    } else out += e;
  }
  return out;
}

// Receives from the link and writes one log line per message.
class MessageLog {
 public:
  explicit MessageLog(const std::string& path) {
    if (!path.empty()) file_ = std::fopen(path.c_str(), "a");
    if (!path.empty() && !file_) std::cerr << "dwphone: cannot write the log " << path << "\n";
  }
  ~MessageLog() {
    if (file_) std::fclose(file_);
  }
  MessageLog(const MessageLog&) = delete;
  MessageLog& operator=(const MessageLog&) = delete;

  void Take(const char* data, size_t n) {
    held_.append(data, n);
    WriteComplete(false);
    if (held_.size() > kMaxHeld) {
      Line("(" + std::to_string(held_.size()) + " bytes without an end dropped)");
      held_.clear();
    }
  }
  // Forgets the messages before the first one holding text, and that one;
  // true when there was one.
  bool TakeUntil(std::string_view text) {
    while (!unchecked_.empty()) {
      const bool found = unchecked_.front().find(text) != std::string::npos;
      unchecked_.pop_front();
      if (found) return true;
    }
    return false;
  }
  // The connection ended: what is held is written as it stands.
  void Flush() {
    WriteComplete(true);
    if (!held_.empty()) Line(EscapeForLog(held_));
    held_.clear();
  }

 private:
  // A message is written once its line end or the next byte is known, so
  // the line end that follows it is on its line.
  void WriteComplete(bool ended) {
    size_t start = 0;
    for (;;) {
      const size_t close = held_.find(kClose, start);
      if (close == std::string::npos) break;
      const size_t closed = close + kClose.size();
      size_t end = closed;
      while (end < held_.size() && (held_[end] == '\r' || held_[end] == '\n')) ++end;
      if (closed == held_.size() && !ended) break;
      Line(EscapeForLog(std::string_view(held_).substr(start, end - start)));
      start = end;
    }
    held_.erase(0, start);
  }
  void Line(const std::string& text) {
    unchecked_.push_back(text);
    if (unchecked_.size() > kMaxUnchecked) unchecked_.pop_front();
    if (!file_) return;
    std::fputs(text.c_str(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
  }

  std::FILE* file_ = nullptr;
  std::string held_;
  std::deque<std::string> unchecked_;
};

class Connection {
 public:
  Connection(int fd, MessageLog& log) : fd_(fd), log_(log) {}
  ~Connection() {
    if (fd_ >= 0) ::close(fd_);
    log_.Flush();
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  bool Open() const { return fd_ >= 0 && !gStop; }

  // Reads what comes for ms (forever when ms < 0) or until the link closes.
  void Listen(int ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Open()) {
      int slice = kPollSliceMs;
      if (ms >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0) return;
        slice = static_cast<int>(std::min<long long>(left, kPollSliceMs));
      }
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, slice) > 0) ReadSome();
    }
  }

  // Sends all bytes, reading what comes meanwhile so neither side blocks.
  void Send(std::string_view bytes) {
    size_t done = 0;
    while (Open() && done < bytes.size()) {
      pollfd p{fd_, POLLIN | POLLOUT, 0};
      if (::poll(&p, 1, kPollSliceMs) <= 0) continue;
      if (p.revents & POLLIN) ReadSome();
      if (!Open() || !(p.revents & POLLOUT)) continue;
      const ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n > 0) done += static_cast<size_t>(n);
      else if (n < 0 && errno != EAGAIN && errno != EINTR) End();
    }
  }

  // Reads until a message holding text has come, at most ms.
  void Expect(std::string_view text, int ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Open() && !log_.TakeUntil(text) && Clock::now() < end) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, kPollSliceMs) > 0) ReadSome();
    }
  }

  void Close() { End(); }
  void Reset() {
    linger l{1, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    End();
  }
  // Neither reads nor sends; waits for the link to hang up.
  void Silent() {
    while (Open()) {
      pollfd p{fd_, POLLRDHUP, 0};
      if (::poll(&p, 1, kPollSliceMs) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR))) End();
    }
  }

 private:
  void ReadSome() {
    char buffer[65536];
    const ssize_t n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n > 0) log_.Take(buffer, static_cast<size_t>(n));
    else if (n == 0 || (errno != EAGAIN && errno != EINTR)) End();
  }
  void End() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  int fd_;
  MessageLog& log_;
};

std::string Noise(size_t n) {
  std::string out(n, '\0');
  uint32_t state = 2463534242u;
  for (char& c : out) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    c = static_cast<char>(state & 0xFF);
    if (c == '<') c = '(';  // no tag can come out of it
  }
  return out;
}

void RunScript(Connection& link, const std::vector<std::string>& script) {
  for (size_t i = 0; i < script.size() && link.Open(); ++i) {
    const std::string& line = script[i];
    if (line.empty() || line[0] == '#') continue;
    const size_t blank = line.find(' ');
    const std::string word = line.substr(0, blank);
    const std::string rest = blank == std::string::npos ? "" : line.substr(blank + 1);
    if (word == "wait") link.Listen(std::atoi(rest.c_str()));
    else if (word == "expect") link.Expect(rest, kExpectLimitMs);
    else if (word == "send") link.Send(std::string(kOpen) + rest + std::string(kClose) + "\r\n");
    else if (word == "raw") link.Send(Unescape(rest));
    else if (word == "garbage") link.Send(Noise(std::min<size_t>(std::strtoull(rest.c_str(), nullptr, 10), kMaxGarbage)));
    else if (word == "half") link.Send(std::string(kOpen) + rest);
    else if (word == "close") link.Close();
    else if (word == "reset") link.Reset();
    else if (word == "silent") link.Silent();
    else std::cerr << "dwphone: script line " << i + 1 << " not understood: " << line << "\n";
  }
  link.Listen(-1);
}

int Listener(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  const int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 4) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

int PortFrom(const char* text) {
  if (!text || !*text) return 0;
  char* end = nullptr;
  const long port = std::strtol(text, &end, 10);
  return *end == '\0' && port >= 1 && port <= 65535 ? static_cast<int>(port) : -1;
}

const char* Env(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}

int Usage() {
  std::cerr << "usage: dwphone [-remote | -remoteNoDesign] [--port N] [--log FILE] [--script FILE]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int port = PortFrom(Env("DW_PHONE_PORT"));
  std::string logPath = Env("DWPHONE_LOG") ? Env("DWPHONE_LOG") : "";
  std::string scriptPath = Env("DWPHONE_SCRIPT") ? Env("DWPHONE_SCRIPT") : "";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-remote" || arg == "-remoteNoDesign") continue;
    if (i + 1 >= argc) return Usage();
    if (arg == "--port") port = PortFrom(argv[++i]);
    else if (arg == "--log") logPath = argv[++i];
    else if (arg == "--script") scriptPath = argv[++i];
    else return Usage();
  }
  if (port < 0) {
    std::cerr << "dwphone: the port must be a number from 1 to 65535\n";
    return 2;
  }
  if (port == 0) port = kDefaultPhonePort;
  std::vector<std::string> script;
  if (!scriptPath.empty()) {
    std::ifstream in(scriptPath);
    if (!in) {
      std::cerr << "dwphone: cannot read the script " << scriptPath << "\n";
      return 2;
    }
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      script.push_back(line);
    }
  }
  struct sigaction stop {};
  stop.sa_handler = OnStopSignal;
  ::sigaction(SIGTERM, &stop, nullptr);
  ::sigaction(SIGINT, &stop, nullptr);
  const int listener = Listener(port);
  if (listener < 0) {
    std::cerr << "dwphone: cannot listen on 127.0.0.1:" << port << ": " << std::strerror(errno) << "\n";
    return 1;
  }
  MessageLog log(logPath);
  while (!gStop) {
    pollfd p{listener, POLLIN, 0};
    if (::poll(&p, 1, kPollSliceMs) <= 0) continue;
    const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    Connection link(fd, log);
    RunScript(link, script);
  }
  ::close(listener);
  return 0;
}
