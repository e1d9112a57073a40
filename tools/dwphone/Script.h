#pragma once
// The scripted peer: a script plays from its start on each connection, one
// command a line (blank lines and lines starting with "#" are skipped):
//   wait MS       waits MS milliseconds (what arrives meanwhile is logged)
//   expect TEXT   waits (at most 60 s) until a message holding TEXT arrives
//                 after the one the last "expect" found
//   send BODY     sends "<PhoneControl.NET>" BODY "</PhoneControl.NET>" CR LF
//   raw TEXT      sends TEXT, with \r \n \t \\ and \xNN read as in the log
//   garbage N     sends N bytes of noise (no tag in it)
//   half BODY     sends "<PhoneControl.NET>" BODY and no end
//   close         ends the connection in order
//   reset         ends the connection with a reset
//   silent        reads and sends nothing more until the link closes
// After the last line the connection is kept and logged until the link
// closes it. An empty script only logs.
#include <string>
#include <vector>

#include "MessageLog.h"

namespace dwphone {

// Reads the script's lines; false when the file cannot be read.
bool ReadScript(const std::string& path, std::vector<std::string>& lines);

// Takes one connection at a time on listener and plays the script on each,
// until a stop signal.
void ServeScript(int listener, const std::vector<std::string>& script, MessageLog& log);

}  // namespace dwphone
