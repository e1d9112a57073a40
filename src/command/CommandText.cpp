#include "command/CommandText.h"

#include "command/CommandQueue.h"
#include "shell/Text.h"

namespace dw::cmdtext {
namespace {

// Where the last character begins: a whole UTF-8 sequence at the end, else
// the last byte alone.
size_t LastCharStart(std::string_view text) {
  if (text.empty()) return 0;
  size_t start = text.size() - 1;
  while (start > 0 && text.size() - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
  size_t end = start;
  if (text::DecodeUtf8At(text, end) && end == text.size()) return start;
  return text.size() - 1;
}

// The text is a single character.
bool OneChar(std::string_view text) { return !text.empty() && FirstCharLength(text) == text.size(); }

// The verbs whose first field is a number to dial.
constexpr std::string_view kDialVerbs[] = {"dial_rozed", "rozed_dial"};

bool IsCommandLead(char c) { return c == '"' || c == '-' || c == '!' || c == ' ' || c == '\t'; }

// Where the number of a dialling verb begins in a part (just behind its
// ";"), or npos when the part is no dialling command. Blanks before the ";"
// do not hide the verb.
size_t DialNumberStart(std::string_view part) {
  size_t verb = 0;
  while (verb < part.size() && IsCommandLead(part[verb])) ++verb;
  const size_t semicolon = part.find(';', verb);
  if (semicolon == std::string_view::npos) return std::string_view::npos;
  std::string_view word = part.substr(verb, semicolon - verb);
  // "dial_rozed ;N" is a mistyped verb, yet its N is still a number.
  while (!word.empty() && (word.back() == ' ' || word.back() == '\t')) word.remove_suffix(1);
  for (std::string_view dial : kDialVerbs)
    if (text::IEquals(word, dial)) return semicolon + 1;
  return std::string_view::npos;
}

// One "||" part with a dialling verb's number masked; closing is the
// wrapper character of the whole text, kept when the part ends with it.
std::string MaskDialPart(std::string_view part, char closing) {
  const size_t number = DialNumberStart(part);
  if (number == std::string_view::npos) return std::string(part);
  std::string out(part.substr(0, number));
  out += '*';
  if (closing != 0 && part.size() > number && part.back() == closing) out += closing;
  return out;
}

// The wrapper character a text starts and ends with ("-" or a double
// quote), or 0.
char WrapperOf(std::string_view text) {
  if (text.size() < 2) return 0;
  const char first = text.front();
  return (first == '"' || first == '-') && text.back() == first ? first : 0;
}

}  // namespace

size_t FirstCharLength(std::string_view text) {
  if (text.empty()) return 0;
  size_t i = 0;
  if (!text::DecodeUtf8At(text, i)) return 1;
  return i;
}

void StripWrapper(std::string& text) {
  if (text.empty() || OneChar(text)) return;
  const size_t first = FirstCharLength(text);
  const size_t last = LastCharStart(text);
  // A broken sequence at the start may reach past the last character's start.
  text = last > first ? text.substr(first, last - first) : std::string();
}

void SplitChain(std::string& text, CommandQueue& queue, const RewriteCount& rewrites) {
  const size_t bar = text.find("||");
  if (bar == std::string::npos) return;
  queue.AddFirst(text::Quoted(std::string_view(text).substr(bar + 2)), rewrites);
  text.resize(bar);
}

std::string MaskWrapped(std::string_view wrapped) {
  if (OneChar(wrapped)) return "*";
  const size_t first = FirstCharLength(wrapped);
  const size_t last = LastCharStart(wrapped);
  if (last <= first) return std::string(wrapped);
  std::string out(wrapped.substr(0, first));
  out += MaskBare(wrapped.substr(first, last - first));
  out += wrapped.substr(last);
  // A text given without its wrapper must not show a number either.
  return MaskDialNumbers(out);
}

std::string MaskBare(std::string_view text) {
  const char closing = WrapperOf(text);
  std::string out;
  out.reserve(text.size());
  for (size_t from = 0;;) {
    const size_t bar = text.find("||", from);
    const std::string_view part = text.substr(from, bar == std::string_view::npos ? bar : bar - from);
    if (OneChar(part)) out += '*';
    else out += MaskDialPart(part, closing);
    if (bar == std::string_view::npos) break;
    out += "||";
    from = bar + 2;
  }
  return out;
}

std::string MaskDialNumbers(std::string_view text) {
  const char closing = WrapperOf(text);
  std::string out;
  out.reserve(text.size());
  for (size_t from = 0;;) {
    const size_t bar = text.find("||", from);
    out += MaskDialPart(text.substr(from, bar == std::string_view::npos ? bar : bar - from), closing);
    if (bar == std::string_view::npos) break;
    out += "||";
    from = bar + 2;
  }
  return out;
}

}  // namespace dw::cmdtext
