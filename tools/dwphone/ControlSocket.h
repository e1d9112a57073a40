#pragma once
// The running simulated phone's end of the control socket: a Unix socket
// (mode 0600) that takes one control line from each peer of this user's
// own (SO_PEERCRED; others are shut out unanswered) and answers "ok" or
// "refused <why>". A line longer than kMaxControlLine, one that is no
// command, and a peer that says nothing for 2 s are refused or dropped; the
// phone goes on.
#include <poll.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "ControlCommand.h"
#include "MessageLog.h"

namespace dwphone {

class ControlSocket {
 public:
  // Runs a command: "" when done, else why it was not.
  using Handler = std::function<std::string(const ControlCommand&)>;

  explicit ControlSocket(MessageLog& log) : log_(log) {}
  ~ControlSocket();
  ControlSocket(const ControlSocket&) = delete;
  ControlSocket& operator=(const ControlSocket&) = delete;

  // Listens at path; false with *why said when it cannot (another phone
  // answers there, the path is no socket, binding fails).
  bool Open(const std::string& path, std::string* why);
  // The descriptors to wait on, appended to fds.
  void AddPollFds(std::vector<pollfd>& fds) const;
  // Serves what poll reported in ready (the entries AddPollFds added).
  void Serve(const pollfd* ready, size_t count, const Handler& handler);

 private:
  struct Peer {
    int fd;
    std::string line;
    std::chrono::steady_clock::time_point deadline;
  };
  void Accept();
  // Reads from the peer; true when it is done with (answered or gone).
  bool Read(Peer& peer, const Handler& handler);
  void Answer(Peer& peer, const std::string& why);

  MessageLog& log_;
  int listener_ = -1;
  std::string path_;
  ino_t inode_ = 0;
  std::vector<Peer> peers_;
};

}  // namespace dwphone
