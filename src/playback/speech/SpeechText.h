#pragma once
// What a text must look like before the engine reads it: valid UTF-8
// without control characters, and not longer than the engine should be
// kept busy with (a text of 4,000 characters takes minutes to speak).
#include <cstddef>
#include <string>
#include <string_view>

namespace dw {

inline constexpr size_t kSpeechTextLimit = 4000;

struct SpeechText {
  std::string text;
  bool cut = false;  // the text was longer than kSpeechTextLimit characters
};

// Control characters (NUL, line ends, tabs, DEL, the C1 range) and bytes
// that are not UTF-8 become blanks; the text ends after kSpeechTextLimit
// characters, never inside one.
SpeechText PrepareSpeechText(std::string_view raw);

// True when the text holds nothing to say (only blanks, or nothing).
bool IsBlankSpeech(std::string_view text);

}  // namespace dw
