/*
 * Translates between a command and its control line, in both directions. Parsing splits off the
 * first word, matches it against the bare words, then handles the two commands that carry a
 * number; the number and text checks run before a command is returned, so a parsed command holds
 * only values that passed them. Writing does no checks of its own.
 */
#include "ControlCommand.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace dwphone {
namespace {

constexpr size_t kMaxNumber = 32;

bool IsPhoneNumber(std::string_view number) {
  if (number.empty() || number.size() > kMaxNumber) return false;
  const bool allowed = std::all_of(number.begin(), number.end(), [](char c) {
    return (c >= '0' && c <= '9') || c == '+' || c == '*' || c == '#';
  });
  // Signs alone are not enough: "*#" is refused, "*1#" passes.
  return allowed && std::any_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Well-formed UTF-8 (no overlong forms, no surrogates) without control
// characters.
bool IsPlainText(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x20 || b == 0x7F) return false;
    size_t extra = 0;
    uint32_t code = b;
    if (b < 0x80) extra = 0;
    else if ((b & 0xE0) == 0xC0) extra = 1, code = b & 0x1F;
    else if ((b & 0xF0) == 0xE0) extra = 2, code = b & 0x0F;
    else if ((b & 0xF8) == 0xF0) extra = 3, code = b & 0x07;
    else return false;
    // i + extra is the index of the sequence's last byte, so it must lie inside the text before
    // the loop below reads that far.
    if (i + extra >= text.size()) return false;  // cut short
    for (size_t k = 1; k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(text[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      // Each following byte adds six bits. For E2 82 AC the code starts as 0x02, becomes 0x82 and
      // ends as 0x20AC, which is above the least value 0x800 for three bytes.
      code = (code << 6) | (c & 0x3F);
    }
    static constexpr uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    // A code below the least value for its length is an overlong form: C0 80 decodes to 0, under
    // 0x80, and is refused.
    if (code < kLeast[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    if (code >= 0x80 && code < 0xA0) return false;  // C1 controls
    i += extra + 1;
  }
  return true;
}

std::optional<ControlCommand> Refuse(std::string* why, const char* reason) {
  if (why) *why = reason;
  return std::nullopt;
}

}  // namespace

std::optional<ControlCommand> ParseControlLine(std::string_view line, std::string* why) {
  // The line comes without its LF, so 4095 bytes is the longest accepted and 4096 the longest with
  // it.
  if (line.size() >= kMaxControlLine) return Refuse(why, "the line is too long");
  const size_t blank = line.find(' ');
  const std::string_view word = line.substr(0, blank);
  const std::string_view rest = blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
  ControlCommand command;
  static constexpr std::pair<std::string_view, ControlCommand::Kind> kBareWords[] = {
      {"hangup", ControlCommand::Kind::Hangup},   {"drop", ControlCommand::Kind::Drop},
      {"recover", ControlCommand::Kind::Recover}, {"holdsms", ControlCommand::Kind::HoldSms},
      {"releasesms", ControlCommand::Kind::ReleaseSms}};
  for (const auto& [bare, kind] : kBareWords) {
    if (word != bare) continue;
    // A blank alone counts as an argument, so "hangup " is refused too.
    if (blank != std::string_view::npos) return Refuse(why, "the command takes no arguments");
    command.kind = kind;
    return command;
  }
  if (word == "ring") {
    // The rest is taken whole, so "ring 12 34" is refused for the blank inside the number.
    if (!IsPhoneNumber(rest)) return Refuse(why, "not a phone number");
    command.kind = ControlCommand::Kind::Ring;
    command.number = std::string(rest);
    return command;
  }
  if (word == "sms") {
    const size_t gap = rest.find(' ');
    const std::string_view number = rest.substr(0, gap);
    // Only the first blank after the number separates; later ones belong to the text. An empty
    // text is accepted, with or without that blank.
    const std::string_view text = gap == std::string_view::npos ? std::string_view() : rest.substr(gap + 1);
    if (!IsPhoneNumber(number)) return Refuse(why, "not a phone number");
    if (!IsPlainText(text)) return Refuse(why, "the text is not plain UTF-8 text");
    command.kind = ControlCommand::Kind::Sms;
    command.number = std::string(number);
    command.text = std::string(text);
    return command;
  }
  return Refuse(why, "not a command");
}

std::string ControlLine(const ControlCommand& command) {
  switch (command.kind) {
    case ControlCommand::Kind::Ring: return "ring " + command.number + "\n";
    case ControlCommand::Kind::Sms: return "sms " + command.number + " " + command.text + "\n";
    case ControlCommand::Kind::Hangup: return "hangup\n";
    case ControlCommand::Kind::Drop: return "drop\n";
    case ControlCommand::Kind::Recover: return "recover\n";
    case ControlCommand::Kind::HoldSms: return "holdsms\n";
    case ControlCommand::Kind::ReleaseSms: return "releasesms\n";
  }
  // Reached only when kind holds none of the listed values; the parser refuses the resulting empty
  // line as no command.
  return "\n";
}

}  // namespace dwphone
