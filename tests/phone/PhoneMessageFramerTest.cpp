#include "phone/PhoneMessageFramer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/InputPieces.h"

namespace dw {
namespace {

std::string Framed(const std::string& body) { return "<PhoneControl.NET>" + body + "</PhoneControl.NET>"; }

struct FramingCase {
  const char* name;
  std::vector<std::string> reads;
  std::vector<std::string> messages;
  std::string held;  // what waits for the next read
};

class FramingTable : public ::testing::TestWithParam<FramingCase> {};

TEST_P(FramingTable, CutsTheStreamIntoWholeMessages) {
  const FramingCase& c = GetParam();
  PhoneMessageFramer framer;
  std::vector<std::string> out;
  for (const std::string& read : c.reads) EXPECT_FALSE(framer.Take(read, out));
  EXPECT_EQ(out, c.messages);
  EXPECT_EQ(framer.Held(), c.held.size());
  // What is held is the start of the next message: completing it gives it whole.
  out.clear();
  framer.Take("</PhoneControl.NET>", out);
  if (!c.held.empty()) {
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], c.held + "</PhoneControl.NET>");
  }
}

const std::string kSignal = Framed("<SignalQuality>40</SignalQuality>");
const std::string kOperator = Framed("<Operator>Net</Operator>");
const std::string kError = "<Error code=\"1\">no phone</Error>";

INSTANTIATE_TEST_SUITE_P(
    Reads, FramingTable,
    ::testing::Values(
        FramingCase{"TwoMessagesInOneRead", {kSignal + "\r" + kOperator + "\r"}, {kSignal, kOperator}, "\r"},
        FramingCase{"OneMessageInTwoReads", {kSignal.substr(0, 10), kSignal.substr(10)}, {kSignal}, ""},
        FramingCase{"ClosingTagCutInTwo", {kSignal.substr(0, kSignal.size() - 5), kSignal.substr(kSignal.size() - 5)},
                    {kSignal}, ""},
        FramingCase{"JunkBeforeTheTagIsNoPartOfIt", {"\x01garbage\xff" + kSignal}, {kSignal}, ""},
        FramingCase{"ARestStartingTheNextMessageIsKept",
                    {kSignal + "<PhoneControl.NET><Oper"},
                    {kSignal},
                    "<PhoneControl.NET><Oper"},
        FramingCase{"HalfAMessageThenAWholeOne", {"<PhoneControl.NET><Signal" + kOperator}, {kOperator}, ""},
        FramingCase{"AnUnframedErrorBehindAMessageGoesOnByItself", {kSignal + kError}, {kSignal, kError}, ""},
        FramingCase{"AnUnframedErrorAlone", {kError}, {kError}, ""},
        FramingCase{"AnUnframedErrorBeforeAMessageInTheSameReadGoesOnFirst",
                    {"\r\n" + kError + "\r\n" + kSignal},
                    {kError, kSignal},
                    ""},
        FramingCase{"AnUnframedErrorCutInTwoGoesOnWhole",
                    {kError.substr(0, 20), kError.substr(20)},
                    {kError},
                    ""},
        FramingCase{"AnUnframedErrorBetweenTwoMessagesKeepsItsPlace",
                    {kSignal + kError + kOperator},
                    {kSignal, kError, kOperator},
                    ""},
        FramingCase{"AnotherElementNamedLikeAnErrorIsNone", {"<Errors>x</Errors>" + kSignal}, {kSignal}, ""},
        FramingCase{"AFramedErrorSplitAcrossTwoReadsGoesOnOnceWhole",
                    {kSignal + "<PhoneControl.NET><Error code=\"2\">", "busy</Error></PhoneControl.NET>"},
                    {kSignal, Framed("<Error code=\"2\">busy</Error>")},
                    ""},
        FramingCase{"ClosingTagInOtherLettersDoesNotEndAMessage",
                    {"<PhoneControl.NET><A/></phonecontrol.net>"},
                    {},
                    "<PhoneControl.NET><A/></phonecontrol.net>"}),
    [](const auto& info) { return std::string(info.param.name); });

// The phone program's stream as the fuzz target feeds it: cut by its first
// byte into reads (junk, a message, an unframed error right before a half
// message, the whole one, a message with a text, the start of the next). Whether it comes a byte a read, a few bytes a read or in
// one read, the link finds the same messages, and holds the same rest.
TEST(PhoneMessageFramer, AStreamInAnyPiecesGivesTheSameMessages) {
  const std::string stream = "junk" + kSignal + "\r\n" + kError + "<PhoneControl.NET><Operator>Ne" + kOperator + "\r" +
                             Framed("<IncomingSMS><Text>Hi</Text></IncomingSMS>") + "<PhoneControl.NET><Sig";
  auto messagesOf = [](const std::string& input, size_t& held) {
    PhoneMessageFramer framer;
    std::vector<std::string> out;
    for (std::string_view piece : test::InputPieces(input)) framer.Take(std::string(piece), out);
    held = framer.Held();
    return out;
  };
  size_t wholeHeld = 0;
  const std::vector<std::string> whole = messagesOf(test::PiecesInput(stream, 0), wholeHeld);
  ASSERT_EQ(whole.size(), 4u) << ::testing::PrintToString(whole);
  EXPECT_EQ(whole[0], kSignal);
  EXPECT_EQ(whole[1], kError);
  EXPECT_EQ(whole[2], kOperator);
  for (size_t size : {1u, 2u, 3u, 7u, 19u}) {
    SCOPED_TRACE(size);
    size_t held = 0;
    EXPECT_EQ(messagesOf(test::PiecesInput(stream, size), held), whole);
    EXPECT_EQ(held, wholeHeld);
  }
}

TEST(PhoneMessageFramer, AnErrorSeenAcrossTwoReadsOutsideAMessageGoesOn) {
  PhoneMessageFramer framer;
  std::vector<std::string> out;
  framer.Take("<Err", out);
  EXPECT_TRUE(out.empty());
  framer.Take("or code=\"5\"/>", out);
  EXPECT_EQ(out, std::vector<std::string>{"<Error code=\"5\"/>"});
  EXPECT_EQ(framer.Held(), 0u);
}

// A message longer than the cap is dropped once; what follows is read as
// before, whether the dropped message's end comes first or the next start.
TEST(PhoneMessageFramer, AMessageOverTheCapIsDroppedAndTheNextOneHandled) {
  for (const bool droppedOneEnds : {true, false}) {
    SCOPED_TRACE(droppedOneEnds ? "the dropped message ends later" : "the dropped message never ends");
    PhoneMessageFramer framer(1024);
    std::vector<std::string> out;
    int drops = 0;
    drops += framer.Take("<PhoneControl.NET><PhoneBook>", out);
    const std::string chunk(300, 'x');
    for (int i = 0; i < 20; ++i) {
      drops += framer.Take(chunk, out);
      EXPECT_LE(framer.Held(), 1024u + chunk.size());
    }
    drops += framer.Take(droppedOneEnds ? "</PhoneBook></PhoneControl.NET>" + kOperator : kOperator, out);
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(out, std::vector<std::string>{kOperator});
    EXPECT_EQ(framer.Held(), 0u);
  }
}

// The room a large message took is not kept once it went on or was dropped,
// whether its end came or the next message's start, in one read or many.
TEST(PhoneMessageFramer, ALargeMessageLeavesNoRoomBehindOnceItWentOnOrWasDropped) {
  const std::size_t cap = std::size_t{8} << 20;
  const std::string filler(cap / 4, 'x');
  struct Case {
    const char* name;
    std::vector<std::string> reads;
    size_t messages;
  };
  const std::string start = "<PhoneControl.NET><PhoneBook>";
  const std::string end = "</PhoneBook></PhoneControl.NET>";
  for (const Case& c : {
           Case{"completed in one read", {start + filler + end + kOperator}, 2},
           Case{"completed over reads", {start, filler, filler, end, kOperator}, 2},
           Case{"completed, the next one half there", {start + filler + end + "<PhoneControl.NET><Op"}, 1},
           Case{"dropped, then its end", {start, filler, filler, filler, filler, filler, end + kOperator}, 1},
           Case{"dropped, never ended", {start, filler, filler, filler, filler, filler, filler}, 0},
           Case{"dropped, then the next start", {start, filler, filler, filler, filler, filler, kOperator}, 1},
       }) {
    SCOPED_TRACE(c.name);
    PhoneMessageFramer framer(cap);
    std::vector<std::string> out;
    for (const std::string& read : c.reads) framer.Take(read, out);
    EXPECT_EQ(out.size(), c.messages);
    EXPECT_LE(framer.Room(), std::max<std::size_t>(std::size_t{1} << 20, 4 * framer.Held()));
  }
}

TEST(PhoneMessageFramer, ClearForgetsAHalfMessage) {
  PhoneMessageFramer framer;
  std::vector<std::string> out;
  framer.Take("<PhoneControl.NET><Operator>Old", out);
  framer.Clear();
  framer.Take("</Operator></PhoneControl.NET>" + kSignal, out);
  // The old connection's half is gone; its end alone is no message of the new one.
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].find("Old"), std::string::npos);
  EXPECT_EQ(out[1], kSignal);
}

}  // namespace
}  // namespace dw
