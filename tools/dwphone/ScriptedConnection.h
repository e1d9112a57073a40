#pragma once
// One connection of the link while a script plays: reads (and logs) what
// comes while it waits or sends, so neither side blocks.
#include <string_view>

#include "MessageLog.h"

namespace dwphone {

class ScriptedConnection {
 public:
  ScriptedConnection(int fd, MessageLog& log) : fd_(fd), log_(log) {}
  ~ScriptedConnection();
  ScriptedConnection(const ScriptedConnection&) = delete;
  ScriptedConnection& operator=(const ScriptedConnection&) = delete;

  bool Open() const;
  // Reads what comes for ms (forever when ms < 0) or until the link closes.
  void Listen(int ms);
  // Sends all bytes, reading what comes meanwhile.
  void Send(std::string_view bytes);
  // Reads until a message holding text has come, at most ms.
  void Expect(std::string_view text, int ms);
  void Close() { End(); }
  // Ends the connection with a reset.
  void Reset();
  // Neither reads nor sends; waits for the link to hang up.
  void Silent();

 private:
  void ReadSome();
  void End();

  int fd_;
  MessageLog& log_;
};

}  // namespace dwphone
