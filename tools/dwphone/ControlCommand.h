#pragma once
// The control lines that reach a running simulated phone over its control
// socket, one line ending in LF, at most kMaxControlLine bytes with it:
//   ring NUMBER        a call comes in from NUMBER
//   sms NUMBER TEXT    a text message comes in (TEXT: the rest of the line)
//   hangup             the other side ends the call
//   drop               the phone's connection is lost
//   recover            the phone's connection is back
//   holdsms            the answers to messages sent wait from now on
//   releasesms         the waiting answers go out, later ones come as ever
// A number is 1 to 32 of "0"-"9", "+", "*", "#" with at least one digit; a
// text is UTF-8 without control characters.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace dwphone {

inline constexpr size_t kMaxControlLine = 4096;

struct ControlCommand {
  enum class Kind { Ring, Sms, Hangup, Drop, Recover, HoldSms, ReleaseSms };
  Kind kind = Kind::Hangup;
  std::string number;
  std::string text;
};

// The command of one line (without its LF); empty with *why said when the
// line is none.
std::optional<ControlCommand> ParseControlLine(std::string_view line, std::string* why);
// The line (with its LF) that carries command.
std::string ControlLine(const ControlCommand& command);

}  // namespace dwphone
