// The phone program's reports applied: its status (signal, battery,
// operator, devices, headset), its initialisation and the lists it then
// asks for, calls coming and ending, the phone lost and back, and what is
// refused: broken, hostile or oversized messages, which change nothing and
// write one warning a second.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <iterator>
#include <string>
#include <vector>

#include "phone/PhoneMessagesFixture.h"
#include "phone/PhoneLink.h"
#include "phone/PhoneListReload.h"
#include "phone/PhoneListEncoding.h"
#include "phone/PhoneMessageDocument.h"
#include "phone/PhoneMessageValues.h"
#include "phone/PhoneSend.h"
#include "phone/state/InitPhoneLink.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

struct SignalLevelCase {
  const char* attributes;
  int16_t level;
  bool alive;
};

TEST_F(PhoneMessagesTest, SignalQualityBecomesAPercentageInRange) {
  const SignalLevelCase cases[] = {
      {"value=\"10\"", 40, true},  {"value=\"0x0A\"", 40, true}, {"value=\"30\"", 100, true},
      {"value=\"0\"", 0, false},   {"value=\"-5\"", 0, false},   {"value=\"abc\"", 0, false},
      {"value=\"99999999999\"", 7, true},  // does not fit: unchanged
      {"", 7, true},                        // no value: unchanged, nothing proven
      {"value=\"2.5\"", 8, true},
  };
  for (const SignalLevelCase& c : cases) {
    phone().PhoneSignal = 7;
    Silent();
    Receive(std::string("<SignalQuality ") + c.attributes + "/>");
    EXPECT_EQ(phone().PhoneSignal, c.level) << c.attributes;
    // An empty value proves nothing whatever the signal was.
    EXPECT_EQ(SignOfLife(), c.alive && *c.attributes != '\0') << c.attributes;
  }
}

struct BatteryReportCase {
  const char* attributes;
  int16_t level;
  bool charging;
  bool alive;
};

TEST_F(PhoneMessagesTest, BatteryStatusGivesLevelAndCharging) {
  const BatteryReportCase cases[] = {
      {"value=\"80\"", 80, false, true},
      {"value=\"80\" charging=\"1\"", 80, true, true},
      {"value=\"80\" charging=\"0\"", 80, false, true},
      {"value=\"150\" charging=\"2\"", 100, true, true},
      {"value=\"-3\"", 0, false, false},
      {"value=\"70000\"", 55, false, true},  // does not fit: unchanged
      {"charging=\"1\"", 55, true, false},
  };
  for (const BatteryReportCase& c : cases) {
    phone().BatteryLevel = 55;
    phone().BatteryCharging = true;
    Silent();
    Receive(std::string("<BatteryStatus ") + c.attributes + "/>");
    EXPECT_EQ(phone().BatteryLevel, c.level) << c.attributes;
    EXPECT_EQ(phone().BatteryCharging, c.charging) << c.attributes;
    EXPECT_EQ(SignOfLife(), c.alive) << c.attributes;
  }
}

TEST_F(PhoneMessagesTest, JunkBeforeTheMessageIsDroppedAndItsTextNamesOperatorAndVersion) {
  Silent();
  OnPhoneMessage("\x01junk<<PhoneControl.NET><Operator>Net</Operator></PhoneControl.NET>");
  EXPECT_EQ(phone().PhoneOperator, "Net");
  EXPECT_EQ(phone().PhoneProgramVersion, "Net");
  EXPECT_TRUE(SignOfLife());
  // The version is taken once.
  Receive("<Operator>Other</Operator>");
  EXPECT_EQ(phone().PhoneOperator, "Other");
  EXPECT_EQ(phone().PhoneProgramVersion, "Net");
}

TEST_F(PhoneMessagesTest, AHalfMessageBeforeAWholeOneLeavesTheWholeOneToApply) {
  OnPhoneMessage("<PhoneControl.NET><Operator>Half<PhoneControl.NET><Operator>Whole</Operator></PhoneControl.NET>");
  EXPECT_EQ(phone().PhoneOperator, "Whole");
  EXPECT_THAT(Warnings(), IsEmpty());
}

TEST_F(PhoneMessagesTest, TheDeviceIsTheFirstPairedCellularPhone) {
  const std::string devices =
      "<BTDevices>"
      "<BTDevice class=\"cellular-phone\" isPaired=\"False\">Unpaired</BTDevice>"
      "<BTDevice class=\"headset\" isPaired=\"True\">Headset</BTDevice>"
      "<BTDevice class=\"cellular-phone\" isPaired=\"yes\">NotABoolean</BTDevice>"
      "<BTDevice class=\"Cellular-Phone\" isPaired=\"true\">MyPhone</BTDevice>"
      "<BTDevice class=\"cellular-phone\" isPaired=\"1\">Second</BTDevice>"
      "</BTDevices>";
  Silent();
  Receive(devices);
  EXPECT_EQ(phone().PhoneDeviceName, "MyPhone");
  EXPECT_TRUE(SignOfLife());
  // Found once; a later report does not change it.
  phone().PhoneDeviceName = "Chosen";
  Receive(devices);
  EXPECT_EQ(phone().PhoneDeviceName, "Chosen");
}

TEST_F(PhoneMessagesTest, OnlyTheHeadsetProfileServiceSetsTheHeadsetFlag) {
  const std::tuple<const char*, bool, bool> cases[] = {
      {"type=\"HSP\" connected=\"True\"", false, true},
      {"type=\"HSP\" connected=\"False\"", true, false},
      {"type=\"hsp\" connected=\"True\"", false, false},
      {"type=\"A2DP\" connected=\"True\"", false, false},
      {"type=\"HSP\" connected=\"maybe\"", true, true},
  };
  for (const auto& [attributes, before, after] : cases) {
    phone().HSPConnected = before;
    Silent();
    Receive(std::string("<BTService ") + attributes + "/>");
    EXPECT_EQ(phone().HSPConnected, after) << attributes;
    EXPECT_TRUE(SignOfLife()) << attributes;
  }
}

TEST_F(PhoneMessagesTest, InitialisationIsReadyOnlyAfterAStageOneThatDidNotTimeOut) {
  InitPhoneLink();
  app().shell.phonelistspath = dir / "";
  StartPhoneListFiles(dir / "");
  phone().PhoneSendBusy = true;
  // The lists asked for before the phone program was ready.
  ReloadPhoneLists(phonelist::kSimContacts);
  ReloadCalls();
  ReloadSms();
  RequestPhoneBooks();
  ASSERT_THAT(TakeSent(), IsEmpty());

  Receive("<InitDone stage=\"2\"/>");
  EXPECT_EQ(phone().PhoneInitState, 0);
  EXPECT_FALSE(phone().PhoneLinkUp);
  EXPECT_THAT(TakeSent(), IsEmpty());

  Receive("<InitDone stage=\"1\" timedOut=\"False\"/>");
  EXPECT_EQ(phone().PhoneInitStage, 1);
  EXPECT_EQ(phone().PhoneInitState, 0);
  Receive("<InitDone stage=\"2\"/>");
  EXPECT_EQ(phone().PhoneInitState, 3);
  EXPECT_TRUE(SignOfLife());
  EXPECT_THAT(TakeSent(), ElementsAre("<GetPhoneBooks/>", "<RefreshPhoneBook id=\"SIM\"/>",
                                      "<RefreshPhoneBook id=\"DC\"/>", "<RefreshPhoneBook id=\"RC\"/>",
                                      "<RefreshPhoneBook id=\"MC\"/>", "<RefreshSMS/>"));
}

TEST_F(PhoneMessagesTest, AStageOneThatTimedOutKeepsTheProgramNotReady) {
  InitPhoneLink();
  Receive("<InitDone stage=\"1\" timedOut=\"True\"/>");
  Receive("<InitDone stage=\"2\"/>");
  EXPECT_EQ(phone().PhoneInitState, 0);
  // A stage that is no 16-bit number changes nothing.
  Receive("<InitDone stage=\"99999\"/>");
  EXPECT_EQ(phone().PhoneInitStage, 2);
}

TEST_F(PhoneMessagesTest, TheDirectoryOfBooksNamesThePhonesBookAndItsRefreshFollows) {
  phone().PhoneBooksState = 2;
  phone().PhoneBookRefreshState = 1;
  Silent();
  Receive("<PhoneBooks><PhoneBook id=\"\"/><PhoneBook id=\"ME\"/><PhoneBook id=\"SM\"/></PhoneBooks>");
  EXPECT_THAT(phone().PhoneBookIds, ElementsAre("ME", "SM"));
  EXPECT_EQ(phone().PhoneBooksState, 3);
  EXPECT_TRUE(SignOfLife());
  EXPECT_THAT(TakeSent(), ElementsAre("<RefreshPhoneBook id=\"ME\"/>"));
}

TEST_F(PhoneMessagesTest, AnIncomingCallAnnouncesItselfAndTheGuardSwallowsOneEnd) {
  phone().PhoneContactList = {MessageContact("Anna", "+49170111222")};
  Silent();
  Receive("<IncomingCall number=\"0170111222\"/>");
  EXPECT_EQ(phone().CallState, 1);
  EXPECT_EQ(phone().CallNumber, "0170111222");
  EXPECT_EQ(phone().CallName, "Anna");
  EXPECT_TRUE(phone().IncomingCallFlag);
  EXPECT_TRUE(SignOfLife());

  // The link's timer showed the ringing screen and logged the call.
  phone().CallState = 2;
  phone().CallList = {MessageCall("Bert", "out"), MessageCall("Anna", "in")};
  Receive("<InCall>False</InCall>");
  EXPECT_EQ(phone().CallState, 2);
  EXPECT_THAT(callWork, IsEmpty());
  Receive("<InCall>False</InCall>");
  EXPECT_EQ(phone().CallState, 0);
  EXPECT_EQ(phone().CallList.back().kind, "missed");
  EXPECT_EQ(phone().CallList.front().kind, "out");
  EXPECT_TRUE(phone().MissedCallFlag);
  EXPECT_TRUE(PhoneListChanged(phonelist::kAllCalls));
  EXPECT_THAT(callWork, ElementsAre("CloseCallScreens", "RestoreCallMixerPreset", "ResumePlayerAfterCall"));
}

TEST_F(PhoneMessagesTest, ARepeatedIncomingCallWhileRingingOnlyUpdatesTheCaller) {
  phone().CallState = 2;
  phone().RingTicks = 5;
  phone().UnknownCallerText = "Unknown";
  Receive("<IncomingCall number=\"555\"/>");
  EXPECT_EQ(phone().CallState, 2);
  EXPECT_EQ(phone().RingTicks, 5);
  EXPECT_EQ(phone().CallName, "Unknown");
  Receive("<IncomingCall/>");
  EXPECT_EQ(phone().CallNumber, "555");
}

struct InCallCase {
  const char* name;
  bool noInCallEvent;
  int16_t before;
  int16_t after;
  std::vector<std::string> work;
};

TEST_F(PhoneMessagesTest, InCallTrueMovesTheCallOnByTheNoInCallEventSetting) {
  const InCallCase cases[] = {
      {"setting on, dialling", true, 3, 4, {}},
      {"setting on, announced", true, 1, 1, {}},
      {"setting off, announced", false, 1, 4, {"ShowCallScreen callout"}},
      {"setting off, talking", false, 4, 4, {}},
  };
  for (const InCallCase& c : cases) {
    app().shell.phoconoincallevent = c.noInCallEvent;
    phone().CallState = c.before;
    phone().CallStateText = "";
    phone().CallEndGuard = false;
    callWork.clear();
    Receive("<InCall>True</InCall>");
    EXPECT_EQ(phone().CallState, c.after) << c.name;
    EXPECT_EQ(phone().CallStateText, c.after != c.before ? "In call:" : "") << c.name;
    EXPECT_TRUE(phone().CallEndGuard) << c.name;
    EXPECT_EQ(callWork, c.work) << c.name;
  }
}

TEST_F(PhoneMessagesTest, TheLostPhoneClearsItsStatusAndTheRecoveredOneAsksForEveryList) {
  PhoneState& p = phone();
  p.PhoneOperator = "Net";
  p.PhoneDeviceName = "MyPhone";
  p.PhoneSignal = 80;
  p.BatteryLevel = 60;
  p.HSPConnected = true;
  p.CallState = 4;
  p.MissedCallFlag = true;
  Receive("<ConnectionLost/>");
  EXPECT_FALSE(p.PhoneLinkUp);
  EXPECT_EQ(p.PhoneOperator, "");
  EXPECT_EQ(p.PhoneDeviceName, "");
  EXPECT_EQ(p.PhoneSignal, 0);
  EXPECT_EQ(p.BatteryLevel, 0);
  EXPECT_FALSE(p.HSPConnected);
  EXPECT_EQ(p.CallState, 0);
  EXPECT_FALSE(p.MissedCallFlag);
  EXPECT_THAT(callWork, ElementsAre("CloseCallScreens", "RestoreCallMixerPreset", "ResumePlayerAfterCall"));

  // While the link is down it proves nothing; every list is asked for again.
  app().shell.btdevicename = "MyPhone";
  p.SmsRefreshState = 2;
  p.CallsRefreshState = 2;
  Receive("<ConnectionRecovered/>");
  EXPECT_FALSE(p.PhoneLinkUp);
  EXPECT_EQ(p.PhoneDeviceName, "MyPhone");
  EXPECT_THAT(TakeSent(), ElementsAre("<GetPhoneBooks/>", "<RefreshPhoneBook id=\"SIM\"/>",
                                      "<RefreshPhoneBook id=\"DC\"/>", "<RefreshPhoneBook id=\"RC\"/>",
                                      "<RefreshPhoneBook id=\"MC\"/>", "<RefreshSMS/>"));
  // The link is up again at the next signal report.
  Receive("<SignalQuality value=\"10\"/>");
  EXPECT_TRUE(p.PhoneLinkUp);
  // The phone's own book follows the directory only.
  Receive("<PhoneBooks><PhoneBook id=\"ME\"/></PhoneBooks>");
  EXPECT_THAT(TakeSent(), ElementsAre("<RefreshPhoneBook id=\"ME\"/>"));
}

TEST_F(PhoneMessagesTest, AnErrorWhileASendAwaitsItsAnswerReportsItNotSentAfterTheMessage) {
  phone().SmsAwaitingResult = true;
  phone().SmsSendState = 1;
  // The error's message also reports the signal: that still applies first.
  Receive("<Error code=\"5\"/><SignalQuality value=\"5\"/>");
  EXPECT_EQ(phone().SmsSendState, 3);
  EXPECT_FALSE(phone().SmsAwaitingResult);
  EXPECT_EQ(phone().PhoneSignal, 20);
  EXPECT_FALSE(phone().PhoneMessageBusy);
  // Without a send awaiting, an error changes nothing.
  phone().SmsSendState = 2;
  Receive("<Error/>");
  EXPECT_EQ(phone().SmsSendState, 2);
}

TEST_F(PhoneMessagesTest, AMessageArrivingWhileOneIsHandledIsHandledAfterItInOrder) {
  Show("phonebook.skin", phonelist::kPhoneContacts);
  std::vector<std::string> seen;
  // The list's refill pumps the loop, and two more messages arrive.
  app().player.ScreenChange.FillPhoneList = [&](int16_t) {
    seen.push_back("fill, operator " + phone().PhoneOperator);
    OnPhoneMessage("<PhoneControl.NET><Operator>A</Operator></PhoneControl.NET>");
    OnPhoneMessage("<PhoneControl.NET><Operator>B</Operator></PhoneControl.NET>");
    seen.push_back("after, operator " + phone().PhoneOperator);
  };
  phone().PhoneOperator = "first";
  Receive(BookMessage("tel", {{"Anna", "/H", "111"}}));
  EXPECT_THAT(seen, ElementsAre("fill, operator first", "after, operator first"));
  EXPECT_EQ(phone().PhoneOperator, "B");
  EXPECT_FALSE(phone().PhoneMessageBusy);
  EXPECT_THAT(phone().PhoneMessageQueue, IsEmpty());
}

TEST_F(PhoneMessagesTest, MessagesBeyondTheQueuesCapAreDroppedWithOneWarning) {
  phone().PhoneMessageBusy = true;
  for (size_t i = 0; i < kPhoneMessageQueueCap + 50; ++i) OnPhoneMessage("<Operator>x</Operator>");
  EXPECT_THAT(phone().PhoneMessageQueue, SizeIs(kPhoneMessageQueueCap));
  EXPECT_THAT(Warnings(), ElementsAre("WARNING! Phone link: message queue full, message dropped (22 bytes)"));
  phone().PhoneMessageQueue.clear();
  phone().PhoneMessageBusy = false;
}

std::string RepeatedMessagePiece(const std::string& piece, size_t n) {
  std::string out;
  out.reserve(piece.size() * n);
  for (size_t i = 0; i < n; ++i) out += piece;
  return out;
}

TEST_F(PhoneMessagesTest, BadMessagesChangeNothingProveNothingAndWarnOnceASecond) {
  const std::string open = "<PhoneControl.NET>", close = "</PhoneControl.NET>";
  const std::pair<const char*, std::string> cases[] = {
      {"not well-formed", open + "<Operator>x</Operatr>" + close},
      {"empty", ""},
      {"binary", std::string("\x00\x01\xff\xfe<\x02>", 7)},
      {"invalid UTF-8", open + "<Operator>\xc3\x28\xff</Operator" + close},
      {"doctype with entities",
       "<!DOCTYPE PhoneControl.NET [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>" + open +
           "<Operator>&b;</Operator>" + close},
      {"nested 100,000 deep", open + RepeatedMessagePiece("<a>", 100000) + "<Operator>x</Operator>" + RepeatedMessagePiece("</a>", 100000) + close},
      {"too many elements", open + RepeatedMessagePiece("<b/>", kPhoneMessageMaxElements + 1) + close},
  };
  phone().PhoneOperator = "Keep";
  for (const auto& [name, text] : cases) {
    Silent();
    OnPhoneMessage(text);
    EXPECT_EQ(phone().PhoneOperator, "Keep") << name;
    EXPECT_FALSE(SignOfLife()) << name;
    EXPECT_FALSE(phone().PhoneMessageBusy) << name;
  }
  EXPECT_THAT(Warnings(), ElementsAre("WARNING! Phone link: message not understood (58 bytes)"));
  // A second on, the next one writes its line with the count of the others.
  platform.Clock().Advance(std::chrono::milliseconds(1001));
  OnPhoneMessage("<PhoneControl.NET>");
  EXPECT_THAT(Warnings(), ElementsAre("WARNING! Phone link: message not understood (58 bytes)",
                                      "WARNING! Phone link: message not understood (18 bytes) (and 6 more refused "
                                      "since the last warning)"));
}

// A burst that stops: the link's next tick once the second is over writes
// the count, though no later message is bad; nothing more after that.
TEST_F(PhoneMessagesTest, TheCountOfABurstOfBadMessagesIsWrittenByTheLinksTickWithoutAnotherBadMessage) {
  for (int i = 0; i < 5; ++i) OnPhoneMessage("<PhoneControl.NET><Operator>x</Operatr></PhoneControl.NET>");
  ASSERT_THAT(Warnings(), SizeIs(1));
  PhoneLinkTick();
  EXPECT_THAT(Warnings(), SizeIs(1)) << "within the second";
  platform.Clock().Advance(std::chrono::milliseconds(1001));
  PhoneLinkTick();
  PhoneLinkTick();
  EXPECT_THAT(Warnings(), ElementsAre(HasSubstr("message not understood"),
                                      "WARNING! Phone link: 4 more messages refused since the last warning"));
}

// Every "<" counts wherever it stands in the text: each of the first
// bytes, the middle and the last few bytes of a text of any length.
TEST(PhoneMessageScanTest, EveryOpeningAngleIsSeenAtAnyPlace) {
  const std::string open = "<PhoneControl.NET>";
  for (size_t pad = 0; pad < 34; ++pad) {
    const std::string filler(pad, 'x');
    const std::string half = filler + open + "<Op";
    const std::string text = half + "<!DOCTYPE a>" + filler + open + "<b/>" + filler + "<c>" + filler + "<";
    const PhoneMessageScan scan = ScanPhoneMessage(text, open);
    EXPECT_TRUE(scan.doctype) << pad;
    EXPECT_EQ(scan.lastOpen, half.size() + 12 + pad) << pad;
    // From the last opening tag: itself, b, c and the "<" at the end (the
    // count of "<" bounds the elements).
    EXPECT_EQ(scan.elementStartsAtMost, 4u) << pad;
    const PhoneMessageScan plain = ScanPhoneMessage(filler + "<a>" + filler + "</a><" + std::string(pad, ' '), open);
    EXPECT_FALSE(plain.doctype) << pad;
    EXPECT_EQ(plain.lastOpen, std::string_view::npos) << pad;
    EXPECT_EQ(plain.elementStartsAtMost, 3u) << pad;
    // A text ending in the opening tag's "<" alone: that "<" is where the
    // message starts.
    EXPECT_EQ(ScanPhoneMessage(filler + "<", "<").lastOpen, pad) << pad;
  }
}

// The count of "<" bounds the elements; past the bound the element starts
// are counted exactly, so closing tags never refuse a message that holds
// no more elements than allowed.
TEST(PhoneMessageScanTest, ElementsAreCountedExactlyPastTheBound) {
  const std::string open = "<PhoneControl.NET>", close = "</PhoneControl.NET>";
  const size_t half = kPhoneMessageMaxElements / 2;
  const std::string closedText = open + RepeatedMessagePiece("<b></b>", half) + "<Operator>x</Operator>" + close;
  const PhoneMessageScan closed = ScanPhoneMessage(closedText, open);
  EXPECT_EQ(closed.elementStartsAtMost, half + 2);
  // Such a message parses and is used.
  PhoneMessageDocument document;
  EXPECT_EQ(document.Load(closedText, closed), PhoneMessageDocument::Refusal::None);
  EXPECT_TRUE(document.Has(PhoneElement::Operator));
  const PhoneMessageScan tooMany =
      ScanPhoneMessage("<x/>" + open + RepeatedMessagePiece("<b/>", kPhoneMessageMaxElements) + "< <1" + close, open);
  EXPECT_EQ(tooMany.elementStartsAtMost, kPhoneMessageMaxElements + 1);
}

// The scan's UTF-8 answer is the check of the text from the last opening
// tag on (of all of it without one), whatever stands in front: each of a
// table of well-formed and broken characters at every place of the scan's
// steps, before and after the opening tag, among accented letters.
TEST(PhoneMessageScanTest, TheTextFromTheLastOpeningTagIsCheckedForUtf8) {
  const std::string open = "<PhoneControl.NET>";
  const char* const characters[] = {
      "\xC3\xBC",         "\xE4\xB8\xAD",     "\xF0\x9F\x98\x80", "\x80",         "\xC3",
      "\xC0\xAF",         "\xE0\x80\xAF",     "\xED\xA0\x80",     "\xF4\x90\x80\x80", "\xF8\x88\x80\x80\x80",
      "\xE4\xB8",         "\xC3<",             "\xFF",             "\xE4\xB8\xAD\xC3\xBC\xF0\x9F\x98\x80",
  };
  for (const char* c : characters) {
    // Up to past the end of the scan's second step of 64 bytes.
    for (size_t pad = 0; pad < 140; ++pad) {
      const std::string filler(pad, 'x');
      const std::string before = filler + c + "<a>" + open + filler + "\xC3\xA4<b>" + filler + "</b>";
      const std::string after = "\xC3\xA4" + open + filler + "<b>" + c + filler + "</b>" + c;
      const std::string accented = RepeatedMessagePiece("\xC3\xA4", pad / 2) + std::string(pad % 2, 'x') + c +
                                   RepeatedMessagePiece("\xC3\xA4", 40);
      for (const std::string& text : {before, after, accented, filler + c, filler + c + "<" + c + "<P" + c}) {
        const PhoneMessageScan scan = ScanPhoneMessage(text, open);
        const size_t from = scan.lastOpen == std::string_view::npos ? 0 : scan.lastOpen;
        EXPECT_EQ(scan.utf8, IsValidUtf8(std::string_view(text).substr(from))) << pad << " " << text;
      }
    }
  }
}

TEST_F(PhoneMessagesTest, AHugeTextNodeIsReadWhole) {
  const std::string big(5u << 20, 'x');
  Silent();
  Receive("<Operator>" + big + "</Operator>");
  EXPECT_EQ(phone().PhoneOperator.size(), big.size());
  EXPECT_TRUE(SignOfLife());
}

// An element counts only by its exact name: another case, a name cut short
// or running on, or a name another one starts with is none of them.
TEST(PhoneMessageDocumentTest, ElementsAreKnownByTheirExactNamesOnly) {
  struct NameCase {
    const char* name;
    int element;  // -1: none of the elements looked for
  };
  const NameCase cases[] = {
      {"Error", static_cast<int>(PhoneElement::Error)},
      {"PhoneControl.NET", static_cast<int>(PhoneElement::Root)},
      {"Operator", static_cast<int>(PhoneElement::Operator)},
      {"BTDevices", static_cast<int>(PhoneElement::BTDevices)},
      {"BTDevice", static_cast<int>(PhoneElement::BTDevice)},
      {"SMSSent", static_cast<int>(PhoneElement::SMSSent)},
      {"SMS", static_cast<int>(PhoneElement::SMS)},
      {"PhoneBooks", static_cast<int>(PhoneElement::PhoneBooks)},
      {"PhoneBook", static_cast<int>(PhoneElement::PhoneBook)},
      {"PhoneBookEntry", static_cast<int>(PhoneElement::PhoneBookEntry)},
      {"ConnectionRecovered", static_cast<int>(PhoneElement::ConnectionRecovered)},
      {"operator", -1},         {"OPERATOR", -1},       {"Operato", -1},          {"Operators", -1},
      {"BTDevicex", -1},        {"BTDevic", -1},        {"SMSSen", -1},           {"SMSx", -1},
      {"PhoneBookEntr", -1},    {"PhoneBookEntryX", -1}, {"PhoneBookE", -1},      {"Phone", -1},
      {"PhoneControl.NETX", -1}, {"PhoneControl", -1},  {"ConnectionRecoveredX", -1}, {"E", -1},
      {"Err", -1},              {"Name", -1},
  };
  for (const NameCase& c : cases) {
    PhoneMessageDocument document;
    const std::string text = std::string("<") + c.name + "/>";
    ASSERT_EQ(document.Load(text), PhoneMessageDocument::Refusal::None) << c.name;
    for (int e = 0; e < static_cast<int>(PhoneElement::Count); ++e) {
      const auto element = static_cast<PhoneElement>(e);
      EXPECT_EQ(document.Has(element), e == c.element) << c.name << " as element " << e;
      EXPECT_EQ(document.All(element).size(), e == c.element ? 1u : 0u) << c.name << " as element " << e;
    }
  }
}

// The elements looked for, in the order of PhoneElement.
const char* const kPhoneElementTestNames[] = {
    "Error",         "PhoneControl.NET", "Operator",       "BTDevices",   "BTDevice",
    "BTService",     "InitDone",         "IncomingCall",   "SMSSent",     "IncomingSMS",
    "AllSMS",        "SMS",              "InCall",         "SignalQuality", "BatteryStatus",
    "ConnectionLost", "ConnectionRecovered", "PhoneBooks", "PhoneBook",   "PhoneBookEntry",
};
static_assert(std::size(kPhoneElementTestNames) == static_cast<size_t>(PhoneElement::Count));

// The text of an entry's field as the book's handling reads it: a joined
// field is all the text below its element.
std::string SurveyedFieldText(const PhoneEntryField& field) {
  if (!field.present) return "<none>";
  if (!field.joined) return std::string(field.text);
  std::string joined;
  XmlElementTextTo(field.element(), joined);
  return joined;
}

// The same field from the text parsed as any document is: the entry's first
// child of that name, all the text below it (its string value).
std::string DocumentFieldText(const pugi::xml_node& entry, const char* name) {
  const pugi::xml_node child = entry.child(name);
  if (!child) return "<none>";
  return pugi::xpath_query("string(.)").evaluate_string(child);
}

// An entry's fields are the document's whether the survey took them from
// the message's text or from the document: each entry of the table, between
// two plain ones, read in a message and compared field by field; the
// elements looked for are found wherever they stand, inside entries too.
// The root stands at depth 0; a node below depth 256 refuses the message,
// a text too, whether it is a node of its own or kept in its element.
TEST(PhoneMessageDocumentTest, NothingStandsBelowTheDeepestLevel) {
  struct DepthCase {
    const char* what;
    size_t levels;  // elements between the root and the innermost one
    const char* innermost;
    PhoneMessageDocument::Refusal expected;
  };
  const auto kNone = PhoneMessageDocument::Refusal::None;
  const auto kTooDeep = PhoneMessageDocument::Refusal::TooDeep;
  const DepthCase cases[] = {
      {"text one level above the deepest", 254, "<Operator>x</Operator>", kNone},
      {"an empty element at the deepest level", 255, "<Operator/>", kNone},
      {"text below the deepest level", 255, "<Operator>x</Operator>", kTooDeep},
      {"CDATA below the deepest level", 255, "<Operator><![CDATA[x]]></Operator>", kTooDeep},
      {"an element below the deepest level", 256, "<Operator/>", kTooDeep},
      {"an entry whose fields reach the deepest level", 254, "<PhoneBookEntry><Name/></PhoneBookEntry>", kNone},
      {"an entry whose text goes below it", 254, "<PhoneBookEntry><Name>A</Name></PhoneBookEntry>", kTooDeep},
  };
  for (const DepthCase& c : cases) {
    const std::string text = "<PhoneControl.NET>" + RepeatedMessagePiece("<a>", c.levels) + c.innermost +
                             RepeatedMessagePiece("</a>", c.levels) + "</PhoneControl.NET>";
    PhoneMessageDocument document;
    EXPECT_EQ(document.Load(text), c.expected) << c.what;
  }
}

TEST(PhoneMessageDocumentTest, EntryFieldsReadFromTheTextAreTheDocumentsOwn) {
  struct EntryCase {
    const char* entry;
    bool fromText;  // plain: read from the message's text
  };
  const EntryCase cases[] = {
      {"<PhoneBookEntry><Name>Anna Berg</Name><Type>/M</Type><Number>+49 1</Number></PhoneBookEntry>", true},
      {"<PhoneBookEntry><Name>J\xC3\xB6rg \xE4\xB8\xAD\xF0\x9F\x98\x80</Name></PhoneBookEntry>", true},
      {"<PhoneBookEntry><Name> Anna </Name><Number>\t1 2\n</Number></PhoneBookEntry>", true},
      {"<PhoneBookEntry>\n  <Name>Anna</Name>\n\t<Type>/W</Type>\n</PhoneBookEntry>", true},
      {"<PhoneBookEntry>\r\n<Name>Anna</Name>\r\n</PhoneBookEntry>", true},
      {"<PhoneBookEntry><Name>a>b]]>c\"d'e</Name></PhoneBookEntry>", true},
      {"<PhoneBookEntry><Name/><Number></Number><Type>/H</Type></PhoneBookEntry>", true},
      {"<PhoneBookEntry><Number>1</Number></PhoneBookEntry>", true},
      {"<PhoneBookEntry><Name>Anna</Name><Name>Bert</Name><Number>1</Number><Number>2</Number></PhoneBookEntry>",
       true},
      {"<PhoneBookEntry><Name>Anna</Name><Name><i>x</i></Name></PhoneBookEntry>", false},
      {"<PhoneBookEntry></PhoneBookEntry>", false},  // nothing to read either way
      {"<PhoneBookEntry/>", false},
      {"<PhoneBookEntry><Name>M&amp;M &lt;1&gt; &quot;&apos;</Name></PhoneBookEntry>", false},
      {"<PhoneBookEntry><Name>&#252;&#xE4;&#x4E2D;&#128512;</Name></PhoneBookEntry>", false},
      {"<PhoneBookEntry><Name>A\r\nB\rC\n</Name></PhoneBookEntry>", false},
      {"<PhoneBookEntry><Name>   </Name><Number>\n</Number><Type> \t</Type></PhoneBookEntry>", false},
      {"<PhoneBookEntry><Name>\r\n</Name></PhoneBookEntry>", false},
      {"<PhoneBookEntry><Name><![CDATA[A<b>&amp;]]></Name></PhoneBookEntry>", false},
      {"<PhoneBookEntry><Name>A<![CDATA[B]]>C</Name></PhoneBookEntry>", false},
      {"<PhoneBookEntry><Name><![CDATA[A]]>B</Name><Number><b/>1</Number></PhoneBookEntry>", false},
      {"<PhoneBookEntry><Name>A<!-- B -->C</Name></PhoneBookEntry>", false},
      {"<PhoneBookEntry><Name><?pi B?>A</Name></PhoneBookEntry>", false},
      {"<PhoneBookEntry><!-- x --><Name>A</Name></PhoneBookEntry>", false},
      {"<PhoneBookEntry><?pi x?><Name>A</Name></PhoneBookEntry>", false},
      {"<PhoneBookEntry id=\"1\"><Name>A</Name></PhoneBookEntry>", false},
      {"<PhoneBookEntry><Name lang=\"de\">A</Name></PhoneBookEntry>", false},
      {"<PhoneBookEntry ><Name >A</Name ><Type\n>/W</Type></PhoneBookEntry >", false},
      {"<PhoneBookEntry><Name>A<b>B</b>C</Name></PhoneBookEntry>", false},
      {"<PhoneBookEntry>x<Name>A</Name>y</PhoneBookEntry>", false},
      {"<PhoneBookEntry><Group><Name>Nobody</Name></Group><Name>A</Name></PhoneBookEntry>", false},
      {"<PhoneBookEntry><Names>N</Names><Nam>M</Nam><Name>A</Name><NumberX>9</NumberX></PhoneBookEntry>", false},
      {"<PhoneBookEntry><Name>A</Name><SMS><Number>5</Number></SMS></PhoneBookEntry>", false},
      {"<PhoneBookEntry><Name>A</Name><PhoneBookEntry><Name>B</Name><Number>2</Number></PhoneBookEntry>"
       "<Number>1</Number></PhoneBookEntry>",
       true},  // the inner one
  };
  const std::string plain = "<PhoneBookEntry><Name>Zed</Name><Number>9</Number></PhoneBookEntry>";
  for (const EntryCase& c : cases) {
    const std::string text =
        "<PhoneControl.NET><PhoneBook id=\"tel\">" + plain + c.entry + plain + "</PhoneBook></PhoneControl.NET>";
    PhoneMessageDocument document;
    ASSERT_EQ(document.Load(text), PhoneMessageDocument::Refusal::None) << c.entry;
    const std::vector<pugi::xml_node>& nodes = document.All(PhoneElement::PhoneBookEntry);
    const std::vector<PhoneBookEntryFields>& entries = document.BookEntries();
    ASSERT_EQ(entries.size(), nodes.size()) << c.entry;
    pugi::xml_document reference;
    ASSERT_TRUE(reference.load_string(text.c_str())) << c.entry;
    const pugi::xpath_node_set referenceEntries = reference.select_nodes("//PhoneBookEntry");
    ASSERT_EQ(referenceEntries.size(), entries.size()) << c.entry;
    bool fromText = false;
    for (size_t i = 0; i < entries.size(); ++i) {
      const PhoneBookEntryFields& fields = entries[i];
      EXPECT_EQ(fields.entry, nodes[i]) << c.entry;
      if (!fields.read) continue;
      const pugi::xml_node expected = referenceEntries[i].node();
      EXPECT_EQ(SurveyedFieldText(fields.name), DocumentFieldText(expected, "Name")) << c.entry;
      EXPECT_EQ(SurveyedFieldText(fields.number), DocumentFieldText(expected, "Number")) << c.entry;
      EXPECT_EQ(SurveyedFieldText(fields.type), DocumentFieldText(expected, "Type")) << c.entry;
      if (i == 0 || i + 1 == entries.size()) continue;
      for (const PhoneEntryField* field : {&fields.name, &fields.number, &fields.type})
        if (!field->text.empty() && field->text.data() >= text.data() && field->text.data() < text.data() + text.size())
          fromText = true;
    }
    EXPECT_EQ(fromText, c.fromText) << c.entry;
    // Every element looked for, found as a search of the whole document finds it.
    const pugi::xml_node root = document.First(PhoneElement::Root).root();
    for (int e = 0; e < static_cast<int>(PhoneElement::Count); ++e) {
      const std::string name = kPhoneElementTestNames[e];
      const pugi::xpath_node_set all = root.select_nodes(("//*[name()='" + name + "']").c_str());
      ASSERT_EQ(document.All(static_cast<PhoneElement>(e)).size(), all.size()) << c.entry << " " << name;
      for (size_t n = 0; n < all.size(); ++n)
        EXPECT_EQ(document.All(static_cast<PhoneElement>(e))[n], all[n].node()) << c.entry << " " << name;
    }
  }
}

}  // namespace
}  // namespace dw::test
