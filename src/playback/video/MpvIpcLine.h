#pragma once
// One line of mpv's JSON IPC: the command lines we write and the answers
// and events it writes back. Only what the outside video player needs is
// read: a flat object with "request_id", "error", "event" and a "data"
// that is a number, a text, a switch or null. Anything else in "data" (a
// list, an object) reads as no value; a line that is not such an object is
// refused, so a peer that sends garbage is noticed.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dw {

struct MpvIpcAnswer {
  // The number the command was sent with; none for events.
  std::optional<int64_t> requestId;
  // "success", or mpv's reason ("property unavailable" ...).
  std::string error;
  // The event's name for an event line.
  std::string event;
  std::optional<double> number;
  std::optional<std::string> text;
  std::optional<bool> flag;
};

// {"command":[args...],"request_id":id} and a newline; every argument is
// written as a JSON string (mpv reads numbers and options from text).
std::string MpvIpcCommandLine(const std::vector<std::string>& args, int64_t requestId);

// The answer a line (without its newline) holds; none when the line is not
// one JSON object of that shape.
std::optional<MpvIpcAnswer> ReadMpvIpcLine(std::string_view line);

}  // namespace dw
