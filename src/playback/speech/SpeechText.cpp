/*
 * Walks the raw bytes one decoded character at a time to build what the engine reads, and tells
 * whether such a text is only blanks.
 */
#include "playback/speech/SpeechText.h"

#include <algorithm>
#include <optional>

#include "shell/Text.h"

namespace dw {
namespace {

bool IsControlCharacter(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

}  // namespace

SpeechText PrepareSpeechText(std::string_view raw) {
  SpeechText out;
  out.text.reserve(std::min(raw.size(), kSpeechTextLimit * 4));
  size_t characters = 0;
  for (size_t i = 0; i < raw.size();) {
    // Tested while bytes remain, so exactly 4,000 characters are not marked as cut, but 4,001 are.
    if (characters == kSpeechTextLimit) {
      out.cut = true;
      break;
    }
    const std::optional<char32_t> c = text::DecodeUtf8At(raw, i);
    if (!c || IsControlCharacter(*c)) out.text += ' ';
    else text::AppendUtf8(out.text, *c);
    ++characters;
  }
  return out;
}

bool IsBlankSpeech(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace dw
