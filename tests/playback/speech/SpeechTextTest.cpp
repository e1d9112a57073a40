// What reaches the engine: control characters and bytes that are not UTF-8
// become blanks, and a text ends after 4,000 characters, never inside one.
#include <gtest/gtest.h>

#include <string>

#include "playback/speech/SpeechText.h"
#include "shell/Text.h"

namespace dw::test {
namespace {

// Each byte that is not valid UTF-8 becomes its own blank, so the two bytes of a cut-off sequence
// give two. A valid control character gives one blank whatever its length: the two bytes C2 85
// become a single one.
TEST(SpeechText, ControlCharactersAndBrokenBytesBecomeBlanks) {
  struct Case {
    const char* name;
    // A std::string, so that the NUL case can give its length of 3; a plain C string would end at
    // the NUL.
    std::string raw;
    std::string prepared;
  };
  const Case cases[] = {
      {"plain", "Turn left", "Turn left"},
      {"NUL inside", std::string("a\0b", 3), "a b"},
      {"line ends and tabs", "one\r\ntwo\tthree", "one  two three"},
      {"DEL and a C1 control", "a\x7F" "b\xC2\x85" "c", "a b c"},
      {"accents and symbols kept", "Caf\xC3\xA9 \xE2\x82\xAC 5", "Caf\xC3\xA9 \xE2\x82\xAC 5"},
      {"a lone continuation byte", "a\x80z", "a z"},
      {"a truncated sequence at the end", "ab\xE2\x82", "ab  "},
      {"an overlong form", "\xC0\xAF", "  "},
      {"blank", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SpeechText out = PrepareSpeechText(c.raw);
    EXPECT_EQ(out.text, c.prepared);
    EXPECT_FALSE(out.cut);
  }
}

TEST(SpeechText, LongTextsAreCutAtACharacterBoundary) {
  // One character of three bytes, so a limit counted in bytes would keep only a third of the
  // expected characters and fail below.
  const std::string euro = "\xE2\x82\xAC";
  std::string raw;
  for (size_t i = 0; i < kSpeechTextLimit + 10; ++i) raw += euro;
  const SpeechText out = PrepareSpeechText(raw);
  EXPECT_TRUE(out.cut);
  EXPECT_EQ(text::CharCount(out.text), kSpeechTextLimit);
  EXPECT_EQ(out.text.size(), kSpeechTextLimit * 3) << "no character split";

  // One byte per character here, so the text holds exactly the limit and must not be reported as
  // cut.
  const SpeechText exact = PrepareSpeechText(std::string(kSpeechTextLimit, 'a'));
  EXPECT_FALSE(exact.cut) << "exactly at the limit is whole";
  EXPECT_EQ(exact.text.size(), kSpeechTextLimit);
}

TEST(SpeechText, OnlyBlanksHoldNothingToSay) {
  EXPECT_TRUE(IsBlankSpeech(""));
  EXPECT_TRUE(IsBlankSpeech("   "));
  EXPECT_FALSE(IsBlankSpeech(" a "));
}

}  // namespace
}  // namespace dw::test
