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
  EXPECT_EQ(queue.Item(0), "\"b||c\"");
  EXPECT_EQ(queue.Item(1), "\"waiting\"");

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

}  // namespace
}  // namespace dw::cmdtext
