#pragma once
// The phone link's lines in the debug log when the connection comes and
// goes. A phone program that accepts and drops the connection again and
// again would write two lines a second; here a minute holds at most one
// "connected" and one "connection lost" line, and the losses not written
// are counted into one line when the minute is over. Never a message body,
// number or name.
#include <string>

#include "platform/loop/Clock.h"

namespace dw {

class PhoneLinkLog {
 public:
  void Connected(platform::SteadyTime now, int port);
  void Lost(platform::SteadyTime now, const std::string& why);
  // Writes the count of the losses not written once their minute is over.
  void Tick(platform::SteadyTime now);

 private:
  bool InMinute(platform::SteadyTime now) const;
  void WriteUnwritten();

  platform::SteadyTime minuteStart_{};
  bool minuteStarted_ = false;
  bool lostWritten_ = false;
  int unwritten_ = 0;
  std::string lastWhy_;
};

}  // namespace dw
