/*
 * Turns bus packets into bytes and back. A packet is one kind byte followed by fields, each a
 * four-byte length, lowest byte first, and that many bytes. The Make functions fill in the members
 * their kind uses, EncodeBusPacket writes them in a set order, and DecodeBusPacket splits the
 * fields, checks their number and reads them in that same order. The two switches and FieldCount
 * must therefore change together.
 */
#include "platform/bus/BusPacket.h"

#include <vector>

namespace dw::platform {
namespace {

// Shifting the length out byte by byte gives the same result on a machine of either byte order:
// "abc" becomes 03 00 00 00 61 62 63.
void PutField(std::string& out, std::string_view bytes) {
  const auto n = static_cast<uint32_t>(bytes.size());
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
  out.append(bytes);
}

// A number is a field like the others and takes eight bytes: 1 becomes 04 00 00 00 01 00 00 00.
void PutNumber(std::string& out, int32_t value) { PutField(out, NumberField(value)); }

// The caller must have checked that there are four bytes. The step through unsigned char keeps a
// byte such as 0xFF from spreading its sign over the higher bytes; FF FF FF FF gives -1.
int32_t NumberOf(std::string_view four) {
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(static_cast<unsigned char>(four[i])) << (8 * i);
  return static_cast<int32_t>(u);
}

// The fields after the kind byte; false with why when a length header is cut
// short or a length runs past the end.
bool SplitFields(std::string_view rest, std::vector<std::string_view>& fields, std::string& why) {
  // The fields are views into the packet, valid only as long as its bytes are. With nothing after
  // the kind byte the list stays empty, which is what Close needs.
  while (!rest.empty()) {
    if (rest.size() < 4) {
      why = "a truncated field header";
      return false;
    }
    uint32_t n = 0;
    for (int i = 0; i < 4; ++i) n |= static_cast<uint32_t>(static_cast<unsigned char>(rest[i])) << (8 * i);
    rest.remove_prefix(4);
    // Compared once the header is gone, so n is held against the bytes really left. A length of 0
    // is valid and gives an empty field.
    if (n > rest.size()) {
      why = "a field length past the end";
      return false;
    }
    fields.push_back(rest.substr(0, n));
    rest.remove_prefix(n);
  }
  return true;
}

// The exact number of fields, except that Call and Reply may have more and an Input with a movie
// command has two more; DecodeBusPacket allows for both.
std::size_t FieldCount(BusKind kind) {
  switch (kind) {
    case BusKind::CopyData: return 3;
    case BusKind::Ack: return 1;
    case BusKind::Announce: return 2;
    case BusKind::Close: return 0;
    case BusKind::Input: return 5;
    case BusKind::Action: return 1;
    case BusKind::Call: return 1;   // at least: the method name
    case BusKind::Reply: return 2;  // at least: status and result
  }
  return 0;
}

}  // namespace

BusPacket MakeCopyData(std::string_view title, int32_t dwData, std::string_view bytes) {
  BusPacket p;
  p.kind = BusKind::CopyData;
  p.title = title;
  p.number = dwData;
  p.bytes = bytes;
  return p;
}

BusPacket MakeCall(std::string_view method, std::vector<std::string> arguments) {
  BusPacket p;
  p.kind = BusKind::Call;
  p.title = method;
  p.fields = std::move(arguments);
  return p;
}

BusPacket MakeReply(int32_t status, std::string_view result, std::vector<std::string> handedBack) {
  BusPacket p;
  p.kind = BusKind::Reply;
  p.number = status;
  p.bytes = result;
  p.fields = std::move(handedBack);
  return p;
}

std::string NumberField(int32_t value) {
  std::string four(4, '\0');
  const auto u = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) four[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
  return four;
}

// Checks the size that NumberOf takes for granted: a field of three or five bytes gives none, not
// a partly read number.
std::optional<int32_t> NumberFromField(std::string_view field) {
  if (field.size() != 4) return std::nullopt;
  return NumberOf(field);
}

std::string QuotedForLog(std::string_view text) {
  std::size_t end = 0;
  // end counts bytes and characters counts characters: a two-byte letter moves end by 2 but uses
  // up only one of the kBusQuotedCharacters.
  for (std::size_t characters = 0; end < text.size() && characters < kBusQuotedCharacters; ++characters) {
    ++end;
    // The continuation bytes of a UTF-8 sequence belong to its character.
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  }
  if (end >= text.size()) return std::string(text);
  return std::string(text.substr(0, end)) + "...";
}

BusPacket MakeAck(int32_t result) {
  BusPacket p;
  p.kind = BusKind::Ack;
  p.number = result;
  return p;
}

BusPacket MakeAnnounce(std::string_view className, std::string_view caption) {
  BusPacket p;
  p.kind = BusKind::Announce;
  p.title = className;
  p.caption = caption;
  return p;
}

BusPacket MakeClose() {
  BusPacket p;
  p.kind = BusKind::Close;
  return p;
}

BusPacket MakeInput(BusInputAction action, int32_t x, int32_t y, int32_t button, int32_t shift) {
  BusPacket p;
  p.kind = BusKind::Input;
  p.action = action;
  p.x = x;
  p.y = y;
  p.button = button;
  p.shift = shift;
  return p;
}

BusPacket MakeMovieCommand(int32_t movie, std::string_view command, std::string_view parameter) {
  // The movie number travels as x. The action set here is what makes EncodeBusPacket add the
  // command and its parameter after the five numbers.
  BusPacket p = MakeInput(BusInputAction::MovieCommand, movie, 0);
  p.title = command;
  p.bytes = parameter;
  return p;
}

BusPacket MakeAction(std::string_view text) {
  BusPacket p;
  p.kind = BusKind::Action;
  p.bytes = text;
  return p;
}

std::string EncodeBusPacket(const BusPacket& p) {
  // The value of the kind goes out as it is, so renumbering BusKind changes the format for both
  // ends.
  std::string out(1, static_cast<char>(p.kind));
  switch (p.kind) {
    case BusKind::CopyData:
      PutField(out, p.title);
      PutNumber(out, p.number);
      PutField(out, p.bytes);
      break;
    case BusKind::Ack: PutNumber(out, p.number); break;
    case BusKind::Announce:
      PutField(out, p.title);
      PutField(out, p.caption);
      break;
    case BusKind::Close: break;
    case BusKind::Input:
      PutNumber(out, static_cast<int32_t>(p.action));
      PutNumber(out, p.x);
      PutNumber(out, p.y);
      PutNumber(out, p.button);
      PutNumber(out, p.shift);
      // The decoder expects these two texts with this action and refuses them with another.
      if (p.action == BusInputAction::MovieCommand) {
        PutField(out, p.title);
        PutField(out, p.bytes);
      }
      break;
    case BusKind::Action: PutField(out, p.bytes); break;
    case BusKind::Call:
      PutField(out, p.title);
      for (const std::string& field : p.fields) PutField(out, field);
      break;
    case BusKind::Reply:
      PutNumber(out, p.number);
      PutField(out, p.bytes);
      for (const std::string& field : p.fields) PutField(out, field);
      break;
  }
  return out;
}

// Checks from the outside in: the size, the kind, the field lengths, the number of fields, then
// the contents. The first failure ends the decoding with its reason in why, if given; on success
// why is left as it was.
std::optional<BusPacket> DecodeBusPacket(std::string_view bytes, std::string* why) {
  std::string reason;
  auto refuse = [&](std::string text) -> std::optional<BusPacket> {
    if (why) *why = std::move(text);
    return std::nullopt;
  };
  if (bytes.empty()) return refuse("an empty packet");
  if (bytes.size() > kBusMaxPacket) return refuse("a packet over " + std::to_string(kBusMaxPacket) + " bytes");
  const auto kindByte = static_cast<uint8_t>(bytes[0]);
  // Tested before the cast, so that a byte outside 1 to 8 never becomes a BusKind.
  if (kindByte < 1 || kindByte > 8) return refuse("unknown kind " + std::to_string(kindByte));
  const auto kind = static_cast<BusKind>(kindByte);
  std::vector<std::string_view> f;
  if (!SplitFields(bytes.substr(1), f, reason)) return refuse(reason);
  // A movie command carries its two texts after the input's numbers.
  const bool movieCommand = kind == BusKind::Input && f.size() == FieldCount(kind) + 2;
  // A call and a reply carry as many fields after their first ones as the
  // method has arguments.
  const bool open = kind == BusKind::Call || kind == BusKind::Reply;
  // An Input passes with five fields or with seven; which of the two is right depends on its
  // action, checked further down. From here on the fields read by index below are known to exist.
  if (open ? f.size() < FieldCount(kind) : f.size() != FieldCount(kind) && !movieCommand)
    return refuse(std::to_string(f.size()) + " fields for kind " + std::to_string(kindByte) +
                  (open ? ", not at least " : ", not ") + std::to_string(FieldCount(kind)));
  // Number fields are exactly four bytes.
  auto number = [&](std::size_t i, int32_t& out) {
    if (f[i].size() != 4) return false;
    out = NumberOf(f[i]);
    return true;
  };
  BusPacket p;
  p.kind = kind;
  switch (kind) {
    case BusKind::CopyData:
      p.title = f[0];
      if (!number(1, p.number)) return refuse("a number field not 4 bytes long");
      p.bytes = f[2];
      break;
    case BusKind::Ack:
      if (!number(0, p.number)) return refuse("a number field not 4 bytes long");
      break;
    case BusKind::Announce:
      p.title = f[0];
      p.caption = f[1];
      break;
    case BusKind::Close: break;
    case BusKind::Input: {
      int32_t action = 0;
      if (!number(0, action) || !number(1, p.x) || !number(2, p.y) || !number(3, p.button) || !number(4, p.shift))
        return refuse("a number field not 4 bytes long");
      // The same guard as for the kind byte: the number is checked before it becomes a
      // BusInputAction.
      if (action < 1 || action > 8) return refuse("unknown input action " + std::to_string(action));
      p.action = static_cast<BusInputAction>(action);
      // Number of fields and action must agree: seven fields with another action are refused, and
      // so is a movie command with five. After this, f[5] and f[6] are there to read.
      if ((p.action == BusInputAction::MovieCommand) != movieCommand)
        return refuse(std::to_string(f.size()) + " fields for input action " + std::to_string(action));
      if (movieCommand) {
        p.title = f[5];
        p.bytes = f[6];
      }
      break;
    }
    case BusKind::Action: p.bytes = f[0]; break;
    case BusKind::Call:
      p.title = f[0];
      // One field at least was required above, so begin() + 1 is at most the end; a call without
      // arguments gets an empty list.
      p.fields.assign(f.begin() + 1, f.end());
      break;
    case BusKind::Reply:
      if (!number(0, p.number)) return refuse("a number field not 4 bytes long");
      p.bytes = f[1];
      // What follows the status and the result, possibly nothing, is handed back in the order it
      // came.
      p.fields.assign(f.begin() + 2, f.end());
      break;
  }
  return p;
}

}  // namespace dw::platform
