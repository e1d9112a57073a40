// The bus packet format: every kind survives a round trip, and each kind of
// malformed packet is refused with its reason; a peer's text as log lines
// quote it.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/bus/BusPacket.h"

namespace dw::platform {
namespace {

// A packet is one kind byte followed by fields, each a four-byte little-endian length and then
// that many bytes. The round-trip tests build packets with the Make functions, encode and decode
// them, and compare the members. The refusal cases spell out raw bytes instead, because the
// encoder is not the tool for malformed input; Le supplies their lengths and numbers, so Le(3) is
// 03 00 00 00. The last suite is independent of packets and checks how QuotedForLog shortens text.
std::string Le(uint32_t n) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((n >> (8 * i)) & 0xFF);
  return s;
}

TEST(BusPacket, EveryKindSurvivesARoundTrip) {
  // The explicit length of 4 keeps the zero byte and what follows it; built from the literal
  // alone, the string would end after "a".
  const std::string bytes("a\0\xE9z", 4);
  auto copy = DecodeBusPacket(EncodeBusPacket(MakeCopyData("Dashwright", -7, bytes)));
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->kind, BusKind::CopyData);
  EXPECT_EQ(copy->title, "Dashwright");
  EXPECT_EQ(copy->number, -7);
  EXPECT_EQ(copy->bytes, bytes);

  auto ack = DecodeBusPacket(EncodeBusPacket(MakeAck(1)));
  ASSERT_TRUE(ack);
  EXPECT_EQ(ack->kind, BusKind::Ack);
  EXPECT_EQ(ack->number, 1);

  auto announce = DecodeBusPacket(EncodeBusPacket(MakeAnnounce("Cls", "Probe")));
  ASSERT_TRUE(announce);
  EXPECT_EQ(announce->title, "Cls");
  EXPECT_EQ(announce->caption, "Probe");

  auto close = DecodeBusPacket(EncodeBusPacket(MakeClose()));
  ASSERT_TRUE(close);
  EXPECT_EQ(close->kind, BusKind::Close);

  auto input = DecodeBusPacket(EncodeBusPacket(MakeInput(BusInputAction::PointerUp, 10, -20, 2, 1)));
  ASSERT_TRUE(input);
  EXPECT_EQ(input->action, BusInputAction::PointerUp);
  EXPECT_EQ(input->x, 10);
  EXPECT_EQ(input->y, -20);
  EXPECT_EQ(input->button, 2);
  EXPECT_EQ(input->shift, 1);

  // A movie command travels as an input packet whose x holds the number 2 and which adds two
  // texts, read back as title and bytes.
  auto movie = DecodeBusPacket(EncodeBusPacket(MakeMovieCommand(2, "load;second.skin", "as repeat")));
  ASSERT_TRUE(movie);
  EXPECT_EQ(movie->action, BusInputAction::MovieCommand);
  EXPECT_EQ(movie->x, 2);
  EXPECT_EQ(movie->title, "load;second.skin");
  EXPECT_EQ(movie->bytes, "as repeat");
}

// Calls and replies have a fixed start and then an open number of fields. The empty second
// argument must come back as an empty field, not vanish, and a call without arguments must give an
// empty list.
TEST(BusPacket, CallsAndRepliesCarryAsManyFieldsAsTheyHave) {
  auto call = DecodeBusPacket(EncodeBusPacket(MakeCall("GetInd", {"wicon", ""})));
  ASSERT_TRUE(call);
  EXPECT_EQ(call->kind, BusKind::Call);
  EXPECT_EQ(call->title, "GetInd");
  EXPECT_EQ(call->fields, (std::vector<std::string>{"wicon", ""}));
  auto bare = DecodeBusPacket(EncodeBusPacket(MakeCall("MixerCount", {})));
  ASSERT_TRUE(bare);
  EXPECT_TRUE(bare->fields.empty());

  auto reply = DecodeBusPacket(EncodeBusPacket(MakeReply(9, "Subscript out of range", {"menu.skin"})));
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->kind, BusKind::Reply);
  EXPECT_EQ(reply->number, 9);
  EXPECT_EQ(reply->bytes, "Subscript out of range");
  EXPECT_EQ(reply->fields, (std::vector<std::string>{"menu.skin"}));

  // -32769 lies one below the signed 16-bit range, so it survives only if the field keeps more
  // than 16 bits. "abc" is three bytes long and gives no number.
  EXPECT_EQ(NumberFromField(NumberField(-32769)), -32769);
  EXPECT_EQ(NumberFromField("abc"), std::nullopt);
}

// A field of length zero is valid, so emptiness alone must not be taken for a missing field.
TEST(BusPacket, AnEmptyTextAndAnEmptyTitleAreWellFormed) {
  auto p = DecodeBusPacket(EncodeBusPacket(MakeCopyData("", 1, "")));
  ASSERT_TRUE(p);
  EXPECT_EQ(p->title, "");
  EXPECT_EQ(p->bytes, "");
}

// One refused packet. The name becomes part of the test's name, so it may hold only letters and
// digits, and why needs to be only a part of the reported reason.
struct Malformed {
  const char* name;
  std::string bytes;
  const char* why;
  // That many 'x' after the bytes, made when the case runs: every test
  // process registers the cases, and most never run them.
  size_t xs = 0;
  std::string Packet() const { return bytes + std::string(xs, 'x'); }
  // GoogleTest finds this through the argument's type and prints the name instead of dumping the
  // raw bytes of the packet.
  friend void PrintTo(const Malformed& c, std::ostream* os) { *os << c.name; }
};

class BusPacketRefused : public ::testing::TestWithParam<Malformed> {};

// Checks the reason as well as the refusal; otherwise a packet could be turned down for some other
// defect and the case would still pass.
TEST_P(BusPacketRefused, WithItsReason) {
  std::string why;
  EXPECT_FALSE(DecodeBusPacket(GetParam().Packet(), &why));
  EXPECT_NE(why.find(GetParam().why), std::string::npos) << why;
}

// Each case breaks one rule. LengthPastTheEnd announces 3 bytes and brings 2; HugeLength announces
// 4294967295, which must not wrap round when the end of the field is worked out. PointerWithTexts
// has five numbers and two texts, hence 7 fields, while a movie command without its texts has only
// 5. OverTheLimit is the kind byte plus kBusMaxPacket fillers, one byte too many. KindZero uses
// the counting constructor because the literal "\0" would make an empty string.
INSTANTIATE_TEST_SUITE_P(
    Cases, BusPacketRefused,
    ::testing::Values(
        Malformed{"Empty", "", "an empty packet"},
        Malformed{"TruncatedHeader", std::string("\x01\x05\x00", 3), "a truncated field header"},
        Malformed{"LengthPastTheEnd", "\x01" + Le(3) + "ab", "a field length past the end"},
        Malformed{"HugeLength", "\x01" + Le(0xFFFFFFFFu) + "ab", "a field length past the end"},
        Malformed{"UnknownKind", "\x09" + Le(0), "unknown kind 9"},
        Malformed{"KindZero", std::string(1, '\0'), "unknown kind 0"},
        Malformed{"TooFewFields", "\x01" + Le(1) + "x", "1 fields for kind 1, not 3"},
        Malformed{"TrailingField", "\x04" + Le(0), "1 fields for kind 4, not 0"},
        Malformed{"ShortNumber", "\x02" + Le(2) + "ab", "not 4 bytes long"},
        Malformed{"CallWithoutItsMethod", "\x07", "0 fields for kind 7, not at least 1"},
        Malformed{"ReplyWithoutItsResult", "\x08" + Le(4) + Le(0), "1 fields for kind 8, not at least 2"},
        Malformed{"ReplyWithAShortStatus", "\x08" + Le(2) + "ab" + Le(0), "not 4 bytes long"},
        Malformed{"UnknownInputAction",
                  "\x05" + Le(4) + Le(9) + Le(4) + Le(0) + Le(4) + Le(0) + Le(4) + Le(0) + Le(4) + Le(0),
                  "unknown input action 9"},
        Malformed{"MovieCommandWithoutItsTexts",
                  "\x05" + Le(4) + Le(8) + Le(4) + Le(1) + Le(4) + Le(0) + Le(4) + Le(0) + Le(4) + Le(0),
                  "5 fields for input action 8"},
        Malformed{"PointerWithTexts",
                  "\x05" + Le(4) + Le(1) + Le(4) + Le(1) + Le(4) + Le(0) + Le(4) + Le(0) + Le(4) + Le(0) + Le(1) +
                      "a" + Le(0),
                  "7 fields for input action 1"},
        Malformed{"OverTheLimit", "\x01", "a packet over 65536 bytes", kBusMaxPacket}),
    [](const auto& info) { return std::string(info.param.name); });

// One text and the exact form expected in the log; the name serves as the test's name here too.
struct Quoted {
  const char* name;
  std::string text;
  std::string quoted;
  friend void PrintTo(const Quoted& c, std::ostream* os) { *os << c.name; }
};

// Joins whole pieces, so a two-byte character repeated 200 times makes 400 bytes but still 200
// characters. A count of zero gives an empty string.
std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

class BusQuotedForLog : public ::testing::TestWithParam<Quoted> {};

// The limit counts characters, not bytes: 200 two-byte characters pass uncut at 400 bytes, and the
// 201st is replaced by "...". In the last case the 200th character fills bytes 200 and 201; it
// stays whole, and only the "zz" after it is dropped.
TEST_P(BusQuotedForLog, KeepsTwoHundredCharactersAndMarksTheCut) {
  EXPECT_EQ(QuotedForLog(GetParam().text), GetParam().quoted);
}

// "\xC3\xA9" is one character of two bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, BusQuotedForLog,
    ::testing::Values(Quoted{"Short", "Probe", "Probe"},
                      Quoted{"ExactlyTwoHundred", std::string(200, 'a'), std::string(200, 'a')},
                      Quoted{"OneOver", std::string(201, 'a'), std::string(200, 'a') + "..."},
                      Quoted{"TwoHundredTwoByteCharacters", Repeat("\xC3\xA9", 200), Repeat("\xC3\xA9", 200)},
                      Quoted{"TwoHundredAndOneTwoByteCharacters", Repeat("\xC3\xA9", 201),
                             Repeat("\xC3\xA9", 200) + "..."},
                      Quoted{"ACutNeverSplitsACharacter", std::string(199, 'a') + "\xC3\xA9" + "zz",
                             std::string(199, 'a') + "\xC3\xA9" + "..."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dw::platform
