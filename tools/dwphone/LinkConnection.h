#pragma once
// The simulated phone's connection to the link: non-blocking, cut into
// whole messages at their closing tag, with what is to be sent held until
// the socket takes it. A message that never ends is not kept beyond a cap.
#include <string>
#include <vector>

#include "MessageLog.h"

namespace dwphone {

class LinkConnection {
 public:
  LinkConnection(int fd, MessageLog& log);
  ~LinkConnection();
  LinkConnection(const LinkConnection&) = delete;
  LinkConnection& operator=(const LinkConnection&) = delete;

  int Fd() const { return fd_; }
  bool Open() const { return fd_ >= 0; }
  // Reads what is there; the whole messages it completes go to messages.
  void Read(std::vector<std::string>& messages);
  // Frames body and sends it as far as the socket takes it now.
  void Send(const std::string& body);
  // Sends what is held; true while some is still held.
  bool Flush();
  bool Holding() const { return !out_.empty(); }
  void Close();

 private:
  int fd_;
  MessageLog& log_;
  std::string in_;
  std::string out_;
};

}  // namespace dwphone
