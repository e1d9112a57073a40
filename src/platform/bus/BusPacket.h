#pragma once
// The packets of the local bus, one per SOCK_SEQPACKET message: a kind byte,
// then the kind's fields, each a 32-bit little-endian length and that many
// bytes. Numbers are fields of 4 bytes (little-endian, signed). A packet is
// at most kBusMaxPacket bytes; anything else is refused whole.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dw::platform {

inline constexpr std::size_t kBusMaxPacket = 64 * 1024;

// The answers an ack carries.
inline constexpr int32_t kBusAnswered = 1;
inline constexpr int32_t kBusBusy = 0;

// The most characters of a caption or text a bus log line quotes.
inline constexpr std::size_t kBusQuotedCharacters = 200;

enum class BusKind : uint8_t {
  CopyData = 1,  // target title, dwData, bytes (both ways)
  Ack = 2,       // result: the answer to every other packet (1); 0 when
                 // the program serves too many programs and closes this one
  Announce = 3,  // class, caption: the sender is a window until it closes
  Close = 4,     // no fields: asks the program to close
  Input = 5,     // action, x, y, button, shift: pointer and key input; a
                 // movie command adds its command and parameter
  Action = 6,    // text: what the program did to an announced window
                 // ("@show", "@move X Y W H" ...); only the program sends it
  Call = 7,      // method name, then its arguments: a call of the automation
                 // object, answered by one reply (never by an ack)
  Reply = 8,     // status (0, or the error number), the result (the error's
                 // text on an error), then the values handed back; only the
                 // program sends it
};

enum class BusInputAction : int32_t {
  PointerDown = 1,
  PointerMove = 2,
  PointerUp = 3,
  KeyDown = 4,
  KeyUp = 5,
  Frame = 6,
  KeyPress = 7,  // a typed character: its code in x
  MovieCommand = 8,  // a command of the current screen's movie x
};

struct BusPacket {
  BusKind kind = BusKind::Ack;
  // CopyData: the target title. Announce: the class. Movie command: the command.
  std::string title;
  // Announce: the caption.
  std::string caption;
  // CopyData: dwData. Ack: the result.
  int32_t number = 0;
  // CopyData: the bytes carried. Action: its text. Movie command: its parameter.
  std::string bytes;
  // Input: x (key code for keys, character code for a key press), y, button, shift.
  BusInputAction action = BusInputAction::PointerDown;
  int32_t x = 0, y = 0, button = 0, shift = 0;
  // Call: the method name in title, its arguments here. Reply: the status in
  // number, the result in bytes, the values handed back here.
  std::vector<std::string> fields;
};

BusPacket MakeCopyData(std::string_view title, int32_t dwData, std::string_view bytes);
BusPacket MakeAck(int32_t result);
BusPacket MakeAnnounce(std::string_view className, std::string_view caption);
BusPacket MakeClose();
BusPacket MakeInput(BusInputAction action, int32_t x, int32_t y, int32_t button = 0, int32_t shift = 0);
// The current screen's movie `movie` sends command with parameter to its host.
BusPacket MakeMovieCommand(int32_t movie, std::string_view command, std::string_view parameter);
BusPacket MakeAction(std::string_view text);
BusPacket MakeCall(std::string_view method, std::vector<std::string> arguments);
BusPacket MakeReply(int32_t status, std::string_view result, std::vector<std::string> handedBack = {});

// A number as a field carries it: 4 bytes, little-endian.
std::string NumberField(int32_t value);
// The number in a field of exactly 4 bytes; none for any other length.
std::optional<int32_t> NumberFromField(std::string_view field);

// A caption or text from a peer as a log line quotes it: its first
// kBusQuotedCharacters characters (a UTF-8 sequence is never split), and
// "..." when there was more.
std::string QuotedForLog(std::string_view text);

// The packet's bytes; they may exceed kBusMaxPacket (the sender checks).
std::string EncodeBusPacket(const BusPacket& packet);

// The packet in bytes, or nullopt with why it was refused ("unknown kind 9",
// "a field length past the end" ...).
std::optional<BusPacket> DecodeBusPacket(std::string_view bytes, std::string* why = nullptr);

}  // namespace dw::platform
