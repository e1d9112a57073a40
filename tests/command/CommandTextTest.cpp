/*
 * Checks the text helpers that commands pass through: taking off the wrapper, cutting a chain into
 * the current command and a queued rest, and masking typed keys and dialled numbers. The masks
 * come in two views of the same text, one that treats the outer characters as a wrapper and one
 * that takes them as part of the text, so most tables list both results for each input.
 */
#include "command/CommandText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "command/CommandQueue.h"

namespace dw::cmdtext {
namespace {

TEST(CommandText, TheWrapperIsOneCharacterOnEachSideWhateverItIs) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Characters are counted, not bytes: a two-byte quote mark goes as a whole, and a byte that is
  // not valid UTF-8 counts as one character. A text of a single character has no wrapper and
  // stays, while "xy" is all wrapper and becomes empty.
  for (const Case& c : {Case{"\"play\"", "play"}, Case{"-PAUSE-", "PAUSE"}, Case{"xy", ""}, Case{"\"", "\""},
                        Case{"", ""}, Case{"\xc2\xabok\xc2\xbb", "ok"}, Case{"\"\xc3\xa9\"", "\xc3\xa9"},
                        Case{"\xc3\xa9", "\xc3\xa9"}, Case{"\xff" "ab\xfe", "ab"}}) {
    SCOPED_TRACE(c.in);
    std::string text = c.in;
    StripWrapper(text);
    EXPECT_EQ(text, c.out);
  }
}

TEST(CommandText, AChainIsCutAtItsFirstBarsAndTheRestRunsNext) {
  CommandQueue queue;
  queue.Add("\"waiting\"");
  std::string text = "a||b||c";
  SplitChain(text, queue);
  EXPECT_EQ(text, "a");
  ASSERT_EQ(queue.Count(), 2u);
  // The rest is wrapped again and put in front of what was already waiting, so the chain finishes
  // first. Its own bars stay in place.
  EXPECT_EQ(queue.Item(0), "\"b||c\"");
  EXPECT_EQ(queue.Item(1), "\"waiting\"");

  // A single bar does not cut, and the queue is left as it was.
  text = "a|b";
  SplitChain(text, queue);
  EXPECT_EQ(text, "a|b");
  EXPECT_EQ(queue.Count(), 2u);
}

TEST(CommandText, OneTypedCharacterIsMasked) {
  struct Case {
    const char* in;
    const char* wrapped;
    const char* bare;
  };
  // A part is masked when it is exactly one character long. In "a||b||cd" with its quotes, the
  // wrapped view masks a and b; the bare view sees the quote and a as two characters and masks
  // only b. Without quotes, the wrapped view of ONBTNPRESS||s takes the s for the closing wrapper
  // and masks nothing.
  for (const Case& c : {Case{"\"s\"", "\"*\"", "\"s\""}, Case{"-s-", "-*-", "-s-"}, Case{"s", "*", "*"},
                        Case{"\"\xc3\xa9\"", "\"*\"", "\"\xc3\xa9\""}, Case{"\xc3\xa9", "*", "*"},
                        Case{"\"st\"", "\"st\"", "\"st\""}, Case{"st", "st", "st"}, Case{"\"\"", "\"\"", "\"\""},
                        Case{"", "", ""},
                        // a key released on a screen comes behind its press event
                        Case{"\"ONBTNPRESS||s\"", "\"ONBTNPRESS||*\"", "\"ONBTNPRESS||s\""},
                        Case{"ONBTNPRESS||s", "ONBTNPRESS||s", "ONBTNPRESS||*"},
                        Case{"\"a||b||cd\"", "\"*||*||cd\"", "\"a||*||cd\""},
                        Case{"x||\xc3\xa9||", "x||\xc3\xa9||", "*||*||"},
                        Case{"\"||\"", "\"||\"", "*||*"}}) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(MaskWrapped(c.in), c.wrapped);
    EXPECT_EQ(MaskBare(c.in), c.bare);
  }
}

TEST(CommandText, ANumberToDialIsMaskedInEveryPartAndWrapper) {
  struct Case {
    const char* in;
    const char* wrapped;
    const char* bare;
    const char* dial;
  };
  // Everything behind the verb's first ";" becomes one star, further fields included. The verb
  // must open its part, so the same word as a value of setvar is left alone. MaskDialNumbers masks
  // numbers only and keeps one-character parts, as the 7 in "dial_rozed;12||7" shows.
  for (const Case& c : {
           Case{"dial_rozed;1", "dial_rozed;*", "dial_rozed;*", "dial_rozed;*"},
           Case{"-DIAL_ROZED;1-", "-DIAL_ROZED;*-", "-DIAL_ROZED;*-", "-DIAL_ROZED;*-"},
           Case{"x||rozed_dial;1||y", "x||rozed_dial;*||y", "*||rozed_dial;*||*", "x||rozed_dial;*||y"},
           Case{"\"play||ROZED_DIAL;0123456\"", "\"play||ROZED_DIAL;*\"", "\"play||ROZED_DIAL;*\"",
                "\"play||ROZED_DIAL;*\""},
           Case{"\"Dial_Rozed;0123456\"", "\"Dial_Rozed;*\"", "\"Dial_Rozed;*\"", "\"Dial_Rozed;*\""},
           Case{"!dial_rozed;0123456", "!dial_rozed;*", "!dial_rozed;*", "!dial_rozed;*"},
           Case{"dial_rozed;0170;1234", "dial_rozed;*", "dial_rozed;*", "dial_rozed;*"},
           // blanks between the verb and its ";" are a mistyped spelling of it
           Case{"dial_rozed ;0123456", "dial_rozed ;*", "dial_rozed ;*", "dial_rozed ;*"},
           Case{"x||rozed_dial\t \t;0123456", "x||rozed_dial\t \t;*", "*||rozed_dial\t \t;*",
                "x||rozed_dial\t \t;*"},
           Case{"\" Dial_Rozed ;0123456\"", "\" Dial_Rozed ;*\"", "\" Dial_Rozed ;*\"", "\" Dial_Rozed ;*\""},
           // a one-character part is still a typed key
           Case{"dial_rozed;12||7", "dial_rozed;*||7", "dial_rozed;*||*", "dial_rozed;*||7"},
           // other verbs and words are left alone
           Case{"dial_rozedx;1", "dial_rozedx;1", "dial_rozedx;1", "dial_rozedx;1"},
           Case{"dial_rozed", "dial_rozed", "dial_rozed", "dial_rozed"},
           Case{"setvar;n;dial_rozed;1", "setvar;n;dial_rozed;1", "setvar;n;dial_rozed;1", "setvar;n;dial_rozed;1"},
       }) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(MaskWrapped(c.in), c.wrapped);
    EXPECT_EQ(MaskBare(c.in), c.bare);
    EXPECT_EQ(MaskDialNumbers(c.in), c.dial);
  }
}

// Ten thousand digits still give a single star, so the masked text does not tell the length of the
// number.
TEST(CommandText, AHugeNumberIsMaskedWhole) {
  const std::string number(10000, '7');
  EXPECT_EQ(MaskBare("dial_rozed;" + number), "dial_rozed;*");
  EXPECT_EQ(MaskWrapped("\"rozed_dial;" + number + "\""), "\"rozed_dial;*\"");
  EXPECT_EQ(MaskDialNumbers("a||dial_rozed;" + number + "||b"), "a||dial_rozed;*||b");
}

}  // namespace
}  // namespace dw::cmdtext
