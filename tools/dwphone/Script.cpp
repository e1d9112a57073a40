/*
 * Plays a text script against each connection the listener gets. ReadScript loads the lines;
 * ServeScript takes one connection at a time and runs the script on it from the first line, so a
 * second one waits until the first is done.
 */
#include "Script.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "Framing.h"
#include "LogText.h"
#include "ScriptedConnection.h"
#include "StopSignal.h"

namespace dwphone {
namespace {

constexpr size_t kMaxGarbage = size_t{1} << 30;
constexpr int kExpectLimitMs = 60000;
constexpr int kAcceptSliceMs = 100;

std::string Noise(size_t n) {
  std::string out(n, '\0');
  // Must not be 0, which the shifts would keep at 0. Each call starts from the same value, so
  // equal n gives equal bytes.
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

void RunScript(ScriptedConnection& link, const std::vector<std::string>& script) {
  for (size_t i = 0; i < script.size() && link.Open(); ++i) {
    const std::string& line = script[i];
    // Only a "#" in the first column marks a comment. Skipped lines still count in the line
    // numbers reported below.
    if (line.empty() || line[0] == '#') continue;
    // Splits at the first blank: "send a b" gives "send" and "a b". Without a blank rest is empty,
    // so a bare "wait" passes 0.
    const size_t blank = line.find(' ');
    const std::string word = line.substr(0, blank);
    const std::string rest = blank == std::string::npos ? "" : line.substr(blank + 1);
    if (word == "wait") link.Listen(std::atoi(rest.c_str()));
    else if (word == "expect") link.Expect(rest, kExpectLimitMs);
    else if (word == "send") link.Send(Framed(rest));
    else if (word == "raw") link.Send(UnescapeScript(rest));
    else if (word == "garbage") link.Send(Noise(std::min<size_t>(std::strtoull(rest.c_str(), nullptr, 10), kMaxGarbage)));
    else if (word == "half") link.Send(std::string(kOpenTag) + rest);
    else if (word == "close") link.Close();
    else if (word == "reset") link.Reset();
    else if (word == "silent") link.Silent();
    else std::cerr << "dwphone: script line " << i + 1 << " not understood\n";
  }
  link.Listen(-1);
}

}  // namespace

// Appends to lines without clearing it. A CR at a line's end is dropped, so files with CR LF read
// the same.
bool ReadScript(const std::string& path, std::vector<std::string>& lines) {
  std::ifstream in(path);
  if (!in) return false;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return true;
}

void ServeScript(int listener, const std::vector<std::string>& script, MessageLog& log) {
  while (!StopRequested()) {
    // Waits in slices, so that a stop request is noticed while nobody connects.
    pollfd p{listener, POLLIN, 0};
    if (::poll(&p, 1, kAcceptSliceMs) <= 0) continue;
    const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    ScriptedConnection link(fd, log);
    RunScript(link, script);
  }
}

}  // namespace dwphone
