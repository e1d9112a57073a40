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

std::string Quoted(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  out += text;
  out += '"';
  return out;
}

void SplitChain(std::string& text, CommandQueue& queue, const RewriteCount& rewrites) {
  const size_t bar = text.find("||");
  if (bar == std::string::npos) return;
  queue.AddFirst(Quoted(std::string_view(text).substr(bar + 2)), rewrites);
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
  return out;
}

std::string MaskBare(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t from = 0;;) {
    const size_t bar = text.find("||", from);
    const std::string_view part = text.substr(from, bar == std::string_view::npos ? bar : bar - from);
    if (OneChar(part)) out += '*';
    else out += part;
    if (bar == std::string_view::npos) break;
    out += "||";
    from = bar + 2;
  }
  return out;
}

}  // namespace dw::cmdtext
